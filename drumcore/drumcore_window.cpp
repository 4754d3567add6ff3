// SPDX-License-Identifier: GPL-3.0-or-later
#include "drumcore/drumcore_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "ui/field.h"
#include "ui/option_group.h"
#include "ui/tool_window.h"
#include "web/site.h"
#include "web/site_link.h"
#include "web/web_panel.h"

DrumCoreWindow::DrumCoreWindow(QWidget* parent) : QWidget(parent)
{
    ui::setupToolWindow(this, "Form2", QString::fromUtf8("工字电感"), drumcore::kClientWidth,
                        drumcore::kClientHeight);
    layout_ = drumcore::buildLayout(this);
    c_ = drumcore::controls(layout_);

    for (int index : drumcore::kText1Indices)
        connect(c_.fieldGroup[index], &ui::Field::enterPressed, this,
                [this, index] { onFieldEnter(index); });

    // The site link: its caption, colours and size, and a click that opens the home page.
    web::setupSiteLinkLabel(c_.siteLink);

    c_.coreView->setChecked(true);
    // The Tab key lands on the chosen view ("CORE" at the start), not on "INDUCTANCE".
    ui::tabStopOnChosenOption({c_.coreView, c_.inductorView});
    drumcore::setTabOrder(layout_);

    connect(c_.coreType, &QComboBox::currentTextChanged, this, [this] { onCoreTypeChanged(); });
    // toggled(true) covers a click, the Space key and the arrow keys inside the group.
    connect(c_.coreView, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showCoreFigure();
    });
    connect(c_.inductorView, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showInductorFigure();
    });
    connect(c_.computeTurns, &QPushButton::clicked, this, [this] { computeTurns(); });
    connect(c_.computePermeability, &QPushButton::clicked, this,
            [this] { computePermeability(); });

    c_.coreType->setFocus(Qt::OtherFocusReason);
}

void DrumCoreWindow::load()
{
    centreOnScreen();
    // The first item added becomes the current one; its text change runs the core-type
    // handler, which sets the figure and the label over field 4.
    c_.coreType->addItem(QStringLiteral("DR CORE"));
    c_.coreType->addItem(QStringLiteral("R CORE"));
    c_.coreType->setCurrentIndex(0);
    c_.panel->navigate(web::ProductFinderAddress());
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
    return drumcore::CoreTypeOf(c_.coreType->currentText().toStdString());
}

void DrumCoreWindow::showFigure(const char* name)
{
    QPixmap picture;
    const QString path = ui::programFolder() + QLatin1Char('/') + QLatin1String(name)
                         + QStringLiteral(".JPG");
    if (picture.load(path))
        c_.figure->setPixmap(picture);
    else
        c_.figure->clear();
}
