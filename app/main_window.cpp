// SPDX-License-Identifier: GPL-3.0-or-later
// Form1 itself: creation, load, the calculator selector and the program's end.

#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>

#include <utility>

#include "numeric/numtext.h"
#include "ui/option_group.h"
#include "ui/picture.h"
#include "web/site.h"
#include "web/site_link.h"
#include "web/web_panel.h"

MainWindow::MainWindow(QWidget* parent) : QWidget(parent)
{
    ui::setupToolWindow(this, "Form1", QString::fromUtf8("变压器漏感估算"), 5145, 9000);
    layout_ = buildMainLayout(this);

    webPanel_ = new web::WebPanel(this);
    webPanel_->setGeometry(ui::twipsRect(0, 6960, 4935, 2055));
    layout_.add(webPanel_->objectName(), webPanel_);

    // The logo: read from the program's folder; without the file the picture stays empty.
    auto* logo = layout_.get<QLabel>(QStringLiteral("Image1"));
    const QPixmap picture = ui::readPicture(logo, QStringLiteral("logo.jpg"));
    if (!picture.isNull())
        logo->setPixmap(picture);
    web::openHomePageOnClick(logo);

    for (int i = 0; i < 4; ++i) {
        auto* option = layout_.get<QRadioButton>(ui::groupName("Option2", i));
        // However the option is chosen (a screen reader's action too), and also when the one
        // already chosen is clicked: that brings its window back, which may have been closed.
        ui::onChosen(option, [this, i] { onOption2Click(i); });
    }
    connectLeakageEstimator();
    connectAirGapCalculator();
    for (const auto& [group, count] : {std::pair{"Option1", 2}, std::pair{"Option2", 4}}) {
        QList<QRadioButton*> options;
        for (int i = 0; i < count; ++i)
            options.append(layout_.get<QRadioButton>(ui::groupName(group, i)));
        ui::tabStopOnChosenOption(options);
    }

    layout_.widget(QStringLiteral("N1"))->setFocus(Qt::OtherFocusReason);
}

MainWindow::~MainWindow()
{
    // The controls outlive this part of the window while it is taken down: none of their
    // signals may reach a handler any more.
    for (QObject* control : findChildren<QObject*>())
        control->disconnect(this);
}

void MainWindow::load()
{
    webPanel_->navigate(web::ProductFinderAddress());
}

void MainWindow::onOption2Click(int)
{
    // Each option is tested in index order for being the chosen one; the group lets only one
    // be chosen, so exactly one action runs.
    auto chosen = [this](int i) {
        return layout_.get<QRadioButton>(ui::groupName("Option2", i))->isChecked();
    };
    QWidget* leakageFrame = layout_.widget(QStringLiteral("Frame1"));
    QWidget* gapFrame = layout_.widget(QStringLiteral("Frame3"));
    if (chosen(0)) {
        leakageFrame->show();
        gapFrame->hide();
    }
    if (chosen(1))
        showDrumCoreWindow();
    if (chosen(2))
        showConductorWindow();
    if (chosen(3)) {
        leakageFrame->hide();
        gapFrame->show();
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

std::string MainWindow::fieldText(const char* name) const
{
    return layout_.get<QLineEdit>(QString::fromUtf8(name))->text().toStdString();
}

void MainWindow::setFieldText(const char* name, const std::string& text)
{
    // setText raises the field's change (and its handler, at once) only when the text differs.
    layout_.get<QLineEdit>(QString::fromUtf8(name))->setText(QString::fromStdString(text));
}

double MainWindow::readField(const char* name) const
{
    return numeric::ParseNumber(fieldText(name));
}

void MainWindow::runHandler(const std::function<void()>& body)
{
    if (!numeric::RunGuarded(body))
        QApplication::beep();
}
