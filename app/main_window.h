// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window Form1: the banner, the calculator selector, the leakage-inductance estimator
// (Frame1), the air-gap calculator (Frame3), the logo and the web panel.
//
// The layout table is in main_layout.cpp, the selector, logo and closing in main_window.cpp,
// the estimators' handlers in leakage.cpp and air_gap.cpp.

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

#include "conductor/conductor_window.h"
#include "conductor/wire_materials.h"
#include "drumcore/drumcore_window.h"
#include "ui/field.h"
#include "ui/layout_table.h"
#include "ui/tool_window.h"

namespace web {
class WebPanel;
}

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

struct MainControls {
    ui::Field* banner = nullptr;                // Text3
    std::array<QRadioButton*, 4> calculator{};  // Option2(0) .. Option2(3)
    LeakageControls leakage;
    AirGapControls airGap;
    QLabel* logo = nullptr;          // Image1
    web::WebPanel* panel = nullptr;  // WebBrowser1
};

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The window's load: starts the web panel.
    void load();

    DrumCoreWindow* showDrumCoreWindow() { return drumCore_.show(); }
    ConductorWindow* showConductorWindow() { return conductor_.show(conductorMaterial_); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The calculator selector.
    void onCalculatorChosen(int index);
    // Leakage estimator.
    void connectLeakageEstimator();
    void estimateLeakage();
    void normaliseMeanTurnLength();
    void updateInsulationThickness();
    void writeLeakageBanner();
    // Air-gap calculator.
    void connectAirGapCalculator();
    void computeAirGap();

    // Runs one event's computation; a floating-point fault ends it with a short beep.
    static void runHandler(const std::function<void()>& body);

    ui::Layout layout_;
    ui::Field* banner_ = nullptr;
    std::array<QRadioButton*, 4> calculator_{};
    LeakageControls leakage_;
    AirGapControls airGap_;
    web::WebPanel* webPanel_ = nullptr;
    ui::SingleWindow<DrumCoreWindow> drumCore_;
    // The conductor window's material, kept while the program runs.
    conductor::CurrentMaterial conductorMaterial_;
    ui::SingleWindow<ConductorWindow> conductor_;
};

// The layout table of Form1 built into window; the returned layout names every control.
ui::Layout buildMainLayout(QWidget* window);
// The controls of a layout made by buildMainLayout.
MainControls mainControls(const ui::Layout& layout);
