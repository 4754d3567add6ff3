// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The conductor window: wire, gauge, skin depth, AC resistance, litz and foil equivalents.
//
// Each handler is one control event, its body the steps of that event. The handlers of the
// single-wire frame live in wire_handlers.cpp, the skin depth in skin_handlers.cpp, the
// litz frame in litz_handlers.cpp, the foil frame in foil_handlers.cpp; the controls are in
// conductor_layout.cpp.

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QWidget>

#include <string>

#include "ui/field.h"
#include "ui/layout_table.h"

namespace web {
class WebPanel;
}

class ConductorWindow : public QWidget {
    Q_OBJECT
public:
    explicit ConductorWindow(QWidget* parent = nullptr);
    ~ConductorWindow() override;
    // The window's load: material list (selects copper), web panel.
    void load();
    // Recomputes the single wire from its diameter, material and length.
    void wire1();

private:
    void connectHandlers();

    // Single wire. wire1Steps throws numeric::Fault; the event handlers end quietly at one.
    void wire1Steps();
    void onCmbWireChange();
    void onTxtWireDEnter();
    void onTxtWireLengEnter();
    void onTxtAwgEnter();
    void onTxtIEnter();
    void onTxtJEnter();
    void onOption1Click();
    void onOption2Click();

    // Skin depth and AC resistance.
    void onTxtFEnter();
    void onTxtHfTChanged();
    void onTxtHfTEnter();
    void onTxtRacChanged();
    // Writes the ratio into TxtRac; TxtR follows even when the ratio text stays the same.
    void writeAcRatio(const std::string& ratio);

    // Litz wire.
    void litzConversion();
    void onTxtLitzDChanged();
    void onTxtLitzDEnter();
    void onTxtLitzLengEnter();
    void onTxtLitzPEnter();

    // Copper foil.
    void onTxtFoilThEnter();
    void onTxtFoilWdEnter();
    void onTxtFoilLengEnter();
    void writeFoilWeightAndResistance();

    ui::Layout layout_;

    QGroupBox* Frame2;
    QGroupBox* Frame3;
    QRadioButton* Option1;
    QRadioButton* Option2;
    web::WebPanel* WebBrowser1;

    ui::Field* TxtWireD;
    ui::Field* TxtWireS;
    QComboBox* CmbWire;
    ui::Field* TxtWireOM;
    ui::Field* TxtWireLeng;
    ui::Field* TxtWireWeig;
    ui::Field* TxtWireDCR;
    ui::Field* TxtAwg;
    ui::Field* TxtI;
    ui::Field* TxtJ;
    ui::Field* TxtRac;
    ui::Field* TxtR;

    ui::Field* TxtF;
    ui::Field* TxtHfT;
    ui::Field* TxtHftMax;

    ui::Field* TxtLitzD;
    ui::Field* TxtLitzP;
    ui::Field* TxtLitzS;
    ui::Field* TxtLitzLeng;
    ui::Field* TxtLitzWeig;
    ui::Field* TxtLitzDCR;

    ui::Field* TxtFoilTh;
    ui::Field* TxtFoilWd;
    ui::Field* TxtFoilS;
    ui::Field* TxtFoilLeng;
    ui::Field* TxtFoilWeig;
    ui::Field* TxtFoilDCR;
};
