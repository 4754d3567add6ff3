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
    writeField(c_.foil.weight,
               FormatFixed(formulas::ConductorWeight(Copper.density, readField(c_.foil.section),
                                                     lengthMm(c_.foil.length)),
                           "0.000"));
    writeField(c_.foil.resistance,
               formulas::ConductorResistance(Copper.resistivity, readField(c_.foil.section),
                                             lengthMm(c_.foil.length)));
}

// The width of a foil of the cross-section and thickness, to one decimal.
void ConductorWindow::writeFoilWidth()
{
    writeField(c_.foil.width, FormatFixed(formulas::FoilDimension(readField(c_.foil.section),
                                                                  readField(c_.foil.thickness)),
                                          "0.0"));
}

void ConductorWindow::onFoilThicknessEnter()
{
    runHandler([this] {
        // 1. Width to one decimal.
        writeFoilWidth();
        // 2-3. Weight and resistance.
        writeFoilWeightAndResistance();
    });
}

void ConductorWindow::onFoilWidthEnter()
{
    runHandler([this] {
        // 1. Thickness, also to one decimal.
        writeField(c_.foil.thickness,
                   FormatFixed(formulas::FoilDimension(readField(c_.foil.section),
                                                       readField(c_.foil.width)),
                               "0.0"));
        // 2-3. As for the thickness.
        writeFoilWeightAndResistance();
    });
}

void ConductorWindow::onFoilLengthEnter()
{
    runHandler([this] {
        // 1. Width to one decimal.
        writeFoilWidth();
        // 2. Cross-section of a foil of the rounded width.
        writeField(
            c_.foil.section,
            FormatFixed((Real(readField(c_.foil.width)) * readField(c_.foil.thickness)).value(),
                        "0.000"));
        // 3-4. Weight and resistance of this new cross-section.
        writeFoilWeightAndResistance();
    });
}
