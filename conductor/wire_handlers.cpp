// SPDX-License-Identifier: GPL-3.0-or-later
// The single-wire frame: wire1, its Enter handlers, the gauge and current conversions, and
// the two options that switch the litz and foil frames.

#include "conductor/conductor_window.h"
#include "conductor/field_text.h"
#include "conductor/wire_materials.h"
#include "numeric/checked.h"
#include "numeric/module1.h"
#include "ui/accessibility.h"

using conductor::Read;
using conductor::Write;
using numeric::Real;
using numeric::RunGuarded;
using numeric::ToSingle;

void ConductorWindow::wire1()
{
    RunGuarded([this] { wire1Steps(); });
}

void ConductorWindow::wire1Steps()
{
    // 1. Cross-section, from the diameter in single precision.
    Write(TxtWireS, Module1::WireArea(ToSingle(Read(TxtWireD))));

    // 2. The material, when the combo's text names one; otherwise the previous one stays.
    if (const conductor::WireMaterial* m = conductor::FindWireMaterial(CmbWire->currentText())) {
        Module1::MaterialResistivity = m->resistivity;
        Module1::MaterialDensity = m->density;
    }

    // 3. Resistance of one metre, whatever the length field says.
    Write(TxtWireOM, Module1::WireResistance(Read(TxtWireD), 1, 1000,
                                             Module1::MaterialResistivity));
    // 4-5. Weight and DC resistance of the length (m -> mm).
    Write(TxtWireWeig, Module1::WireWeight(Read(TxtWireD), 1,
                                           (Real(Read(TxtWireLeng)) * 1000).value(),
                                           Module1::MaterialDensity));
    Write(TxtWireDCR, Module1::WireResistance(Read(TxtWireD), 1,
                                              (Real(Read(TxtWireLeng)) * 1000).value(),
                                              Module1::MaterialResistivity));
    // 6. Nearest gauge.
    Write(TxtAwg, Module1::DiameterToAwg(ToSingle(Read(TxtWireD))));
}

void ConductorWindow::onCmbWireChange()
{
    wire1();
}

void ConductorWindow::onTxtWireDEnter()
{
    RunGuarded([this] {
        wire1Steps();
        // The foil frame receives the cross-section even while it is hidden.
        ui::writeField(TxtFoilS, TxtWireS->text());
        writeAcRatio(numeric::FormatFixed(
            Module1::AcResistanceFactor(Read(TxtWireD), Read(TxtHfT)), "0.0000000"));
        ui::announce(this, ui::spokenValue(TxtWireS));
    });
}

void ConductorWindow::onTxtWireLengEnter()
{
    wire1();
}

void ConductorWindow::onTxtAwgEnter()
{
    // A text such as '0.81mm': the next recomputation reads the number in front of "mm".
    RunGuarded([this] { Write(TxtWireD, Module1::AwgToDiameter(ToSingle(Read(TxtAwg)))); });
}

void ConductorWindow::onTxtIEnter()
{
    RunGuarded([this] { Write(TxtJ, Module1::CurrentDensity(Read(TxtI), Read(TxtWireS))); });
}

void ConductorWindow::onTxtJEnter()
{
    RunGuarded([this] {
        Write(TxtWireD, Module1::WireDiameterForCurrent(ToSingle(Read(TxtI)), ToSingle(Read(TxtJ))));
    });
}

void ConductorWindow::onOption1Click()
{
    Frame2->show();
    Frame3->hide();
}

void ConductorWindow::onOption2Click()
{
    Frame2->hide();
    Frame3->show();
}
