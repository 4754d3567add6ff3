// SPDX-License-Identifier: GPL-3.0-or-later
// Skin depth of copper at the working frequency, and what it does to the single wire: the
// ratio of its AC to its DC resistance and its AC resistance.

#include "conductor/conductor_window.h"
#include "conductor/field_text.h"
#include "numeric/checked.h"
#include "numeric/module1.h"
#include "ui/accessibility.h"

using conductor::Read;
using conductor::Write;
using numeric::FormatFixed;
using numeric::Pow;
using numeric::Real;
using numeric::RunGuarded;

namespace {
// Skin depth of copper: delta (mm) = 66.1 / sqrt(f in Hz).
constexpr double kDepthConstant = 66.1;
constexpr double kHzPerKHz = 1000;
constexpr double kKHzPerHz = 0.001;
}  // namespace

void ConductorWindow::onTxtFEnter()
{
    RunGuarded([this] {
        // 1. Depth from the frequency; its change refreshes TxtRac and TxtR before step 2.
        const Real f = Read(TxtF);
        if (f > Real(0))
            Write(TxtHfT, FormatFixed((Real(kDepthConstant) / Pow(f * kHzPerKHz, 0.5)).value(),
                                      "0.000"));
        // 2. Whatever step 1 did: twice the depth now shown.
        Write(TxtHftMax, FormatFixed((Real(Read(TxtHfT)) * 2).value(), "0.000"));
        ui::announce(this, ui::spokenValue(TxtHfT));
    });
}

void ConductorWindow::onTxtHfTChanged()
{
    // Typed or written: a fault here stops only this handler, not the one that wrote the depth.
    RunGuarded([this] {
        writeAcRatio(FormatFixed(Module1::AcResistanceFactor(Read(TxtWireD), Read(TxtHfT)), "0.00"));
    });
}

void ConductorWindow::onTxtHfTEnter()
{
    RunGuarded([this] {
        // 1. Frequency from the depth.
        const Real depth = Read(TxtHfT);
        if (depth > Real(0))
            Write(TxtF, FormatFixed((Pow(Real(kDepthConstant) / depth, 2) * kKHzPerHz).value(),
                                    "0.0"));
        // 2. Whatever step 1 did: twice the depth.
        Write(TxtHftMax, FormatFixed((depth * 2).value(), "0.000"));
    });
}

void ConductorWindow::onTxtRacChanged()
{
    // The ratio shown is not read: the product uses the formula's three decimals, computed
    // afresh; no factor counts as 0.
    RunGuarded([this] {
        const Real k = Module1::AcResistanceFactor(Read(TxtWireD), Read(TxtHfT)).toReal();
        Write(TxtR, FormatFixed((k * Read(TxtWireDCR)).value(), "0.000000"));
    });
}

void ConductorWindow::writeAcRatio(const std::string& ratio)
{
    // Both writers of the ratio promise a fresh AC resistance. An unchanged ratio text raises
    // no change, and TxtR would keep a value computed for an earlier length or material, so it
    // is recomputed here; a changed text recomputes it through the change handler.
    if (TxtRac->text() == QString::fromStdString(ratio))
        onTxtRacChanged();
    else
        Write(TxtRac, ratio);
}
