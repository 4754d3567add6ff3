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
using numeric::RunGuarded;
using numeric::ToSingle;
using ui::readField;
using ui::writeField;

void ConductorWindow::computeWire()
{
    RunGuarded([this] { computeWireSteps(); });
}

void ConductorWindow::computeWireSteps()
{
    // 1. Cross-section, from the diameter in single precision.
    writeField(wire_.section, formulas::WireArea(ToSingle(readField(wire_.diameter))));

    // 2. The material, when the combo's text names one; otherwise the previous one stays.
    if (const conductor::WireMaterial* m =
            conductor::FindWireMaterial(wire_.material->currentText()))
        material_ = {m->resistivity, m->density};

    // 3. Resistance of one metre, whatever the length field says.
    writeField(wire_.resistancePerMetre,
               formulas::WireResistance(readField(wire_.diameter), 1, 1000, material_.resistivity));
    // 4-5. Weight and DC resistance of the length (m -> mm).
    const double lengthMm = (Real(readField(wire_.length)) * 1000).value();
    writeField(wire_.weight,
               formulas::WireWeight(readField(wire_.diameter), 1, lengthMm, material_.density));
    writeField(wire_.resistance, formulas::WireResistance(readField(wire_.diameter), 1, lengthMm,
                                                          material_.resistivity));
    // 6. Nearest gauge.
    writeField(wire_.gauge, formulas::DiameterToAwg(ToSingle(readField(wire_.diameter))));
}

void ConductorWindow::onMaterialChanged() { computeWire(); }

void ConductorWindow::onWireDiameterEnter()
{
    RunGuarded([this] {
        computeWireSteps();
        // The foil frame receives the cross-section even while it is hidden.
        writeField(foil_.section, fieldText(wire_.section));
        writeAcRatio(numeric::FormatFixed(
            formulas::AcResistanceFactor(readField(wire_.diameter), readField(skin_.depth)),
            "0.0000000"));
        ui::announce(this, ui::spokenValue(wire_.section));
    });
}

void ConductorWindow::onWireLengthEnter() { computeWire(); }

void ConductorWindow::onGaugeEnter()
{
    // A text such as '0.81mm': the next recomputation reads the number in front of "mm".
    RunGuarded([this] {
        writeField(wire_.diameter, formulas::AwgToDiameter(ToSingle(readField(wire_.gauge))));
    });
}

void ConductorWindow::onCurrentEnter()
{
    RunGuarded([this] {
        writeField(wire_.currentDensity,
                   formulas::CurrentDensity(readField(wire_.current), readField(wire_.section)));
    });
}

void ConductorWindow::onCurrentDensityEnter()
{
    RunGuarded([this] {
        writeField(wire_.diameter,
                   formulas::WireDiameterForCurrent(ToSingle(readField(wire_.current)),
                                                    ToSingle(readField(wire_.currentDensity))));
    });
}

void ConductorWindow::showLitzFrame()
{
    litz_.frame->show();
    foil_.frame->hide();
}

void ConductorWindow::showFoilFrame()
{
    litz_.frame->hide();
    foil_.frame->show();
}
