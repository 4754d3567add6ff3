// The program's end: closing the main window ends the whole program at once with exit code 0,
// while the drum-core and conductor windows are open, and none of their closing behaviour runs.
// Each case runs the real program loop in a child process.

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "app/program.h"

namespace {

enum ChildExit {
    kOtherWindowClosed = 2,  // a close event reached a window other than the main window
    kDialogShown = 3,        // some dialog (a question) came up
    kNeverEnded = 4,         // the loop kept running after the main window was closed
    kSetUpFailed = 5,
};

// Watches the whole application from inside the child.
class Watcher : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !w->isWindow())
            return false;
        if (event->type() == QEvent::Close && w->objectName() != QLatin1String("Form1")) {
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

QWidget* topLevel(const char* name)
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

// The user opens both other windows, then closes `closed` with its title bar's button; the
// program's own loop runs throughout, as in main().
[[noreturn]] void runProgramAndClose(const char* closed)
{
    static Watcher watcher;
    QTimer::singleShot(0, [closed] {
        QWidget* main = topLevel("Form1");
        if (!main)
            std::_Exit(kSetUpFailed);
        clickOption(main, "Option2(1)");
        clickOption(main, "Option2(2)");
        QWidget* window = topLevel(closed);
        if (!topLevel("Form2") || !topLevel("Form3") || !window || !window->windowHandle())
            std::_Exit(kSetUpFailed);
        qApp->installEventFilter(&watcher);
        window->windowHandle()->close();
    });
    // Guards against a loop that does not end; no answer is waited for this long.
    QTimer::singleShot(60000, [] { std::_Exit(kNeverEnded); });
    std::exit(RunProgram());
}

}  // namespace

TEST(ProgramEnd, ClosingTheMainWindowEndsAtOnceWithCodeZeroAndAsksNothing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runProgramAndClose("Form1"), ::testing::ExitedWithCode(0), "");
}

// The watcher itself: a close of one of the other windows is seen (the conductor window's
// close runs nothing of its own, so the watcher is the first to act).
TEST(ProgramEnd, TheWatcherSeesAnotherWindowBeingClosed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runProgramAndClose("Form3"), ::testing::ExitedWithCode(kOtherWindowClosed),
                "close event reached Form3");
}
