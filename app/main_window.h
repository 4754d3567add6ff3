#pragma once
// The main window: calculator selector, leakage-inductance estimator, air-gap calculator.

#include <QWidget>

#include "conductor/conductor_window.h"
#include "drumcore/drumcore_window.h"
#include "ui/tool_window.h"

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    // The window's load: starts the web panel.
    void load();

    DrumCoreWindow* showDrumCoreWindow() { return drumCore_.show(); }
    ConductorWindow* showConductorWindow() { return conductor_.show(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ui::SingleWindow<DrumCoreWindow> drumCore_;
    ui::SingleWindow<ConductorWindow> conductor_;
};
