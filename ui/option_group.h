// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Options of one group form a single Tab stop: the chosen option, or, while none is chosen,
// the first the focus chain reaches.

#include <QList>

#include <functional>

class QRadioButton;

namespace ui {

// Keeps the group's Tab stop on its chosen option, however it was chosen: Qt by itself moves
// the stop only to an option that takes the focus, so a choice made by the program or by a
// click elsewhere would leave it on another option.
void tabStopOnChosenOption(const QList<QRadioButton*>& group);

// Runs action whenever the option becomes the chosen one, however that happens (a click, the
// Space or arrow keys, a screen reader's action, which checks it without a click), and on a
// click on the option that is chosen already; once for each.
void onChosen(QRadioButton* option, std::function<void()> action);

}  // namespace ui
