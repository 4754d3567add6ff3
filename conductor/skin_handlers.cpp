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
    runHandler([this] {
        // 1. Depth from the frequency; its change refreshes the AC ratio and resistance
        //    before step 2.
        const Real f = readField(c_.skin.frequency);
        if (f > Real(0))
            writeField(
                c_.skin.depth,
                FormatFixed((Real(kDepthConstant) / Pow(f * kHzPerKHz, 0.5)).value(), "0.000"));
        // 2. Whatever step 1 did: twice the depth now shown.
        writeField(c_.skin.largestDiameter,
                   FormatFixed((Real(readField(c_.skin.depth)) * 2).value(), "0.000"));
        ui::announce(this, ui::spokenValue(c_.skin.depth));
    });
}

void ConductorWindow::onSkinDepthChanged()
{
    // Typed or written: a fault here stops only this handler, not the one that wrote the depth.
    runHandler([this] {
        writeAcRatio(FormatFixed(
            formulas::AcResistanceFactor(readField(c_.wire.diameter), readField(c_.skin.depth)),
            "0.00"));
    });
}

void ConductorWindow::onSkinDepthEnter()
{
    runHandler([this] {
        // 1. Frequency from the depth.
        const Real depth = readField(c_.skin.depth);
        if (depth > Real(0))
            writeField(
                c_.skin.frequency,
                FormatFixed((Pow(Real(kDepthConstant) / depth, 2) * kKHzPerHz).value(), "0.0"));
        // 2. Whatever step 1 did: twice the depth.
        writeField(c_.skin.largestDiameter, FormatFixed((depth * 2).value(), "0.000"));
    });
}

void ConductorWindow::onAcRatioChanged()
{
    // The ratio shown is not read: the product uses the formula's three decimals, computed
    // afresh; no factor counts as 0.
    runHandler([this] {
        const Real k =
            formulas::AcResistanceFactor(readField(c_.wire.diameter), readField(c_.skin.depth))
                .toReal();
        writeField(c_.wire.acResistance,
                   FormatFixed((k * readField(c_.wire.resistance)).value(), "0.000000"));
    });
}

void ConductorWindow::writeAcRatio(const std::string& ratio)
{
    // Both writers of the ratio promise a fresh AC resistance. An unchanged ratio text raises
    // no change, and the AC resistance would keep a value computed for an earlier length or material, so it
    // is recomputed here; a changed text recomputes it through the change handler.
    if (c_.wire.acRatio->text() == QString::fromStdString(ratio))
        onAcRatioChanged();
    else
        writeField(c_.wire.acRatio, ratio);
}
