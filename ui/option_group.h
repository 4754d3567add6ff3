#pragma once
// Options of one group form a single Tab stop: the chosen option, or, while none is chosen,
// the first the focus chain reaches.

#include <QList>

class QRadioButton;

namespace ui {

// Keeps the group's Tab stop on its chosen option, however it was chosen: Qt by itself moves
// the stop only to an option that takes the focus, so a choice made by the program or by a
// click elsewhere would leave it on another option.
void tabStopOnChosenOption(const QList<QRadioButton*>& group);

}  // namespace ui
