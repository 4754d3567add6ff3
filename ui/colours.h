// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours that must stay readable whatever the desktop's theme: the contrast of a text against
// its ground, a shade of a colour that reads on a given ground, and colours worked out again
// whenever the theme's palette changes.

#include <QColor>
#include <QPalette>

#include <functional>

class QWidget;

namespace ui {

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double relativeLuminance(const QColor& c);
// (L1 + 0.05) / (L2 + 0.05), the lighter over the darker: 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

// The colour itself when it has at least `ratio` against ground, else the nearest shade of
// its hue that has: darker on a light ground, lighter on a dark one.
QColor readableOn(const QColor& colour, const QColor& ground, double ratio = 4.5);

// Runs apply(widget, the application's palette for it) now and again whenever the
// application's palette changes: a platform theme may set its palette after the windows
// exist, and a desktop may switch themes while the program runs.
void followPalette(QWidget* w, std::function<void(QWidget*, const QPalette&)> apply);

}  // namespace ui
