// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drum-core window's controls as data: places in twips, captions, default texts,
// keyboard order.

#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

#include <array>

#include "ui/field.h"
#include "ui/layout_table.h"
#include "web/calculator_window.h"

namespace drumcore {

// Indices of the field group Text1 (not contiguous: the Enter key walks them in order and
// stops where the next index has no field).
inline constexpr int kText1Indices[] = {0, 1, 2, 3, 4, 5, 6, 17, 18, 19, 20, 21, 23, 24};
constexpr int kText1Slots = 25;

// Form2: its name, caption, client area (twips), layout table and keyboard order; a fault in
// a handler is told to a screen reader.
extern const CalculatorWindow::Form kForm;

// The back colour of the core-dimension frame Frame4, the desktop's inactive-border colour,
// for the desktop's palette.
QColor inactiveBorderColour(const QPalette& system);

// The window's controls by what they hold, grouped by frame; lengths in mm.
struct CoreControls {                      // Frame1 and Frame4
    QComboBox* type = nullptr;             // CORETYPE
    QRadioButton* coreView = nullptr;      // Option1, "CORE"
    QRadioButton* inductorView = nullptr;  // Option2, "INDUCTANCE"
    ui::Field* model = nullptr;            // Text1(0)
    ui::Field* outerDiameter = nullptr;    // Text1(1), A
    ui::Field* poleDiameter = nullptr;     // Text1(2), B
    ui::Field* length = nullptr;           // Text1(4), D (B of a rod core)
    ui::Field* windingWidth = nullptr;     // Text1(6), F
    QLabel* lengthLabel = nullptr;         // Label3(6), over the length
    QLabel* figure = nullptr;              // fig
};

struct InductorControls {               // Frame5
    ui::Field* permeability = nullptr;  // Text1(17), Ue
    ui::Field* inductance = nullptr;    // Text1(19), uH
};

struct ResultControls {                 // Frame3
    ui::Field* al = nullptr;            // Text1(18), nH/N2
    ui::Field* turns = nullptr;         // Text1(20)
    ui::Field* wireDiameter = nullptr;  // Text1(21)
    ui::Field* resistance = nullptr;    // Text1(23), ohm
    ui::Field* copperWeight = nullptr;  // Text1(24), g
};

struct Controls {
    CoreControls core;
    InductorControls inductor;
    ResultControls results;
    QPushButton* turnsButton = nullptr;         // Command1, "算AL和匝数"
    QPushButton* permeabilityButton = nullptr;  // Command3, "算U值"
    // The whole field group Text1 by index, for the Enter key's walk; nullptr where an index
    // has no field.
    std::array<ui::Field*, kText1Slots> fieldGroup{};
    QLabel* siteLink = nullptr;  // Label1
};

// The controls of the layout kForm builds, bound by their object names.
Controls bindControls(const ui::Layout& layout);

}  // namespace drumcore
