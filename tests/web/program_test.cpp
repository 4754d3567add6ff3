// SPDX-License-Identifier: GPL-3.0-or-later
// The program with its web panels as a whole: windows come up and take keys before their
// browsers start, and closing the main window with the other windows and their pages open
// ends the program with code 0 and asks nothing.
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/main_window.h"
#include "app/program.h"
#include "tests/support/gui_helpers.h"
#include "tests/support/windows.h"
#include "tests/web/offscreen_messages.h"
#include "tests/web/stand_in_site.h"
#include "ui/application.h"
#include "web/browser_start.h"
#include "web/site.h"
#include "web/web_panel.h"

using testing_support::find;
using testing_support::shownTopLevel;

namespace {

web::WebPanel* panelOf(QWidget* window) { return window->findChild<web::WebPanel*>("WebBrowser1"); }

// Keys a user typed while the window came up: posted during its first paint, so they wait in
// the queue behind it.
class KeysDuringFirstPaint : public QObject {
public:
    KeysDuringFirstPaint(QWidget* field, const char* keys) : field_(field), keys_(keys) {}
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::Paint || painted)
            return false;
        painted = true;
        for (const char* k = keys_; *k; ++k) {
            const int code = Qt::Key_0 + (*k - '0');
            const QString text{QLatin1Char(*k)};
            QCoreApplication::postEvent(
                field_, new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, text));
            QCoreApplication::postEvent(
                field_, new QKeyEvent(QEvent::KeyRelease, code, Qt::NoModifier, text));
        }
        return false;
    }

private:
    QWidget* field_;
    const char* keys_;
};

bool waitForBrowser(web::WebPanel* panel)
{
#if MAGCALC_WEBENGINE
    return QTest::qWaitFor([panel] { return panel->browser() != nullptr; }, 30000);
#else
    return panel->link() != nullptr;
#endif
}

TEST(ProgramStart, WindowsComeUpAndTakeKeysBeforeTheWebEngineStarts)
{
    ASSERT_FALSE(web::browserEngineLoaded()) << "this test must be the first of its process";
    MainWindow form1;
    form1.load();
    web::WebPanel* panel = panelOf(&form1);
    ASSERT_NE(panel, nullptr);
    auto* n1 = find<QLineEdit>(&form1, "N1");
    ASSERT_NE(n1, nullptr);
    KeysDuringFirstPaint keys(n1, "78");
    form1.installEventFilter(&keys);
    bool paintedAtStart = false;
    QString typedAtStart;
    QObject::connect(panel, &web::WebPanel::started, [&] {
        paintedAtStart = keys.painted;
        typedAtStart = n1->text();
    });

    form1.show();
    EXPECT_TRUE(form1.isVisible());
    n1->clear();
    QTest::keyClicks(n1, "12");
    EXPECT_EQ(n1->text(), "12");
    EXPECT_FALSE(web::browserEngineLoaded());
    EXPECT_EQ(panel->browser(), nullptr);

    ASSERT_TRUE(waitForBrowser(panel));
#if MAGCALC_WEBENGINE
    EXPECT_TRUE(paintedAtStart);
    EXPECT_TRUE(typedAtStart.endsWith("78")) << typedAtStart.toStdString();
    EXPECT_TRUE(web::browserEngineLoaded());
#else
    // Without a web engine the link is there from the load on; nothing starts later.
    EXPECT_FALSE(paintedAtStart);
    EXPECT_FALSE(web::browserEngineLoaded());
#endif

    // The other windows, opened with the selector, come up and take keys before their own
    // browsers are made.
    for (const testing_support::WindowRow& o : testing_support::kOpenedWindows) {
        SCOPED_TRACE(o.name);
        auto* option = find<QRadioButton>(&form1, o.option);
        ASSERT_NE(option, nullptr);
        QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, option->rect().center());
        QWidget* w = shownTopLevel(o.name);
        ASSERT_NE(w, nullptr);
        web::WebPanel* otherPanel = panelOf(w);
        ASSERT_NE(otherPanel, nullptr);
        auto* field = find<QLineEdit>(w, o.input);
        ASSERT_NE(field, nullptr);
#if MAGCALC_WEBENGINE
        EXPECT_EQ(otherPanel->browser(), nullptr);
#endif
        field->clear();
        QTest::keyClicks(field, "34");
        EXPECT_EQ(field->text(), "34");
        ASSERT_TRUE(waitForBrowser(otherPanel));
    }
}

// The child's side of ProgramEnd: the program's own run, as in main(), with a user who opens
// every other window, waits for their pages, and closes the main window.
enum ChildExit { kAsked = 3, kNeverEnded = 4, kSetUpFailed = 5 };

class DialogWatch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched)) {
            std::fprintf(stderr, "asked: %s\n",
                         qPrintable(static_cast<QWidget*>(watched)->windowTitle()));
            std::_Exit(kAsked);
        }
        return false;
    }
};

void clickOption(QWidget* main, const char* name)
{
    auto* option = main->findChild<QRadioButton*>(QString::fromLatin1(name));
    if (!option)
        std::_Exit(kSetUpFailed);
    QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, option->rect().center());
}

bool pageShown(const char* window)
{
    QWidget* w = shownTopLevel(window);
    web::WebPanel* panel = w ? panelOf(w) : nullptr;
    return panel && (panel->browser() || panel->link());
}

int runProgramUntilMainWindowCloses()
{
    static DialogWatch watch;
    qApp->installEventFilter(&watch);
    QTimer::singleShot(0, [] {
        QWidget* main = shownTopLevel(testing_support::kMainWindow.name);
        if (!main)
            std::_Exit(kSetUpFailed);
        for (const testing_support::WindowRow& other : testing_support::kOpenedWindows)
            clickOption(main, other.option);
        const auto everyPageShown = [] {
            for (const testing_support::WindowRow& w : testing_support::kWindows)
                if (!pageShown(w.name))
                    return false;
            return true;
        };
        if (!QTest::qWaitFor(everyPageShown, 30000))
            std::_Exit(kSetUpFailed);
        QTest::qWait(500);  // the pages are loading or showing their error pages
        main->windowHandle()->close();
    });
    QTimer::singleShot(90000, [] { std::_Exit(kNeverEnded); });
    return RunProgram();
}

TEST(ProgramEnd, ClosingTheMainWindowWithPagesOpenEndsWithCodeZeroAndAsksNothing)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--run-program")});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(child.waitForFinished(120000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool child = argc > 1 && !std::strcmp(argv[1], "--run-program");
    if (!child)
        ::testing::InitGoogleTest(&argc, argv);
    // As root the panels show their pages only with the engine's sandbox turned off by the
    // user; these runs need the pages (for anyone else the program drops the variable).
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    webtest::quietOffscreenGpuProbe();
#if MAGCALC_WEBENGINE
    // The program asks whether its site answers before its engine starts: a stand-in.
    const quint16 sitePort = testing_support::programSiteBeforeApplication();
#endif
    // The program's own start-up order.
    web::ApplicationArguments arguments = web::beforeApplication(argc, argv);
    QApplication app(arguments.argc, arguments.argv);
    ui::setupApplication(app);
#if MAGCALC_WEBENGINE
    testing_support::StandInSite site(sitePort);
#endif
    return child ? runProgramUntilMainWindowCloses() : RUN_ALL_TESTS();
}
