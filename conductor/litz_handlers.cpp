// SPDX-License-Identifier: GPL-3.0-or-later
// The litz frame: the bundle of strands equivalent to the single wire, and back from a
// chosen strand count to the strand diameter.

#include "conductor/conductor_window.h"
#include "numeric/checked.h"
#include "numeric/formulas.h"
#include "ui/accessibility.h"
#include "ui/field_text.h"

using numeric::Pow;
using numeric::Real;
using numeric::RunGuarded;
using numeric::ToSingle;
using ui::readField;
using ui::writeField;

void ConductorWindow::convertToLitz()
{
    // 1. Strand count (Dw / d)^2, a whole number.
    writeField(litz_.strandCount,
               formulas::StrandCount(readField(wire_.diameter), readField(litz_.strandDiameter)));
    // 2. The rounded count read back: the equivalent diameter D = sqrt(P) * d.
    const Real count = readField(litz_.strandCount);
    const Real strand = readField(litz_.strandDiameter);
    const double equivalent = (Pow(count, 0.5) * strand).value();
    // 3-5. The bundle, in the single wire's current material (length m -> mm).
    writeField(litz_.section, formulas::WireArea(ToSingle(equivalent)));
    writeField(litz_.resistance, formulas::WireResistance(
                                     equivalent, 1, (Real(readField(litz_.length)) * 1000).value(),
                                     material_.resistivity));
    writeField(litz_.weight,
               formulas::WireWeight(equivalent, 1, (Real(readField(litz_.length)) * 1000).value(),
                                    material_.density));
}

void ConductorWindow::onStrandDiameterChanged()
{
    // Typed or written (Enter in the strand count): a fault stops only this conversion.
    RunGuarded([this] {
        convertToLitz();
        ui::announce(this, ui::spokenValue(litz_.strandCount));
    });
}

void ConductorWindow::onStrandDiameterEnter()
{
    RunGuarded([this] { convertToLitz(); });
}

void ConductorWindow::onLitzLengthEnter()
{
    RunGuarded([this] { convertToLitz(); });
}

void ConductorWindow::onStrandCountEnter()
{
    // A new strand-diameter text runs the conversion, which recounts the strands from the
    // rounded diameter; an unchanged text leaves the typed count and everything else.
    RunGuarded([this] {
        writeField(litz_.strandDiameter, formulas::StrandDiameter(readField(wire_.diameter),
                                                                  readField(litz_.strandCount)));
    });
}
