// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tool_window.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include "ui/application.h"
#include "ui/layout_table.h"
#include "ui/title_bar.h"
#include "ui/value_table.h"
#include "ui/wayland_compositor.h"

namespace ui {

void setupToolWindow(QWidget* window, const char* objectName, const QString& caption,
                     int clientWidthTwips, int clientHeightTwips)
{
    window->setObjectName(QString::fromLatin1(objectName));
    window->setWindowTitle(caption);
    window->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint);
    window->setFixedSize(px(clientWidthTwips), px(clientHeightTwips));
    if (ownTitleBars())
        giveOwnTitleBar(window, true);
    // The places are fixed in pixels, so the face is too: a platform theme that sets the
    // application's font (qt6ct does, after start-up) reaches the dialogs and menus, not the
    // controls of these windows, whose captions would no longer fit their boxes.
    window->setFont(programFont());
    copyAllValuesAction(window);
}

void bringBack(QWidget* window)
{
    if (window->windowState() & Qt::WindowMinimized)
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

bool activateFromCurrentInput(QWidget* window)
{
    // Qt asks the compositor for a token in the name of its focus window, with the serial of
    // the last input: while the question is still up that is the question and the key or
    // click that answered it. The compositor checks the token when the activation arrives:
    // by then the question must still be there (else no surface vouches for it, and the
    // compositor hands the focus to a window of its own choice as the question goes). So
    // the question waits, briefly and deaf to input, until the focus has moved.
    if (!onWayland() || !window || !compositorOffers().activation)
        return false;
    QWindow* target = window->windowHandle();
    if (target && QGuiApplication::focusWindow() == target)
        return false;
    window->activateWindow();
    if (!target || QGuiApplication::focusWindow() == target)
        return true;
    QEventLoop wait;
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &wait,
                     [&wait, target](QWindow* focus) {
                         if (focus == target)
                             wait.quit();
                     });
    QTimer::singleShot(500, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    return true;
}

}  // namespace ui
