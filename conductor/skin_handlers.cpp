// SPDX-License-Identifier: GPL-3.0-or-later
// Skin depth of copper at the working frequency, and what it does to the single wire: the
// ratio of its AC to its DC resistance and its AC resistance.

#include "conductor/conductor_window.h"
#include "numeric/checked.h"
#include "numeric/formulas.h"
#include "ui/accessibility.h"
#include "ui/field_text.h"

using numeric::FormatFixed;
using numeric::Pow;
using numeric::Real;
using numeric::RunGuarded;
using ui::readField;
using ui::writeField;

namespace {
// Skin depth of copper: delta (mm) = 66.1 / sqrt(f in Hz).
constexpr double kDepthConstant = 66.1;
constexpr double kHzPerKHz = 1000;
constexpr double kKHzPerHz = 0.001;
}  // namespace

void ConductorWindow::onFrequencyEnter()
{
    RunGuarded([this] {
        // 1. Depth from the frequency; its change refreshes the AC ratio and resistance
        //    before step 2.
        const Real f = readField(skin_.frequency);
        if (f > Real(0))
            writeField(
                skin_.depth,
                FormatFixed((Real(kDepthConstant) / Pow(f * kHzPerKHz, 0.5)).value(), "0.000"));
        // 2. Whatever step 1 did: twice the depth now shown.
        writeField(skin_.largestDiameter,
                   FormatFixed((Real(readField(skin_.depth)) * 2).value(), "0.000"));
        ui::announce(this, ui::spokenValue(skin_.depth));
    });
}

void ConductorWindow::onSkinDepthChanged()
{
    // Typed or written: a fault here stops only this handler, not the one that wrote the depth.
    RunGuarded([this] {
        writeAcRatio(FormatFixed(
            formulas::AcResistanceFactor(readField(wire_.diameter), readField(skin_.depth)),
            "0.00"));
    });
}

void ConductorWindow::onSkinDepthEnter()
{
    RunGuarded([this] {
        // 1. Frequency from the depth.
        const Real depth = readField(skin_.depth);
        if (depth > Real(0))
            writeField(
                skin_.frequency,
                FormatFixed((Pow(Real(kDepthConstant) / depth, 2) * kKHzPerHz).value(), "0.0"));
        // 2. Whatever step 1 did: twice the depth.
        writeField(skin_.largestDiameter, FormatFixed((depth * 2).value(), "0.000"));
    });
}

void ConductorWindow::onAcRatioChanged()
{
    // The ratio shown is not read: the product uses the formula's three decimals, computed
    // afresh; no factor counts as 0.
    RunGuarded([this] {
        const Real k =
            formulas::AcResistanceFactor(readField(wire_.diameter), readField(skin_.depth))
                .toReal();
        writeField(wire_.acResistance,
                   FormatFixed((k * readField(wire_.resistance)).value(), "0.000000"));
    });
}

void ConductorWindow::writeAcRatio(const std::string& ratio)
{
    // Both writers of the ratio promise a fresh AC resistance. An unchanged ratio text raises
    // no change, and the AC resistance would keep a value computed for an earlier length or material, so it
    // is recomputed here; a changed text recomputes it through the change handler.
    if (wire_.acRatio->text() == QString::fromStdString(ratio))
        onAcRatioChanged();
    else
        writeField(wire_.acRatio, ratio);
}
