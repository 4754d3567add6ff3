// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the frequency window computes, without Qt: its inputs turned into the wire models'
// inputs, the frequency range it plots, the rows of its table and the texts it says. The
// models themselves, the sweep and the CSV are the physics library's (physics/), the same
// the `magcalc wire` command uses, so that the window and the command agree to the digit.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "physics/wire_sweep.h"

namespace frequency {

// The materials of the list, as the conductor window lists them ("铜线", ...).
std::vector<std::string> materialNames();

// The window's inputs as its fields read (the number rules: text that is no number reads 0).
struct Inputs {
    double diameterMm = 0.0;
    std::size_t material = 0;  // row of the conductor window's material list
    double lengthM = 1.0;
    double workingKHz = 0.0;  // 0 or below: none
    double temperatureC = 20.0;
    double layers = 1.0;
    double porosity = 1.0;
    double strands = 0.0;  // litz: with a strand diameter, both above 0
    double strandDiameterMm = 0.0;
    double foilThicknessMm = 0.0;  // foil: above 0
};

// The points of each curve.
inline constexpr int kCurvePoints = 200;

// The frequency scale: 10 Hz to 10 MHz, widened to the decades around a working frequency
// outside it.
struct Range {
    double fromHz = 10.0;
    double toHz = 1e7;
};
Range plotRange(const Inputs& in);
// The decades from fromHz to toHz, both ends included.
std::vector<double> decades(const Range& range);

// A frequency as the window writes it: "10 Hz", "2.5 kHz", "100 kHz", "1 MHz".
std::string frequencyText(double hz);

// Why nothing can be computed (a Chinese sentence naming the field), or nothing when the
// inputs are good.
std::optional<std::string> problem(const Inputs& in);

// Which optional models the inputs give (each a column of the CSV and a curve).
bool hasLitz(const Inputs& in);
bool hasFoil(const Inputs& in);

// One frequency's values, every column of the command's CSV (physics::WireRow).
using Values = physics::WireRow;

// The inputs as the command takes them: the layers always (one by default), the litz bundle
// with a strand count and diameter above zero, the foil with a thickness above zero.
physics::WireInputs wireInputs(const Inputs& in);

// The models at each frequency (inputs without a problem).
std::vector<Values> sweep(const Inputs& in, const std::vector<double>& hz);
// kCurvePoints frequencies spaced evenly on the logarithmic scale, both ends included.
std::vector<double> curveFrequencies(const Range& range);

// The frequency within the range where the exact Rac/Rdc of the wire reaches ratio (it
// rises with frequency); nothing when it stays below, or is above already at the start.
std::optional<double> frequencyWhereRatio(const Inputs& in, const Range& range, double ratio);

// The table: the decades, the working frequency and the two frequencies where Rac/Rdc
// passes 1.1 and 2, in order of frequency.
struct TableRow {
    std::string what;  // "1 kHz", "工作频率", "Rac/Rdc = 1.1"
    Values values;
};
std::vector<TableRow> tableRows(const Inputs& in);

// The CSV columns for these inputs, in the command's order: names (as the command's header)
// and the window's headers for them.
struct Column {
    std::string name;    // "rac_rdc"
    std::string header;  // "Rac/Rdc 精确"
};
std::vector<Column> columns(const Inputs& in);
// The cells of one row under those columns, written as the command writes them.
std::vector<std::string> cells(const Inputs& in, const Values& v);

// The whole CSV the command writes for these inputs over the plotted range, kCurvePoints
// rows; the command line that writes it is commandLine().
std::string csv(const Inputs& in);
std::vector<std::string> commandLine(const Inputs& in);

// What a screen reader hears of the plot: the values at the working frequency,
// "100 kHz 时 Rac/Rdc 1.450，趋肤深度 0.209 mm".
std::string plotDescription(const Inputs& in);

}  // namespace frequency
