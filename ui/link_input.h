// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The input a link takes from a hand: a click of the mouse, and Enter or Space for the
// keyboard, which click it as the mouse does.

#include <functional>

class QWidget;

namespace ui {

// A left click on the control (the button pressed and released over it) runs action.
void onClick(QWidget* control, std::function<void()> action);

// Enter and Space click the control in its middle (clickInMiddle()); while it has the focus,
// a control that is a QFrame draws a frame around itself.
void clickByKeys(QWidget* control);

// A left click in the middle of the control, as the mouse makes it: what the control does on a
// click, it does.
void clickInMiddle(QWidget* control);

}  // namespace ui
