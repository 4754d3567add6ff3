// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Controls that act on a click (a picture, a caption that opens an address) as links: a stop
// of the Tab key, clicked by Enter or Space, a link for a screen reader (keyboardLink() in
// ui/accessibility.h).

#include <QAccessibleInterface>

class QWidget;

namespace ui {

// For the accessibility factory: the description of a control keyboardLink() made a link,
// nullptr for any other.
QAccessibleInterface* linkAccessible(QWidget* control);

}  // namespace ui
