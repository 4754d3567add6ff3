// SPDX-License-Identifier: GPL-3.0-or-later
// The foil frame: a copper foil of the single wire's cross-section. The foil is always
// copper, whatever the wire's material.

#include "conductor/conductor_window.h"
#include "conductor/field_text.h"
#include "conductor/wire_materials.h"
#include "numeric/checked.h"
#include "numeric/module1.h"

using conductor::Copper;
using conductor::Read;
using conductor::Write;
using numeric::FormatFixed;
using numeric::Real;
using numeric::RunGuarded;

namespace {
// The foil's length field in mm.
double lengthMm(const QLineEdit* field)
{
    return (Real(Read(field)) * 1000).value();
}
}  // namespace

// Weight and resistance of the foil, from the cross-section field (not from width x
// thickness) and the length.
void ConductorWindow::writeFoilWeightAndResistance()
{
    Write(TxtFoilWeig, FormatFixed(Module1::ConductorWeight(Copper.density, Read(TxtFoilS),
                                                            lengthMm(TxtFoilLeng)),
                                   "0.000"));
    Write(TxtFoilDCR, Module1::ConductorResistance(Copper.resistivity, Read(TxtFoilS),
                                                   lengthMm(TxtFoilLeng)));
}

void ConductorWindow::onTxtFoilThEnter()
{
    RunGuarded([this] {
        // 1. Width to one decimal.
        Write(TxtFoilWd, FormatFixed(Module1::FoilDimension(Read(TxtFoilS), Read(TxtFoilTh)), "0.0"));
        // 2-3. Weight and resistance.
        writeFoilWeightAndResistance();
    });
}

void ConductorWindow::onTxtFoilWdEnter()
{
    RunGuarded([this] {
        // 1. Thickness, also to one decimal.
        Write(TxtFoilTh, FormatFixed(Module1::FoilDimension(Read(TxtFoilS), Read(TxtFoilWd)), "0.0"));
        // 2-3. As for the thickness.
        writeFoilWeightAndResistance();
    });
}

void ConductorWindow::onTxtFoilLengEnter()
{
    RunGuarded([this] {
        // 1. Width to one decimal.
        Write(TxtFoilWd, FormatFixed(Module1::FoilDimension(Read(TxtFoilS), Read(TxtFoilTh)), "0.0"));
        // 2. Cross-section of a foil of the rounded width.
        Write(TxtFoilS, FormatFixed((Real(Read(TxtFoilWd)) * Read(TxtFoilTh)).value(), "0.000"));
        // 3-4. Weight and resistance of this new cross-section.
        writeFoilWeightAndResistance();
    });
}
