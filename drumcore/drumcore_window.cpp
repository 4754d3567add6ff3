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

DrumCoreWindow::DrumCoreWindow(QWidget* mainWindow)
    : CalculatorWindow(drumcore::kForm, nullptr), c_(drumcore::bindControls(layout())),
      mainWindow_(mainWindow)
{
    for (int index : drumcore::kText1Indices)
        connect(c_.fieldGroup[index], &ui::Field::enterPressed, this,
                [this, index] { onFieldEnter(index); });

    // The site link: its caption, colours and size, and a click that opens the home page.
    web::setupSiteLinkLabel(c_.siteLink);

    c_.core.coreView->setChecked(true);
    // The Tab key lands on the chosen view ("CORE" at the start), not on "INDUCTANCE".
    ui::tabStopOnChosenOption({c_.core.coreView, c_.core.inductorView});
    // The site link comes after the window's own keyboard order, before the web panel.
    ui::keyboardLink(c_.siteLink, c_.siteLink->text(), c_.turnsButton);

    connect(c_.core.type, &QComboBox::currentTextChanged, this, [this] { onCoreTypeChanged(); });
    // toggled(true) covers a click, the Space key and the arrow keys inside the group.
    connect(c_.core.coreView, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showCoreFigure();
    });
    connect(c_.core.inductorView, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showInductorFigure();
    });
    connect(c_.turnsButton, &QPushButton::clicked, this, [this] { computeTurns(); });
    connect(c_.permeabilityButton, &QPushButton::clicked, this, [this] { computePermeability(); });

    c_.core.type->setFocus(Qt::OtherFocusReason);
}

void DrumCoreWindow::loadControls()
{
    centreOnScreen();
    // The first item added becomes the current one; its text change runs the core-type
    // handler, which sets the figure and the label over field 4.
    c_.core.type->addItem(QStringLiteral("DR CORE"));
    c_.core.type->addItem(QStringLiteral("R CORE"));
    c_.core.type->setCurrentIndex(0);
}

void DrumCoreWindow::centreOnScreen()
{
    // Left and top of the window frame such that the client area would be centred:
    // the frame and title bar push the window slightly right of and below the centre.
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const int left = ui::px((area.width() * ui::kTwipsPerPixel - form().clientWidth) / 2);
    const int top = ui::px((area.height() * ui::kTwipsPerPixel - form().clientHeight) / 2);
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
    return drumcore::CoreTypeOf(c_.core.type->currentText().toStdString());
}

void DrumCoreWindow::showFigure(const char* name)
{
    const QPixmap picture =
        ui::readPicture(c_.core.figure, QLatin1String(name) + QStringLiteral(".JPG"));
    if (!picture.isNull())
        c_.core.figure->setPixmap(picture);
    else
        c_.core.figure->clear();
}
