// SPDX-License-Identifier: GPL-3.0-or-later
#include "conductor/conductor_window.h"

#include <QAction>
#include <QSignalBlocker>
#include <QString>

#include "conductor/conductor_layout.h"
#include "conductor/wire_materials.h"
#include "frequency/frequency_window.h"
#include "ui/option_group.h"
#include "ui/tool_window.h"
#include "ui/value_table.h"
#include "web/site.h"
#include "web/web_panel.h"

ConductorWindow::ConductorWindow(QWidget* parent) : ConductorWindow(ownMaterial_, parent) {}

ConductorWindow::ConductorWindow(conductor::CurrentMaterial& kept, QWidget* parent)
    : QWidget(parent), material_(kept)
{
    ui::setupToolWindow(this, "Form3", QString::fromUtf8("高频导线趋肤效应"), 5640, 6945);
    layout_ = conductor::buildConductorLayout(this);
    const conductor::Controls controls = conductor::conductorControls(layout_);
    wire_ = controls.wire;
    skin_ = controls.skin;
    litz_ = controls.litz;
    foil_ = controls.foil;
    toLitz_ = controls.toLitz;
    toFoil_ = controls.toFoil;
    webPanel_ = controls.panel;

    connectHandlers();

    // The frequency window, from every field's and frame's context menu and by its shortcut.
    auto* toFrequency = new QAction(QString::fromUtf8("频率特性…"), this);
    toFrequency->setObjectName(QStringLiteral("openFrequencyWindow"));
    toFrequency->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    connect(toFrequency, &QAction::triggered, this, [this] { openFrequencyWindow(); });
    ui::addWindowMenuEntry(this, toFrequency);
    ui::giveFramesMenus(this);

    // The window opens with the focus in the largest-diameter field.
    skin_.largestDiameter->setFocus(Qt::OtherFocusReason);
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
    // the text computes the wire twice, with the same result.
    connect(wire_.material, &QComboBox::editTextChanged, this, &ConductorWindow::onMaterialChanged);
    connect(wire_.material, &QComboBox::activated, this, &ConductorWindow::onMaterialChanged);
    connect(wire_.diameter, &ui::Field::enterPressed, this, &ConductorWindow::onWireDiameterEnter);
    connect(wire_.length, &ui::Field::enterPressed, this, &ConductorWindow::onWireLengthEnter);
    connect(wire_.gauge, &ui::Field::enterPressed, this, &ConductorWindow::onGaugeEnter);
    connect(wire_.current, &ui::Field::enterPressed, this, &ConductorWindow::onCurrentEnter);
    connect(wire_.currentDensity, &ui::Field::enterPressed, this,
            &ConductorWindow::onCurrentDensityEnter);
    // However a conversion is chosen (a screen reader's action too), and on a click.
    ui::onChosen(toLitz_, [this] { showLitzFrame(); });
    ui::onChosen(toFoil_, [this] { showFoilFrame(); });

    connect(skin_.frequency, &ui::Field::enterPressed, this, &ConductorWindow::onFrequencyEnter);
    connect(skin_.depth, &QLineEdit::textChanged, this, &ConductorWindow::onSkinDepthChanged);
    connect(skin_.depth, &ui::Field::enterPressed, this, &ConductorWindow::onSkinDepthEnter);
    connect(wire_.acRatio, &QLineEdit::textChanged, this, &ConductorWindow::onAcRatioChanged);

    connect(litz_.strandDiameter, &QLineEdit::textChanged, this,
            &ConductorWindow::onStrandDiameterChanged);
    connect(litz_.strandDiameter, &ui::Field::enterPressed, this,
            &ConductorWindow::onStrandDiameterEnter);
    connect(litz_.length, &ui::Field::enterPressed, this, &ConductorWindow::onLitzLengthEnter);
    connect(litz_.strandCount, &ui::Field::enterPressed, this,
            &ConductorWindow::onStrandCountEnter);

    connect(foil_.thickness, &ui::Field::enterPressed, this,
            &ConductorWindow::onFoilThicknessEnter);
    connect(foil_.width, &ui::Field::enterPressed, this, &ConductorWindow::onFoilWidthEnter);
    connect(foil_.length, &ui::Field::enterPressed, this, &ConductorWindow::onFoilLengthEnter);
}

void ConductorWindow::load()
{
    // 1-2. The materials in table order; selecting the first computes the wire (empty
    // diameter), so copper is the current material again at every load.
    {
        const QSignalBlocker quiet(wire_.material);
        wire_.material->clear();
        for (const conductor::WireMaterial& m : conductor::WireMaterials)
            wire_.material->addItem(QString::fromUtf8(m.comboText));
        wire_.material->setCurrentIndex(0);
    }
    computeWire();
    // 3. The web panel.
    webPanel_->navigate(web::ProductFinderAddress());
}

frequency::FrequencyWindow* ConductorWindow::openFrequencyWindow()
{
    if (!frequencyWindow_) {
        // The values as they stand: the wire, its material (the one the window computes in),
        // the working frequency, and the litz bundle and foil where their frames hold them.
        frequency::StartValues start;
        start.diameter = wire_.diameter->text();
        for (std::size_t i = 0; i < conductor::WireMaterials.size(); ++i)
            if (conductor::WireMaterials[i].resistivity == material_.resistivity
                && conductor::WireMaterials[i].density == material_.density)
                start.material = i;
        start.length = wire_.length->text();
        start.frequencyKHz = skin_.frequency->text();
        start.strandDiameter = litz_.strandDiameter->text();
        start.strands = litz_.strandCount->text();
        start.foilThickness = foil_.thickness->text();
        frequencyWindow_ = new frequency::FrequencyWindow(start, this);
        frequencyWindow_->setAttribute(Qt::WA_DeleteOnClose);
    }
    ui::bringBack(frequencyWindow_.data());
    return frequencyWindow_.data();
}
