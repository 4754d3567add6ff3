// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drum-core / rod-core inductor window Form2: AL value, turns, largest wire, DC
// resistance and copper weight of an inductor, and the permeability a wanted inductance
// needs. Every value lives in the text of its field; the handlers read the fields, compute
// with drumcore/drumcore_formulas.h and write the results back.

#include <QPointer>

#include "drumcore/drumcore_formulas.h"
#include "drumcore/drumcore_layout.h"
#include "web/calculator_window.h"

class DrumCoreWindow : public CalculatorWindow {
    Q_OBJECT
public:
    // mainWindow: the window that opened this one, which its closing question goes back to.
    explicit DrumCoreWindow(QWidget* mainWindow = nullptr);

protected:
    // The window's own load: placement, core types.
    void loadControls() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Event handlers (drumcore_handlers.cpp).
    void onCoreTypeChanged();      // change and click of the core type
    void showCoreFigure();         // "CORE" chosen
    void showInductorFigure();     // "INDUCTANCE" chosen
    void computeTurns();           // "算AL和匝数"
    void computePermeability();    // "算U值"
    void onFieldEnter(int index);  // Enter in a member of the field group
    // Tells a screen reader the result a handler wrote into a field.
    void announceResult(const ui::Field* result);
    void askClosingQuestion();  // the user closes the window

    // Result steps shared by the button "算AL和匝数" and the Enter key.
    void writeTurns();
    void writeLargestWire(drumcore::CoreType type);
    void writeDcResistance(drumcore::CoreType type);
    void writeCopperWeight(drumcore::CoreType type);

    drumcore::CoreType coreType() const;
    // Loads a figure from the program's folder; a missing or unreadable file leaves the
    // figure empty.
    void showFigure(const char* name);
    void centreOnScreen();

    const drumcore::Controls c_;
    const QPointer<QWidget> mainWindow_;
};
