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
using numeric::ToSingle;
using ui::readField;
using ui::writeField;

void ConductorWindow::convertToLitz()
{
    // 1. Strand count (Dw / d)^2, a whole number.
    writeField(c_.litz.strandCount, formulas::StrandCount(readField(c_.wire.diameter),
                                                          readField(c_.litz.strandDiameter)));
    // 2. The rounded count read back: the equivalent diameter D = sqrt(P) * d.
    const Real count = readField(c_.litz.strandCount);
    const Real strand = readField(c_.litz.strandDiameter);
    const double equivalent = (Pow(count, 0.5) * strand).value();
    // 3-5. The bundle, in the single wire's current material (length m -> mm).
    writeField(c_.litz.section, formulas::WireArea(ToSingle(equivalent)));
    writeField(c_.litz.resistance,
               formulas::WireResistance(equivalent, 1,
                                        (Real(readField(c_.litz.length)) * 1000).value(),
                                        material_.resistivity));
    writeField(c_.litz.weight,
               formulas::WireWeight(equivalent, 1, (Real(readField(c_.litz.length)) * 1000).value(),
                                    material_.density));
}

void ConductorWindow::onStrandDiameterChanged()
{
    // Typed or written (Enter in the strand count): a fault stops only this conversion.
    runHandler([this] {
        convertToLitz();
        ui::announce(this, ui::spokenValue(c_.litz.strandCount));
    });
}

void ConductorWindow::onStrandDiameterEnter()
{
    runHandler([this] { convertToLitz(); });
}

void ConductorWindow::onLitzLengthEnter()
{
    runHandler([this] { convertToLitz(); });
}

void ConductorWindow::onStrandCountEnter()
{
    // A new strand-diameter text runs the conversion, which recounts the strands from the
    // rounded diameter; an unchanged text leaves the typed count and everything else.
    runHandler([this] {
        writeField(
            c_.litz.strandDiameter,
            formulas::StrandDiameter(readField(c_.wire.diameter), readField(c_.litz.strandCount)));
    });
}
