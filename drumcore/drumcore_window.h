// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drum-core / rod-core inductor window Form2: AL value, turns, largest wire, DC
// resistance and copper weight of an inductor, and the permeability a wanted inductance
// needs. Every value lives in the text of its field; the handlers read the fields, compute
// with drumcore/drumcore_formulas.h and write the results back.

#include <QWidget>

#include <array>
#include <string>

#include "drumcore/drumcore_formulas.h"
#include "drumcore/drumcore_layout.h"

class QComboBox;
class QLabel;
class QRadioButton;
namespace ui { class Field; }
namespace web { class WebPanel; }

class DrumCoreWindow : public QWidget {
    Q_OBJECT
public:
    explicit DrumCoreWindow(QWidget* parent = nullptr);
    // The window's load: placement, core types, web panel.
    void load();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Event handlers (drumcore_handlers.cpp).
    void onCoreTypeChanged();      // change and click of CORETYPE
    void onOption1Click();         // "CORE"
    void onOption2Click();         // "INDUCTANCE"
    void onCommand1Click();        // "算AL和匝数"
    void onCommand3Click();        // "算U值"
    void onText1Enter(int index);  // Enter in a member of Text1
    void onUnload();               // the user closes the window
    // Tells a screen reader the result in field `result` of a handler that finished, or that
    // one did not.
    void announceOutcome(int result, bool finished);

    // Field access by index of the group Text1.
    ui::Field* text1(int index) const;
    double read(int index) const;
    void write(int index, const std::string& text);
    drumcore::CoreType coreType() const;
    // Loads a figure from the program's folder into fig; a missing or unreadable file
    // leaves fig empty.
    void showFigure(const char* name);
    void centreOnScreen();

    ui::Layout layout_;
    std::array<ui::Field*, drumcore::kText1Slots> text1_{};
    QComboBox* coreType_ = nullptr;
    QRadioButton* option1_ = nullptr;
    QRadioButton* option2_ = nullptr;
    QLabel* lengthLabel_ = nullptr;  // Label3(6), over field 4
    QLabel* fig_ = nullptr;
    QLabel* label1_ = nullptr;
    web::WebPanel* webBrowser1_ = nullptr;
    int focusTarget_ = -1;  // the result an Enter writes and moves the focus to next
};
