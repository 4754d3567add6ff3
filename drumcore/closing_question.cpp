// SPDX-License-Identifier: GPL-3.0-or-later
#include "drumcore/closing_question.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include "ui/title_bar.h"
#include "ui/tool_window.h"
#include "web/site.h"

namespace drumcore {

namespace {

// Asks for the main window's activation when 否 is pressed. The focus then leaves the
// question while the button is still down, and a button that loses the focus lets go of its
// press: 否 keeps it, so that the release on 否 answers as a click does. A release beside
// 否 answers nothing and the question asks for the focus back.
class KeepPressedNo : public QObject {
public:
    KeepPressedNo(QAbstractButton* no, QWidget* mainWindow)
        : QObject(no), no_(no), mainWindow_(mainWindow)
    {
        no->installEventFilter(this);
    }
    void activateMainWindow()
    {
        // Only for the mouse: a key (space) that presses 否 clicks on its release, which
        // would go to the window that has the focus then.
        // The focus moves while the activation is waited for.
        if (mousePress_) {
            asked_ = true;
            asked_ = ui::activateFromCurrentInput(mainWindow_);
        }
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            mousePress_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        if (!asked_)
            return false;
        if (event->type() == QEvent::FocusOut && no_->isDown())
            return true;
        if (event->type() == QEvent::MouseButtonRelease) {
            asked_ = mousePress_ = false;
            const auto* release = static_cast<QMouseEvent*>(event);
            if (!no_->rect().contains(release->position().toPoint())) {
                QWidget* question = no_->window();
                QTimer::singleShot(0, question, [question] { question->activateWindow(); });
            }
        }
        return false;
    }

private:
    QAbstractButton* no_;
    QPointer<QWidget> mainWindow_;
    bool mousePress_ = false;
    bool asked_ = false;
};

}  // namespace

void askClosingQuestion(QWidget* closingWindow, QWidget* mainWindow)
{
    // Guarded: the question runs an event loop of its own, which may see the main window go.
    const QPointer<QWidget> main = mainWindow;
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
    // For a click that is its press: Qt names the last input, and a compositor may grant
    // only a press (mutter does), not the release that clicks.
    QAbstractButton* no = box.button(QMessageBox::No);
    auto* pressHold = new KeepPressedNo(no, main);
    QObject::connect(no, &QAbstractButton::pressed, &box,
                     [pressHold] { pressHold->activateMainWindow(); });
    QObject::connect(&box, &QMessageBox::buttonClicked, &box,
                     [&box, main](QAbstractButton* button) {
                         if (box.buttonRole(button) != QMessageBox::YesRole)
                             ui::activateFromCurrentInput(main);
                     });
    if (box.exec() == QMessageBox::Yes) {
        web::openAddress(web::UsageStatsAddress());
        return;
    }
    // No (also Esc or the box's close button): back to the main window.
    if (main) {
        main->show();
        main->raise();
        main->activateWindow();
    }
    if (closingWindow)
        closingWindow->hide();
}

}  // namespace drumcore
