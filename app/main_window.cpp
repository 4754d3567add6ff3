// SPDX-License-Identifier: GPL-3.0-or-later
// Form1 itself: creation, load, the calculator selector and the program's end.

#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>

#include "numeric/numtext.h"
#include "ui/accessibility.h"
#include "ui/option_group.h"
#include "ui/picture.h"
#include "web/site.h"
#include "web/site_link.h"
#include "web/web_panel.h"

MainWindow::MainWindow(QWidget* parent) : QWidget(parent)
{
    ui::setupToolWindow(this, "Form1", QString::fromUtf8("变压器漏感估算"), 5145, 9000);
    layout_ = buildMainLayout(this);
    const MainControls controls = mainControls(layout_);
    banner_ = controls.banner;
    calculator_ = controls.calculator;
    leakage_ = controls.leakage;
    airGap_ = controls.airGap;
    webPanel_ = controls.panel;

    // The logo: read from the program's folder; without the file the picture stays empty.
    const QPixmap picture = ui::readPicture(controls.logo, QStringLiteral("logo.jpg"));
    if (!picture.isNull())
        controls.logo->setPixmap(picture);
    web::openHomePageOnClick(controls.logo);
    // After the window's own keyboard order, before the web panel.
    ui::keyboardLink(controls.logo, QString::fromUtf8("网站主页"), airGap_.gap);

    for (int i = 0; i < int(calculator_.size()); ++i) {
        // However the option is chosen (a screen reader's action too), and also when the one
        // already chosen is clicked: that brings its window back, which may have been closed.
        ui::onChosen(calculator_[i], [this, i] { onCalculatorChosen(i); });
    }
    connectLeakageEstimator();
    connectAirGapCalculator();
    ui::tabStopOnChosenOption({leakage_.ordinaryWinding, leakage_.sandwichWinding});
    ui::tabStopOnChosenOption({calculator_.begin(), calculator_.end()});

    leakage_.primaryTurns->setFocus(Qt::OtherFocusReason);
}

MainWindow::~MainWindow()
{
    // The controls outlive this part of the window while it is taken down: none of their
    // signals may reach a handler any more.
    for (QObject* control : findChildren<QObject*>())
        control->disconnect(this);
}

void MainWindow::load() { webPanel_->navigate(web::ProductFinderAddress()); }

void MainWindow::onCalculatorChosen(int)
{
    // Each option is tested in index order for being the chosen one; the group lets only one
    // be chosen, so exactly one action runs.
    if (calculator_[0]->isChecked()) {
        leakage_.frame->show();
        airGap_.frame->hide();
    }
    if (calculator_[1]->isChecked())
        showDrumCoreWindow();
    if (calculator_[2]->isChecked())
        showConductorWindow();
    if (calculator_[3]->isChecked()) {
        leakage_.frame->hide();
        airGap_.frame->show();
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program at once: the other windows go with it and
    // none of their closing behaviour runs. QCoreApplication::quit() would first send each
    // open window a close event (and one that refused would cancel the end); exit() only
    // leaves the event loop, and nothing handles events after it.
    event->accept();
    QCoreApplication::exit(0);
}

void MainWindow::runHandler(const std::function<void()>& body)
{
    if (!numeric::RunGuarded(body))
        QApplication::beep();
}
