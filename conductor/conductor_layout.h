// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The conductor window as data: frames, fields with their labels, drawings, the two
// conversion options, the web panel, and the keyboard order; and the window's controls by
// what they hold, each bound to its row by the row's object name.

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QWidget>

#include "ui/field.h"
#include "ui/layout_table.h"
#include "web/calculator_window.h"

namespace conductor {

// 1. The single wire, with its current and AC resistance (Frame1).
struct WireControls {
    ui::Field* diameter = nullptr;            // TxtWireD, mm
    ui::Field* section = nullptr;             // TxtWireS, mm2
    QComboBox* material = nullptr;            // CmbWire
    ui::Field* resistancePerMetre = nullptr;  // TxtWireOM
    ui::Field* length = nullptr;              // TxtWireLeng, m
    ui::Field* weight = nullptr;              // TxtWireWeig, g
    ui::Field* resistance = nullptr;          // TxtWireDCR, ohm
    ui::Field* gauge = nullptr;               // TxtAwg
    ui::Field* current = nullptr;             // TxtI, A
    ui::Field* currentDensity = nullptr;      // TxtJ, A/mm2
    ui::Field* acRatio = nullptr;             // TxtRac
    ui::Field* acResistance = nullptr;        // TxtR, ohm
};

// 2. Skin depth (Frame4).
struct SkinControls {
    ui::Field* frequency = nullptr;        // TxtF, kHz
    ui::Field* depth = nullptr;            // TxtHfT, mm
    ui::Field* largestDiameter = nullptr;  // TxtHftMax, mm
};

// 3. The litz equivalent (Frame2).
struct LitzControls {
    QGroupBox* frame = nullptr;
    ui::Field* strandDiameter = nullptr;  // TxtLitzD, mm
    ui::Field* strandCount = nullptr;     // TxtLitzP
    ui::Field* section = nullptr;         // TxtLitzS, mm2
    ui::Field* length = nullptr;          // TxtLitzLeng, m
    ui::Field* weight = nullptr;          // TxtLitzWeig, g
    ui::Field* resistance = nullptr;      // TxtLitzDCR, ohm
};

// 4. The copper-foil equivalent (Frame3).
struct FoilControls {
    QGroupBox* frame = nullptr;
    ui::Field* thickness = nullptr;   // TxtFoilTh, mm
    ui::Field* width = nullptr;       // TxtFoilWd, mm
    ui::Field* section = nullptr;     // TxtFoilS, mm2
    ui::Field* length = nullptr;      // TxtFoilLeng, m
    ui::Field* weight = nullptr;      // TxtFoilWeig, g
    ui::Field* resistance = nullptr;  // TxtFoilDCR, ohm
};

struct Controls {
    WireControls wire;
    SkinControls skin;
    LitzControls litz;
    FoilControls foil;
    QRadioButton* toLitz = nullptr;  // Option1
    QRadioButton* toFoil = nullptr;  // Option2
};

// Form3: its name, caption, client area (twips), layout table and keyboard order; a fault in a
// handler ends it quietly.
extern const CalculatorWindow::Form kForm;

// The controls of the layout kForm builds, bound by their object names.
Controls bindControls(const ui::Layout& layout);

}  // namespace conductor
