// SPDX-License-Identifier: GPL-3.0-or-later
// The drum-core window's closing question.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include "ui/tool_window.h"
#include "web/site.h"

namespace web {

static QWidget* mainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Form1"))
            return w;
    return nullptr;
}

void askClosingQuestion(QWidget* closingWindow)
{
    // Yes and No, Yes the default, no icon, modal to the whole application.
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8("Ostrell让天下没有难做的工程！"),
                    QString::fromUtf8("让我们一起努力，Ostrell助你工作越轻松，万分感谢您的提议！"),
                    QMessageBox::Yes | QMessageBox::No, closingWindow);
    box.setDefaultButton(QMessageBox::Yes);
    box.setWindowModality(Qt::ApplicationModal);
    if (ui::ownTitleBars())
        ui::giveOwnTitleBar(&box, false);
    // On Wayland the main window's activation is asked for while the question still has the
    // input that answered it (否, Esc): afterwards the compositor would grant it to no one.
    QObject::connect(&box, &QMessageBox::buttonClicked, &box, [&box](QAbstractButton* button) {
        if (box.buttonRole(button) != QMessageBox::YesRole)
            ui::activateFromCurrentInput(mainWindow());
    });
    if (box.exec() == QMessageBox::Yes) {
        openAddress(UsageStatsAddress());
        return;
    }
    // No (also Esc or the box's close button): back to the main window.
    if (QWidget* main = mainWindow()) {
        main->show();
        main->raise();
        main->activateWindow();
    }
    if (closingWindow)
        closingWindow->hide();
}

}  // namespace web
