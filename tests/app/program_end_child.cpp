// SPDX-License-Identifier: GPL-3.0-or-later
// The program as main() runs it, with a user who opens every window the selector opens and
// then closes one window (argv[1]: "Form1", "Form3", ...) with its title bar's button.
// A watcher ends the process with a code of its own as soon as a close event reaches a window
// other than the main window, or a dialog comes up; the exit code tells the test what happened.

#include <QApplication>
#include <QDialog>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

#include "app/program.h"
#include "tests/app/program_end_codes.h"
#include "tests/support/windows.h"
#include "ui/application.h"

using testing_support::kMainWindow;
using testing_support::kOpenedWindows;
using testing_support::WindowRow;

namespace {

class Watcher : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !w->isWindow())
            return false;
        if (event->type() == QEvent::Close && w->objectName() != QLatin1String(kMainWindow.name)) {
            std::fprintf(stderr, "close event reached %s\n", qPrintable(w->objectName()));
            std::_Exit(kOtherWindowClosed);
        }
        if (event->type() == QEvent::Show && qobject_cast<QDialog*>(w)) {
            std::fprintf(stderr, "a dialog came up: %s\n", qPrintable(w->windowTitle()));
            std::_Exit(kDialogShown);
        }
        return false;
    }
};

QWidget* shownWindow(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

void clickOption(QWidget* mainWindow, const char* name)
{
    auto* option = mainWindow->findChild<QRadioButton*>(QString::fromLatin1(name));
    if (!option) {
        std::fprintf(stderr, "no %s\n", name);
        std::_Exit(kSetUpFailed);
    }
    QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, option->rect().center());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return kSetUpFailed;
    const QByteArray closed = argv[1];
    QApplication app(argc, argv);
    ui::setupApplication(app);

    Watcher watcher;
    QTimer::singleShot(0, [&] {
        QWidget* main = shownWindow(kMainWindow.name);
        if (!main)
            std::_Exit(kSetUpFailed);
        for (const WindowRow& other : kOpenedWindows)
            clickOption(main, other.option);
        for (const WindowRow& other : kOpenedWindows)
            if (!shownWindow(other.name))
                std::_Exit(kSetUpFailed);
        QWidget* window = shownWindow(closed.constData());
        if (!window || !window->windowHandle())
            std::_Exit(kSetUpFailed);
        app.installEventFilter(&watcher);
        window->windowHandle()->close();
    });
    // Guards against a loop that goes on after the close; nothing here waits this long.
    QTimer::singleShot(60000, [] { std::_Exit(kNeverEnded); });
    return RunProgram();
}
