// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The conductor window as data: frames, fields with their labels, drawings, the two
// conversion options, the web panel, and the keyboard order.

#include <QWidget>

#include "ui/layout_table.h"

namespace conductor {

// Creates every control of the window inside window (client area 5640 x 6945 twips).
ui::Layout buildConductorLayout(QWidget* window);

}  // namespace conductor
