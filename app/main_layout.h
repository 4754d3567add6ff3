// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window Form1 as data: the banner, the calculator selector, the two estimator
// frames, the logo and the web panel; and the window's controls by what they hold, each bound
// to its row by the row's object name.

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <array>

#include "ui/field.h"
#include "ui/layout_table.h"
#include "web/calculator_window.h"

namespace app {

// 1. The leakage-inductance estimator (Frame1); lengths in cm.
struct LeakageControls {
    QGroupBox* frame = nullptr;
    ui::Field* primaryTurns = nullptr;         // N1
    ui::Field* meanTurnLength = nullptr;       // Lm
    ui::Field* insulationLayers = nullptr;     // Text1
    ui::Field* tapeThickness = nullptr;        // Text2
    ui::Field* insulationThickness = nullptr;  // TTH
    ui::Field* windingBuild = nullptr;         // WTH
    ui::Field* windingWidth = nullptr;         // windW
    QRadioButton* ordinaryWinding = nullptr;   // Option1(0)
    QRadioButton* sandwichWinding = nullptr;   // Option1(1)
    ui::Field* leakageInductance = nullptr;    // LS, uH
};

// 4. The air-gap calculator (Frame3); lengths in mm.
struct AirGapControls {
    QGroupBox* frame = nullptr;
    ui::Field* coreSection = nullptr;   // txtAE, mm2
    ui::Field* pathLength = nullptr;    // txtLe
    ui::Field* inductance = nullptr;    // txtL, uH
    ui::Field* turns = nullptr;         // txtTurns
    ui::Field* permeability = nullptr;  // txtUe
    ui::Field* gap = nullptr;           // txtGap
    QPushButton* compute = nullptr;     // Command1
};

struct Controls {
    ui::Field* banner = nullptr;                // Text3
    std::array<QRadioButton*, 4> calculator{};  // Option2(0) .. Option2(3)
    LeakageControls leakage;
    AirGapControls airGap;
    QLabel* logo = nullptr;  // Image1
};

// Form1: its name, caption, client area (twips), layout table and keyboard order; a fault in a
// handler beeps.
extern const CalculatorWindow::Form kForm;

// The controls of the layout kForm builds, bound by their object names.
Controls bindControls(const ui::Layout& layout);

}  // namespace app
