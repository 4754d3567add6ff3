// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window Form1: the banner, the calculator selector, the leakage-inductance estimator
// (Frame1), the air-gap calculator (Frame3), the logo and the web panel.
//
// The layout table is in main_layout.cpp, the selector, logo and closing in main_window.cpp,
// the estimators' handlers in leakage.cpp and air_gap.cpp.

#include <QString>
#include <QWidget>

#include <functional>
#include <string>

#include "conductor/conductor_window.h"
#include "drumcore/drumcore_window.h"
#include "ui/layout_table.h"
#include "ui/tool_window.h"

namespace web {
class WebPanel;
}

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The window's load: starts the web panel.
    void load();

    DrumCoreWindow* showDrumCoreWindow() { return drumCore_.show(); }
    ConductorWindow* showConductorWindow() { return conductor_.show(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Selector, Option2(0)..Option2(3).
    void onOption2Click(int index);
    // Leakage estimator.
    void connectLeakageEstimator();
    void onOption1Click(int index);
    void onLmChanged();
    void onText1Changed();  // Text1 and Text2 alike
    void onLSChanged();
    void writeLeakageBanner();
    // Air-gap calculator.
    void connectAirGapCalculator();
    void onCommand1Click();

    // Field texts as the number rules see them (UTF-8).
    std::string fieldText(const char* name) const;
    void setFieldText(const char* name, const std::string& text);
    double readField(const char* name) const;
    // Runs one event's computation; a floating-point fault ends it with a short beep.
    static void runHandler(const std::function<void()>& body);

    ui::Layout layout_;
    web::WebPanel* webPanel_ = nullptr;
    ui::SingleWindow<DrumCoreWindow> drumCore_;
    ui::SingleWindow<ConductorWindow> conductor_;
};

// The layout table of Form1 built into window; the returned layout names every control.
ui::Layout buildMainLayout(QWidget* window);
