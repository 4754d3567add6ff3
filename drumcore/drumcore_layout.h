// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drum-core window's controls as data: places in twips, captions, default texts,
// keyboard order.

#include <QColor>
#include <QPalette>
#include <QRect>

#include "ui/layout_table.h"

namespace drumcore {

// Window client area, twips.
constexpr int kClientWidth = 5070;
constexpr int kClientHeight = 9120;

// Indices of the field group Text1 (not contiguous: the Enter key walks them in order and
// stops where the next index has no field).
inline constexpr int kText1Indices[] = {0, 1, 2, 3, 4, 5, 6, 17, 18, 19, 20, 21, 23, 24};
constexpr int kText1Slots = 25;

// The label over field 4, the only member of Label3 whose caption changes.
constexpr int kLengthLabelIndex = 6;

// Frames, fields, labels, options, buttons, the link label and the figure.
ui::Layout buildLayout(QWidget* window);

// The back colour of the core-dimension frame Frame4, the desktop's inactive-border colour,
// for the desktop's palette.
QColor inactiveBorderColour(const QPalette& system);

// Tab key order of the window.
void setTabOrder(const ui::Layout& layout);

// Place of the web panel WebBrowser1 on the window, pixels.
QRect webPanelRect();

}  // namespace drumcore
