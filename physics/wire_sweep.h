// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A wire across frequency: the inputs of `magcalc wire`, one row of results per frequency and
// the CSV text the command prints. The frequency window builds its table and its saved file
// from the same functions, so the two never disagree. No state, no Qt.

#include "physics/materials.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace physics {

// What `magcalc wire` takes, option for option. An optional member is an option that was not
// given; its column is then left out of the CSV (see wireColumns).
struct WireInputs {
    double diameterMm = 0.0;                 // --diameter
    Material material = Material::Copper;    // --material
    std::optional<double> resistivity20;     // --resistivity, ohm*mm2/m at 20 C
    std::optional<double> alpha20;           // --alpha, 1/K at 20 C
    double temperatureC = 20.0;              // --temperature
    double lengthM = 1.0;                    // --length
    std::optional<int> layers;               // --layers, 1..50
    double porosity = 1.0;                   // --porosity (with --layers)
    std::optional<int> strands;              // --strands
    double strandDiameterMm = 0.0;           // --strand-diameter (with --strands)
    double bunching = 1.0;                   // --bunching (with --strands)
    double cabling = 1.0;                    // --cabling (with --strands)
    std::optional<double> bundleDiameterMm;  // --bundle-diameter (with --strands): over the
                                             // strands; none: a bundle half copper
    std::optional<double> foilThicknessMm;   // --foil-thickness
};

// One frequency's results, one member per CSV column, in the columns' order. An optional
// member is empty where its model has no value (the ring model at d <= 2 delta) or where its
// option was not given.
struct WireRow {
    double frequencyHz = 0.0;
    double skinDepthMm = 0.0;            // the material at its temperature
    double specSkinDepthMm = 0.0;        // the conductor window's 66.1 / sqrt(f), copper at 20 C
    double rdcOhm = 0.0;                 // the wire's DC resistance over the length
    double racRdc = 0.0;                 // exact, isolated round wire
    std::optional<double> racRdcSpec;    // the window's ring model, with its skin depth
    double racOhm = 0.0;                 // rdcOhm * racRdc
    std::optional<double> racRdcDowell;  // the round wire in `layers` layers
    std::optional<double> racRdcLitz;    // the litz bundle
    std::optional<double> rdcLitzOhm;    // the litz bundle's DC resistance over the length
    std::optional<double> racRdcFoil;    // the foil in `layers` layers (one where not given)
};

// Why inputs cannot be computed: the command-line option at fault ("--diameter") and the
// reason ("must be above zero"). The command prints it as one line; the window can show it.
struct InputProblem {
    std::string option;
    std::string reason;
};

// The first problem of the inputs (sizes not above zero, layers outside 1..50, a porosity
// outside (0, 1], a temperature that takes the resistivity to zero or below, ...), or none.
std::optional<InputProblem> checkInputs(const WireInputs& inputs);

// The largest number of frequencies a sweep takes.
inline constexpr int kMaxPoints = 100000;
// The points of a sweep when --points is not given.
inline constexpr int kDefaultPoints = 61;

// The first problem of a sweep's frequencies: --from or --to not above zero, --to below
// --from, --points outside 1..kMaxPoints or one point for two different ends; or none.
std::optional<InputProblem> checkSweep(double fromHz, double toHz, long long points);

// A frequency as the command takes it: a decimal number in the C locale's form, optionally
// followed by k (1e3) or M (1e6), "100k", "1.5M", "2e5". Empty for anything else.
std::optional<double> parseFrequency(std::string_view text);

// `points` frequencies from `fromHz` to `toHz`, equally spaced in log f, both ends included
// exactly (one point: fromHz alone). The caller checks 0 < fromHz <= toHz, 1 <= points.
std::vector<double> logSpacedFrequencies(double fromHz, double toHz, int points);

// One row per frequency, for inputs that checkInputs accepts.
std::vector<WireRow> computeWireRows(const WireInputs& inputs,
                                     std::span<const double> frequenciesHz);

// Rows with a value beyond the range of a double (a diameter of 1e-200 mm, a frequency of
// 1e300 Hz): the option that took it there; none when every value is a number.
std::optional<InputProblem> checkRows(const WireInputs& inputs, std::span<const WireRow> rows);

// The CSV columns for these inputs, in order: frequency_hz, skin_depth_mm,
// skin_depth_spec_mm, rdc_ohm, rac_rdc, rac_rdc_spec, rac_ohm, then rac_rdc_dowell with
// layers, rac_rdc_litz and rdc_litz_ohm with strands, rac_rdc_foil with a foil thickness.
std::vector<std::string> wireColumns(const WireInputs& inputs);

// The cells of one row under wireColumns(inputs), as the CSV writes them (csvNumber; empty
// where the row's value is empty).
std::vector<std::string> wireCells(const WireInputs& inputs, const WireRow& row);

// The whole CSV text: the header line, then one line per row; lines end in '\n'.
std::string wireCsv(const WireInputs& inputs, std::span<const WireRow> rows);

// A number as every CSV cell writes it: 9 significant digits, '.' as the decimal point
// whatever the locale, the shortest form that keeps those digits ("100000", "0.209",
// "1.23456789e-05"). Not the window's field texts, which follow numeric/.
std::string csvNumber(double value);

// One row of `magcalc awg`: a gauge with its exact diameter and section, its resistance per km
// in the material at its temperature, and the window's approximate diameter (empty for the
// gauges 0 to 0000, which the window's formula does not take).
struct AwgRow {
    int gauge = 0;  // kFirstGauge (0000) .. kLastGauge
    double diameterMm = 0.0;
    double areaMm2 = 0.0;
    double ohmPerKm = 0.0;
    std::optional<double> specDiameterMm;
};

// The gauges 0000 to 56 for a resistivity in ohm*mm2/m (already at its temperature).
std::vector<AwgRow> computeAwgRows(double resistivity);

// The CSV of `magcalc awg`: gauge, diameter_mm, area_mm2, ohm_per_km, spec_diameter_mm.
std::string awgCsv(std::span<const AwgRow> rows);

}  // namespace physics
