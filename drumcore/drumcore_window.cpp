// SPDX-License-Identifier: GPL-3.0-or-later
#include "drumcore/drumcore_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "ui/accessibility.h"
#include "ui/field.h"
#include "ui/option_group.h"
#include "ui/picture.h"
#include "ui/tool_window.h"
#include "web/site.h"
#include "web/site_link.h"
#include "web/web_panel.h"

DrumCoreWindow::DrumCoreWindow(QWidget* parent) : QWidget(parent)
{
    ui::setupToolWindow(this, "Form2", QString::fromUtf8("工字电感"), drumcore::kClientWidth,
                        drumcore::kClientHeight);
    layout_ = drumcore::buildLayout(this);
    const drumcore::Controls controls = drumcore::controls(layout_);
    core_ = controls.core;
    inductor_ = controls.inductor;
    results_ = controls.results;
    turnsButton_ = controls.turnsButton;
    permeabilityButton_ = controls.permeabilityButton;
    fieldGroup_ = controls.fieldGroup;
    siteLink_ = controls.siteLink;
    webPanel_ = controls.panel;

    for (int index : drumcore::kText1Indices)
        connect(fieldGroup_[index], &ui::Field::enterPressed, this,
                [this, index] { onFieldEnter(index); });

    // The site link: its caption, colours and size, and a click that opens the home page.
    web::setupSiteLinkLabel(siteLink_);

    core_.coreView->setChecked(true);
    // The Tab key lands on the chosen view ("CORE" at the start), not on "INDUCTANCE".
    ui::tabStopOnChosenOption({core_.coreView, core_.inductorView});
    drumcore::setTabOrder(layout_);
    // The site link comes after the window's own keyboard order, before the web panel.
    ui::keyboardLink(siteLink_, siteLink_->text(), turnsButton_);

    connect(core_.type, &QComboBox::currentTextChanged, this, [this] { onCoreTypeChanged(); });
    // toggled(true) covers a click, the Space key and the arrow keys inside the group.
    connect(core_.coreView, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showCoreFigure();
    });
    connect(core_.inductorView, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showInductorFigure();
    });
    connect(turnsButton_, &QPushButton::clicked, this, [this] { computeTurns(); });
    connect(permeabilityButton_, &QPushButton::clicked, this, [this] { computePermeability(); });

    core_.type->setFocus(Qt::OtherFocusReason);
}

void DrumCoreWindow::load()
{
    centreOnScreen();
    // The first item added becomes the current one; its text change runs the core-type
    // handler, which sets the figure and the label over field 4.
    core_.type->addItem(QStringLiteral("DR CORE"));
    core_.type->addItem(QStringLiteral("R CORE"));
    core_.type->setCurrentIndex(0);
    webPanel_->navigate(web::ProductFinderAddress());
}

void DrumCoreWindow::centreOnScreen()
{
    // Left and top of the window frame such that the client area would be centred:
    // the frame and title bar push the window slightly right of and below the centre.
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const int left = ui::px((area.width() * ui::kTwipsPerPixel - drumcore::kClientWidth) / 2);
    const int top = ui::px((area.height() * ui::kTwipsPerPixel - drumcore::kClientHeight) / 2);
    move(area.x() + left, area.y() + top);
}

void DrumCoreWindow::closeEvent(QCloseEvent* event)
{
    // The question never cancels the closing. (A second close while it is open does not
    // reach here: QWidget::close ignores a close of a widget that is already closing.)
    askClosingQuestion();
    event->accept();
}

drumcore::CoreType DrumCoreWindow::coreType() const
{
    return drumcore::CoreTypeOf(core_.type->currentText().toStdString());
}

void DrumCoreWindow::showFigure(const char* name)
{
    const QPixmap picture =
        ui::readPicture(core_.figure, QLatin1String(name) + QStringLiteral(".JPG"));
    if (!picture.isNull())
        core_.figure->setPixmap(picture);
    else
        core_.figure->clear();
}
