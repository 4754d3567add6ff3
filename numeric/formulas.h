// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The formulas of the main and conductor windows: conductor, leakage-inductance and air-gap
// formulas.
//
// The module holds no state. Each function uses its own constants (each its own value of pi)
// and its own output pattern. Single-precision parameters are floats: the caller narrows its
// double with numeric::ToSingle. Every step is checked arithmetic: an impossible step throws
// numeric::Fault.

#include "numeric/numtext.h"

namespace formulas {

using numeric::FormulaResult;

// Conductor formulas; lengths in mm, resistivity in ohm*mm2/m, density in g/cm3.
FormulaResult WireDiameterForCurrent(float current, float density);  // "0.00"
FormulaResult StrandCount(double wire, double strand);               // "0"
FormulaResult StrandDiameter(double wire, double count);             // "0.00"
FormulaResult WireArea(float d);                                     // "0.000"
FormulaResult WireResistance(double d, double factor, double length,
                             double resistivity);                                      // "0.000000"
FormulaResult WireWeight(double d, double factor, double length, double density);      // "0.000000"
FormulaResult FoilDimension(double section, double side);                              // "0.000"
FormulaResult ConductorWeight(double density, double section, double length);          // "0.000"
FormulaResult ConductorResistance(double resistivity, double section, double length);  // "0.000000"
FormulaResult AwgToDiameter(float gauge);                      // e.g. "0.81mm"
FormulaResult DiameterToAwg(float d);                          // e.g. "20# "
FormulaResult CurrentDensity(double current, double section);  // "0.00"
// Rac/Rdc of a round wire: its section over the ring one skin depth deep; 1 where d <= 2 skin.
FormulaResult AcResistanceFactor(double d, double skin);  // "0.000"

// Leakage inductance of an E-core transformer in uH, rounded to 4 decimals (ties to even).
// Lengths in cm; n is the interface count (1 ordinary, 2 sandwiched primary).
double LeakageInductance(double N1, double Lm, int n, double windW, double TTH, double WTH);
// Effective permeability for AL (nH/N^2), Le (mm), Ae (mm2): a whole number.
FormulaResult EffectivePermeability(double AL, double Le, double Ae);
// Gap in mm that lowers permeability mu to Ue over path Le: "0.000" text.
FormulaResult GapLength(double mu, double Ue, double Le);

}  // namespace formulas
