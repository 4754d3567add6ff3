// SPDX-License-Identifier: GPL-3.0-or-later
// The single-wire frame: the wire's computation, its Enter handlers, the gauge and current
// conversions, and the two options that switch the litz and foil frames.

#include "conductor/conductor_window.h"
#include "conductor/wire_materials.h"
#include "numeric/checked.h"
#include "numeric/formulas.h"
#include "ui/accessibility.h"
#include "ui/field_text.h"

using numeric::Real;
using numeric::ToSingle;
using ui::readField;
using ui::writeField;

void ConductorWindow::computeWire()
{
    runHandler([this] { computeWireSteps(); });
}

void ConductorWindow::computeWireSteps()
{
    // 1. Cross-section, from the diameter in single precision.
    writeField(c_.wire.section, formulas::WireArea(ToSingle(readField(c_.wire.diameter))));

    // 2. The material, when the combo's text names one; otherwise the previous one stays.
    if (const conductor::WireMaterial* m =
            conductor::FindWireMaterial(c_.wire.material->currentText()))
        material_ = {m->resistivity, m->density};

    // 3. Resistance of one metre, whatever the length field says.
    writeField(c_.wire.resistancePerMetre, formulas::WireResistance(readField(c_.wire.diameter), 1,
                                                                    1000, material_.resistivity));
    // 4-5. Weight and DC resistance of the length (m -> mm).
    const double lengthMm = (Real(readField(c_.wire.length)) * 1000).value();
    writeField(c_.wire.weight,
               formulas::WireWeight(readField(c_.wire.diameter), 1, lengthMm, material_.density));
    writeField(c_.wire.resistance, formulas::WireResistance(readField(c_.wire.diameter), 1,
                                                            lengthMm, material_.resistivity));
    // 6. Nearest gauge.
    writeField(c_.wire.gauge, formulas::DiameterToAwg(ToSingle(readField(c_.wire.diameter))));
}

void ConductorWindow::onMaterialChanged() { computeWire(); }

void ConductorWindow::onWireDiameterEnter()
{
    runHandler([this] {
        computeWireSteps();
        // The foil frame receives the cross-section even while it is hidden.
        writeField(c_.foil.section, fieldText(c_.wire.section));
        writeAcRatio(numeric::FormatFixed(
            formulas::AcResistanceFactor(readField(c_.wire.diameter), readField(c_.skin.depth)),
            "0.0000000"));
        ui::announce(this, ui::spokenValue(c_.wire.section));
    });
}

void ConductorWindow::onWireLengthEnter() { computeWire(); }

void ConductorWindow::onGaugeEnter()
{
    // A text such as '0.81mm': the next recomputation reads the number in front of "mm".
    runHandler([this] {
        writeField(c_.wire.diameter, formulas::AwgToDiameter(ToSingle(readField(c_.wire.gauge))));
    });
}

void ConductorWindow::onCurrentEnter()
{
    runHandler([this] {
        writeField(c_.wire.currentDensity, formulas::CurrentDensity(readField(c_.wire.current),
                                                                    readField(c_.wire.section)));
    });
}

void ConductorWindow::onCurrentDensityEnter()
{
    runHandler([this] {
        writeField(c_.wire.diameter,
                   formulas::WireDiameterForCurrent(ToSingle(readField(c_.wire.current)),
                                                    ToSingle(readField(c_.wire.currentDensity))));
    });
}

void ConductorWindow::showLitzFrame()
{
    c_.litz.frame->show();
    c_.foil.frame->hide();
}

void ConductorWindow::showFoilFrame()
{
    c_.litz.frame->hide();
    c_.foil.frame->show();
}
