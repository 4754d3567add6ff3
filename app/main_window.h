// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window Form1: the banner, the calculator selector, the leakage-inductance estimator
// (Frame1), the air-gap calculator (Frame3), the logo and the web panel.
//
// The layout table is in main_layout.cpp, the selector's calculators in calculators.cpp, the
// selector, logo and closing in main_window.cpp, the estimators' handlers in leakage.cpp and
// air_gap.cpp.

#include <array>

#include "app/calculators.h"
#include "app/main_layout.h"
#include "conductor/conductor_window.h"
#include "drumcore/drumcore_window.h"
#include "ui/tool_window.h"
#include "web/calculator_window.h"

class MainWindow : public CalculatorWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Opens the window of a calculator of the selector (its row in kCalculators).
    CalculatorWindow* showWindow(const CalculatorWindow::Form& form);
    DrumCoreWindow* showDrumCoreWindow();
    ConductorWindow* showConductorWindow();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The calculator selector.
    void onCalculatorChosen();
    CalculatorWindow* showWindow(std::size_t option);
    // Leakage estimator.
    void connectLeakageEstimator();
    void estimateLeakage();
    void normaliseMeanTurnLength();
    void updateInsulationThickness();
    void writeLeakageBanner();
    // Air-gap calculator.
    void connectAirGapCalculator();
    void computeAirGap();

    const app::Controls c_;
    // Declared before the windows, which it outlives.
    ProgramState kept_;
    std::array<ui::SingleWindow<CalculatorWindow>, kCalculatorCount> windows_;
};
