// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drum-core window's own formulas: AL value, turns, largest wire, DC resistance and
// copper weight of an inductor wound on a drum core or a rod core, and the permeability a
// wanted AL implies. Pure functions on checked reals (a division by zero, a root of a
// negative number or an overflow throws numeric::Fault); every product and quotient is
// evaluated in the order the formula is written, so results match digit for digit.
//
// Units: lengths in mm, inductance in uH, AL in nH per turn squared, resistance in ohms,
// weight in grams.

#include <string_view>

#include "numeric/checked.h"

namespace drumcore {

using numeric::Real;

enum class CoreType { Drum, Rod };

// The rod core is in force only for the exact text "R CORE"; any other text, typed or
// chosen, counts as the drum core.
CoreType CoreTypeOf(std::string_view coreTypeText);

// AL of the core, for the AL button and for Enter in the permeability field alike.
//   drum: Ue * 1.257 * (B/2)^2 * 3.14 / (A + D - B) * 0.1
//   rod:  Ue * 1.257 * (A/2)^2 * 3.14 / D * 0.01
Real CoreAl(CoreType type, Real a, Real b, Real d, Real ue);

// Turns for an inductance: sqrt(L * 1000 / AL).
Real Turns(Real inductanceUh, Real al);

// Largest round wire that fits.
//   drum: 2 * sqrt((A - B) / 2 * F * 0.45 / N / 3.14) / 1.15  (window (A-B)/2 by F, 45 % copper)
//   rod:  B / N / 1.15                                         (N wires side by side along B)
Real LargestWire(CoreType type, Real a, Real b, Real f, Real turns);

// DC resistance of the winding (copper, 0.0179 ohm mm^2/m; mean turn pi*(A+B)/2 or pi*A).
Real DcResistance(CoreType type, Real a, Real b, Real turns, Real wireD);

// Copper weight (8.95 g/cm^3).
Real CopperWeight(CoreType type, Real a, Real b, Real turns, Real wireD);

// AL needed for an inductance with a number of turns, before rounding: L * 1000 / N^2.
Real AlForTurns(Real inductanceUh, Real turns);

// Permeability that gives an AL with the core's dimensions (the AL button's formula
// solved for Ue).
//   drum: (A + D - B) * AL / ((B/2)^2 * 1.257 * 3.14 * 0.1)
//   rod:  AL * D / ((A/2)^2 * 1.257 * 3.14 * 0.01)
Real Permeability(CoreType type, Real a, Real b, Real d, Real al);

}  // namespace drumcore
