// SPDX-License-Identifier: GPL-3.0-or-later
// Form1 itself: creation, the calculator selector and the program's end.

#include "app/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>

#include "conductor/conductor_window.h"
#include "drumcore/drumcore_window.h"
#include "ui/accessibility.h"
#include "ui/option_group.h"
#include "ui/picture.h"
#include "web/site_link.h"

static_assert(std::tuple_size_v<decltype(app::Controls::calculator)> == kCalculatorCount,
              "one option of the selector a calculator");

MainWindow::MainWindow(QWidget* parent)
    : CalculatorWindow(app::kForm, parent), c_(app::bindControls(layout()))
{
    // The logo: read from the program's folder; without the file the picture stays empty.
    const QPixmap picture = ui::readPicture(c_.logo, QStringLiteral("logo.jpg"));
    if (!picture.isNull())
        c_.logo->setPixmap(picture);
    web::openHomePageOnClick(c_.logo);
    // After the window's own keyboard order, before the web panel.
    ui::keyboardLink(c_.logo, QString::fromUtf8("网站主页"), c_.airGap.gap);

    for (QRadioButton* option : c_.calculator) {
        // However the option is chosen (a screen reader's action too), and also when the one
        // already chosen is clicked: that brings its window back, which may have been closed.
        ui::onChosen(option, [this] { onCalculatorChosen(); });
    }
    connectLeakageEstimator();
    connectAirGapCalculator();
    ui::tabStopOnChosenOption({c_.leakage.ordinaryWinding, c_.leakage.sandwichWinding});
    ui::tabStopOnChosenOption({c_.calculator.begin(), c_.calculator.end()});

    c_.leakage.primaryTurns->setFocus(Qt::OtherFocusReason);
}

void MainWindow::onCalculatorChosen()
{
    // Each option is tested in index order for being the chosen one; the group lets only one
    // be chosen, so exactly one action runs.
    for (std::size_t option = 0; option < kCalculatorCount; ++option) {
        if (!c_.calculator[option]->isChecked())
            continue;
        if (kCalculators[option].window) {
            showWindow(option);
            continue;
        }
        // The option's frame shows, the others hide, in the table's order.
        for (const Calculator& other : kCalculators) {
            if (!other.frame)
                continue;
            QWidget* frame = layout().widget(QString::fromUtf8(other.frame));
            frame->setVisible(&other == &kCalculators[option]);
        }
    }
}

CalculatorWindow* MainWindow::showWindow(std::size_t option)
{
    return windows_[option].showMade(
        [this, option] { return kCalculators[option].make(this, kept_); });
}

CalculatorWindow* MainWindow::showWindow(const CalculatorWindow::Form& form)
{
    for (std::size_t option = 0; option < kCalculatorCount; ++option)
        if (kCalculators[option].window == &form)
            return showWindow(option);
    return nullptr;
}

DrumCoreWindow* MainWindow::showDrumCoreWindow()
{
    return static_cast<DrumCoreWindow*>(showWindow(drumcore::kForm));
}

ConductorWindow* MainWindow::showConductorWindow()
{
    return static_cast<ConductorWindow*>(showWindow(conductor::kForm));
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
