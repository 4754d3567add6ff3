// SPDX-License-Identifier: GPL-3.0-or-later
// The foil frame: a copper foil of the single wire's cross-section. The foil is always
// copper, whatever the wire's material.

#include "conductor/conductor_window.h"
#include "conductor/wire_materials.h"
#include "numeric/checked.h"
#include "numeric/formulas.h"
#include "ui/field_text.h"

using conductor::Copper;
using numeric::FormatFixed;
using numeric::Real;
using numeric::RunGuarded;
using ui::readField;
using ui::writeField;

namespace {
// The foil's length field in mm.
double lengthMm(const QLineEdit* field) { return (Real(readField(field)) * 1000).value(); }
}  // namespace

// Weight and resistance of the foil, from the cross-section field (not from width x
// thickness) and the length.
void ConductorWindow::writeFoilWeightAndResistance()
{
    writeField(foil_.weight,
               FormatFixed(formulas::ConductorWeight(Copper.density, readField(foil_.section),
                                                     lengthMm(foil_.length)),
                           "0.000"));
    writeField(foil_.resistance,
               formulas::ConductorResistance(Copper.resistivity, readField(foil_.section),
                                             lengthMm(foil_.length)));
}

// The width of a foil of the cross-section and thickness, to one decimal.
void ConductorWindow::writeFoilWidth()
{
    writeField(foil_.width, FormatFixed(formulas::FoilDimension(readField(foil_.section),
                                                                readField(foil_.thickness)),
                                        "0.0"));
}

void ConductorWindow::onFoilThicknessEnter()
{
    RunGuarded([this] {
        // 1. Width to one decimal.
        writeFoilWidth();
        // 2-3. Weight and resistance.
        writeFoilWeightAndResistance();
    });
}

void ConductorWindow::onFoilWidthEnter()
{
    RunGuarded([this] {
        // 1. Thickness, also to one decimal.
        writeField(foil_.thickness, FormatFixed(formulas::FoilDimension(readField(foil_.section),
                                                                        readField(foil_.width)),
                                                "0.0"));
        // 2-3. As for the thickness.
        writeFoilWeightAndResistance();
    });
}

void ConductorWindow::onFoilLengthEnter()
{
    RunGuarded([this] {
        // 1. Width to one decimal.
        writeFoilWidth();
        // 2. Cross-section of a foil of the rounded width.
        writeField(foil_.section,
                   FormatFixed((Real(readField(foil_.width)) * readField(foil_.thickness)).value(),
                               "0.000"));
        // 3-4. Weight and resistance of this new cross-section.
        writeFoilWeightAndResistance();
    });
}
