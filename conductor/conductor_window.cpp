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

ConductorWindow::ConductorWindow(QWidget* parent) : ConductorWindow(ownMaterial_, parent) {}

ConductorWindow::ConductorWindow(conductor::CurrentMaterial& kept, QWidget* parent)
    : CalculatorWindow(conductor::kForm, parent), material_(kept),
      c_(conductor::bindControls(layout()))
{
    connectHandlers();

    // The frequency window, from every field's and frame's context menu and by its shortcut.
    auto* toFrequency = new QAction(QString::fromUtf8("频率特性…"), this);
    toFrequency->setObjectName(QStringLiteral("openFrequencyWindow"));
    toFrequency->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    connect(toFrequency, &QAction::triggered, this, [this] { openFrequencyWindow(); });
    ui::addWindowMenuEntry(this, toFrequency);
    ui::giveFramesMenus(this);

    // The window opens with the focus in the largest-diameter field.
    c_.skin.largestDiameter->setFocus(Qt::OtherFocusReason);
}

void ConductorWindow::connectHandlers()
{
    // A choice in the list and every change of the combo's text; a choice that also changes
    // the text computes the wire twice, with the same result.
    connect(c_.wire.material, &QComboBox::editTextChanged, this,
            &ConductorWindow::onMaterialChanged);
    connect(c_.wire.material, &QComboBox::activated, this, &ConductorWindow::onMaterialChanged);
    connect(c_.wire.diameter, &ui::Field::enterPressed, this,
            &ConductorWindow::onWireDiameterEnter);
    connect(c_.wire.length, &ui::Field::enterPressed, this, &ConductorWindow::onWireLengthEnter);
    connect(c_.wire.gauge, &ui::Field::enterPressed, this, &ConductorWindow::onGaugeEnter);
    connect(c_.wire.current, &ui::Field::enterPressed, this, &ConductorWindow::onCurrentEnter);
    connect(c_.wire.currentDensity, &ui::Field::enterPressed, this,
            &ConductorWindow::onCurrentDensityEnter);
    // However a conversion is chosen (a screen reader's action too), and on a click.
    ui::onChosen(c_.toLitz, [this] { showLitzFrame(); });
    ui::onChosen(c_.toFoil, [this] { showFoilFrame(); });

    connect(c_.skin.frequency, &ui::Field::enterPressed, this, &ConductorWindow::onFrequencyEnter);
    connect(c_.skin.depth, &QLineEdit::textChanged, this, &ConductorWindow::onSkinDepthChanged);
    connect(c_.skin.depth, &ui::Field::enterPressed, this, &ConductorWindow::onSkinDepthEnter);
    connect(c_.wire.acRatio, &QLineEdit::textChanged, this, &ConductorWindow::onAcRatioChanged);

    connect(c_.litz.strandDiameter, &QLineEdit::textChanged, this,
            &ConductorWindow::onStrandDiameterChanged);
    connect(c_.litz.strandDiameter, &ui::Field::enterPressed, this,
            &ConductorWindow::onStrandDiameterEnter);
    connect(c_.litz.length, &ui::Field::enterPressed, this, &ConductorWindow::onLitzLengthEnter);
    connect(c_.litz.strandCount, &ui::Field::enterPressed, this,
            &ConductorWindow::onStrandCountEnter);

    connect(c_.foil.thickness, &ui::Field::enterPressed, this,
            &ConductorWindow::onFoilThicknessEnter);
    connect(c_.foil.width, &ui::Field::enterPressed, this, &ConductorWindow::onFoilWidthEnter);
    connect(c_.foil.length, &ui::Field::enterPressed, this, &ConductorWindow::onFoilLengthEnter);
}

void ConductorWindow::loadControls()
{
    // 1-2. The materials in table order; selecting the first computes the wire (empty
    // diameter), so copper is the current material again at every load.
    {
        const QSignalBlocker quiet(c_.wire.material);
        c_.wire.material->clear();
        for (const conductor::WireMaterial& m : conductor::WireMaterials)
            c_.wire.material->addItem(QString::fromUtf8(m.comboText));
        c_.wire.material->setCurrentIndex(0);
    }
    computeWire();
}

frequency::FrequencyWindow* ConductorWindow::openFrequencyWindow()
{
    if (!frequencyWindow_) {
        // The values as they stand: the wire, its material (the one the window computes in),
        // the working frequency, and the litz bundle and foil where their frames hold them.
        frequency::StartValues start;
        start.diameter = c_.wire.diameter->text();
        for (std::size_t i = 0; i < conductor::WireMaterials.size(); ++i)
            if (conductor::WireMaterials[i].resistivity == material_.resistivity
                && conductor::WireMaterials[i].density == material_.density)
                start.material = i;
        start.length = c_.wire.length->text();
        start.frequencyKHz = c_.skin.frequency->text();
        start.strandDiameter = c_.litz.strandDiameter->text();
        start.strands = c_.litz.strandCount->text();
        start.foilThickness = c_.foil.thickness->text();
        frequencyWindow_ = new frequency::FrequencyWindow(start, this);
        frequencyWindow_->setAttribute(Qt::WA_DeleteOnClose);
    }
    ui::bringBack(frequencyWindow_.data());
    return frequencyWindow_.data();
}
