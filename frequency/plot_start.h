// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frequency window's plot, from the plot module beside the executable: loaded when the
// first frequency window opens, so that the program's start does not pay for the chart
// library (it and the OpenGL libraries it brings cost a start about 2.5 ms, the ratio of the
// first paint to the floor program's some 5 to 10 per cent; docs/performance.md).

#include <QString>

class QWidget;

namespace frequency {

class FrequencyPlot;

// The module's file: magcalc_plot.so (magcalc_plot.dll on Windows) beside the executable.
QString plotModulePath();

// A plot inside parent; nullptr when the module cannot be loaded (its reason is logged to
// magcalc.ui), and the window shows its table alone.
FrequencyPlot* createPlot(QWidget* parent);

// Whether the module was loaded (for the tests and the benchmarks).
bool plotModuleLoaded();

}  // namespace frequency
