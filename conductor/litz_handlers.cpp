// SPDX-License-Identifier: GPL-3.0-or-later
// The litz frame: the bundle of strands equivalent to the single wire, and back from a
// chosen strand count to the strand diameter.

#include "conductor/conductor_window.h"
#include "conductor/field_text.h"
#include "numeric/checked.h"
#include "numeric/module1.h"
#include "ui/accessibility.h"

using conductor::Read;
using conductor::Write;
using numeric::Pow;
using numeric::Real;
using numeric::RunGuarded;
using numeric::ToSingle;

void ConductorWindow::litzConversion()
{
    // 1. Strand count (Dw / d)^2, a whole number.
    Write(TxtLitzP, Module1::StrandCount(Read(TxtWireD), Read(TxtLitzD)));
    // 2. The rounded count read back: the equivalent diameter D = sqrt(P) * d.
    const Real count = Read(TxtLitzP);
    const Real strand = Read(TxtLitzD);
    const double equivalent = (Pow(count, 0.5) * strand).value();
    // 3-5. The bundle, of the single wire's current material (length m -> mm).
    Write(TxtLitzS, Module1::WireArea(ToSingle(equivalent)));
    Write(TxtLitzDCR, Module1::WireResistance(equivalent, 1,
                                              (Real(Read(TxtLitzLeng)) * 1000).value(),
                                              Module1::MaterialResistivity));
    Write(TxtLitzWeig, Module1::WireWeight(equivalent, 1,
                                           (Real(Read(TxtLitzLeng)) * 1000).value(),
                                           Module1::MaterialDensity));
}

void ConductorWindow::onTxtLitzDChanged()
{
    // Typed or written (Enter in TxtLitzP): a fault stops only this conversion.
    RunGuarded([this] {
        litzConversion();
        ui::announce(this, ui::spokenValue(TxtLitzP));
    });
}

void ConductorWindow::onTxtLitzDEnter()
{
    RunGuarded([this] { litzConversion(); });
}

void ConductorWindow::onTxtLitzLengEnter()
{
    RunGuarded([this] { litzConversion(); });
}

void ConductorWindow::onTxtLitzPEnter()
{
    // A new strand-diameter text runs the conversion, which recounts the strands from the
    // rounded diameter; an unchanged text leaves the typed count and everything else.
    RunGuarded([this] {
        Write(TxtLitzD, Module1::StrandDiameter(Read(TxtWireD), Read(TxtLitzP)));
    });
}
