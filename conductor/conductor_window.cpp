// SPDX-License-Identifier: GPL-3.0-or-later
#include "conductor/conductor_window.h"

#include <QSignalBlocker>
#include <QString>

#include "conductor/conductor_layout.h"
#include "conductor/wire_materials.h"
#include "ui/option_group.h"
#include "ui/tool_window.h"
#include "web/site.h"
#include "web/web_panel.h"

ConductorWindow::ConductorWindow(QWidget* parent) : QWidget(parent)
{
    ui::setupToolWindow(this, "Form3", QString::fromUtf8("高频导线趋肤效应"), 5640, 6945);
    layout_ = conductor::buildConductorLayout(this);

    Frame2 = layout_.get<QGroupBox>("Frame2");
    Frame3 = layout_.get<QGroupBox>("Frame3");
    Option1 = layout_.get<QRadioButton>("Option1");
    Option2 = layout_.get<QRadioButton>("Option2");
    WebBrowser1 = layout_.get<web::WebPanel>("WebBrowser1");

    TxtWireD = layout_.get<ui::Field>("TxtWireD");
    TxtWireS = layout_.get<ui::Field>("TxtWireS");
    CmbWire = layout_.get<QComboBox>("CmbWire");
    TxtWireOM = layout_.get<ui::Field>("TxtWireOM");
    TxtWireLeng = layout_.get<ui::Field>("TxtWireLeng");
    TxtWireWeig = layout_.get<ui::Field>("TxtWireWeig");
    TxtWireDCR = layout_.get<ui::Field>("TxtWireDCR");
    TxtAwg = layout_.get<ui::Field>("TxtAwg");
    TxtI = layout_.get<ui::Field>("TxtI");
    TxtJ = layout_.get<ui::Field>("TxtJ");
    TxtRac = layout_.get<ui::Field>("TxtRac");
    TxtR = layout_.get<ui::Field>("TxtR");

    TxtF = layout_.get<ui::Field>("TxtF");
    TxtHfT = layout_.get<ui::Field>("TxtHfT");
    TxtHftMax = layout_.get<ui::Field>("TxtHftMax");

    TxtLitzD = layout_.get<ui::Field>("TxtLitzD");
    TxtLitzP = layout_.get<ui::Field>("TxtLitzP");
    TxtLitzS = layout_.get<ui::Field>("TxtLitzS");
    TxtLitzLeng = layout_.get<ui::Field>("TxtLitzLeng");
    TxtLitzWeig = layout_.get<ui::Field>("TxtLitzWeig");
    TxtLitzDCR = layout_.get<ui::Field>("TxtLitzDCR");

    TxtFoilTh = layout_.get<ui::Field>("TxtFoilTh");
    TxtFoilWd = layout_.get<ui::Field>("TxtFoilWd");
    TxtFoilS = layout_.get<ui::Field>("TxtFoilS");
    TxtFoilLeng = layout_.get<ui::Field>("TxtFoilLeng");
    TxtFoilWeig = layout_.get<ui::Field>("TxtFoilWeig");
    TxtFoilDCR = layout_.get<ui::Field>("TxtFoilDCR");

    connectHandlers();

    // The window opens with the focus in the largest-diameter field.
    TxtHftMax->setFocus(Qt::OtherFocusReason);
}

ConductorWindow::~ConductorWindow()
{
    // The controls outlive this part of the window: QWidget's destructor hides them, and the
    // combo's line edit losing the focus can still report a choice (its text matched a list
    // entry). No handler may run on a window that is half gone.
    for (QObject* control : findChildren<QObject*>())
        QObject::disconnect(control, nullptr, this, nullptr);
}

void ConductorWindow::connectHandlers()
{
    // A choice in the list and every change of the combo's text; a choice that also changes
    // the text runs wire1 twice, with the same result.
    connect(CmbWire, &QComboBox::editTextChanged, this, &ConductorWindow::onCmbWireChange);
    connect(CmbWire, &QComboBox::activated, this, &ConductorWindow::onCmbWireChange);
    connect(TxtWireD, &ui::Field::enterPressed, this, &ConductorWindow::onTxtWireDEnter);
    connect(TxtWireLeng, &ui::Field::enterPressed, this, &ConductorWindow::onTxtWireLengEnter);
    connect(TxtAwg, &ui::Field::enterPressed, this, &ConductorWindow::onTxtAwgEnter);
    connect(TxtI, &ui::Field::enterPressed, this, &ConductorWindow::onTxtIEnter);
    connect(TxtJ, &ui::Field::enterPressed, this, &ConductorWindow::onTxtJEnter);
    // However a conversion is chosen (a screen reader's action too), and on a click.
    ui::onChosen(Option1, [this] { onOption1Click(); });
    ui::onChosen(Option2, [this] { onOption2Click(); });

    connect(TxtF, &ui::Field::enterPressed, this, &ConductorWindow::onTxtFEnter);
    connect(TxtHfT, &QLineEdit::textChanged, this, &ConductorWindow::onTxtHfTChanged);
    connect(TxtHfT, &ui::Field::enterPressed, this, &ConductorWindow::onTxtHfTEnter);
    connect(TxtRac, &QLineEdit::textChanged, this, &ConductorWindow::onTxtRacChanged);

    connect(TxtLitzD, &QLineEdit::textChanged, this, &ConductorWindow::onTxtLitzDChanged);
    connect(TxtLitzD, &ui::Field::enterPressed, this, &ConductorWindow::onTxtLitzDEnter);
    connect(TxtLitzLeng, &ui::Field::enterPressed, this, &ConductorWindow::onTxtLitzLengEnter);
    connect(TxtLitzP, &ui::Field::enterPressed, this, &ConductorWindow::onTxtLitzPEnter);

    connect(TxtFoilTh, &ui::Field::enterPressed, this, &ConductorWindow::onTxtFoilThEnter);
    connect(TxtFoilWd, &ui::Field::enterPressed, this, &ConductorWindow::onTxtFoilWdEnter);
    connect(TxtFoilLeng, &ui::Field::enterPressed, this, &ConductorWindow::onTxtFoilLengEnter);

}

void ConductorWindow::load()
{
    // 1-2. The materials in table order; selecting the first runs wire1 (empty diameter), so
    // copper is the current material again at every load.
    {
        const QSignalBlocker quiet(CmbWire);
        CmbWire->clear();
        for (const conductor::WireMaterial& m : conductor::WireMaterials)
            CmbWire->addItem(QString::fromUtf8(m.comboText));
        CmbWire->setCurrentIndex(0);
    }
    wire1();
    // 3. The web panel.
    WebBrowser1->navigate(web::ProductFinderAddress());
}
