// SPDX-License-Identifier: GPL-3.0-or-later
// The web panel: its address, when its browser starts, and what it shows.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <csignal>
#include <string>

#include <signal.h>

#include "tests/support/gui_helpers.h"
#include "tests/support/opened_addresses.h"
#include "web/browser_start.h"
#include "web/site.h"
#include "web/web_panel.h"

using testing_support::OpenedAddresses;

namespace {

const QString kProductFinder =
    QStringLiteral("http://" MAGCALC_TEST_SITE_HOST "/html/findtransformer.asp?type=show1");

// A small window like the program's: a field and a web panel at the bottom.
struct PanelWindow {
    PanelWindow()
    {
        window.setObjectName("TestForm");
        window.resize(330, 300);
        field = new QLineEdit(&window);
        field->setObjectName("Field");
        field->setGeometry(10, 10, 100, 20);
        panel = new web::WebPanel(&window);
        panel->setGeometry(0, 160, 329, 137);
    }
    QWidget window;
    QLineEdit* field;
    web::WebPanel* panel;
};

TEST(WebPanel, IsNamedAndHoldsTheAddressItWasGiven)
{
    PanelWindow w;
    EXPECT_EQ(w.panel->objectName(), "WebBrowser1");
    QSignalSpy changed(w.panel, &web::WebPanel::urlChanged);
    w.panel->navigate(web::ProductFinderAddress());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(w.panel->property("url").toUrl().toString(), kProductFinder);
    EXPECT_TRUE(w.panel->property("url").toUrl().isValid());
}

TEST(WebPanel, TakesAnAddressWithoutSchemeAsHttp)
{
    PanelWindow w;
    w.panel->navigate("tools.ostrell.example/a?b=c");
    EXPECT_EQ(w.panel->url().toString(), "http://tools.ostrell.example/a?b=c");
}

#if MAGCALC_WEBENGINE

// Waits for the page in the panel's browser to finish; false when it never does.
bool waitForLoadFinished(web::WebPanel* panel, bool* ok)
{
    if (!QTest::qWaitFor([panel] { return panel->browser() != nullptr; }, 30000))
        return false;
    QSignalSpy finished(panel->browser(), SIGNAL(loadFinished(bool)));
    if (finished.isEmpty() && !finished.wait(60000))
        return false;
    *ok = finished.takeFirst().at(0).toBool();
    return true;
}

TEST(WebPanel, StartsItsBrowserOnlyAfterTheWindowWasPaintedAndKeysWereHandled)
{
    PanelWindow w;
    bool windowPainted = false;
    QString fieldTextAtStart;
    bool paintedAtStart = false;

    // Keys that a user typed while the window came up: queued behind its first paint.
    struct FirstPaint : QObject {
        bool* painted;
        QWidget* field;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && !*painted) {
                *painted = true;
                for (const char* key : {"7", "8"}) {
                    const int code = Qt::Key_0 + (key[0] - '0');
                    QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, key));
                    QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyRelease, code, Qt::NoModifier, key));
                }
            }
            return false;
        }
    } firstPaint;
    firstPaint.painted = &windowPainted;
    firstPaint.field = w.field;

    QObject::connect(w.panel, &web::WebPanel::started, [&] {
        paintedAtStart = windowPainted;
        fieldTextAtStart = w.field->text();
    });

    w.panel->navigate(web::ProductFinderAddress());  // the window's load
    w.window.installEventFilter(&firstPaint);
    w.window.show();
    w.field->setFocus();
    EXPECT_EQ(w.panel->browser(), nullptr) << "the browser started before the window was shown";

    // Typing straight away reaches the field while no browser exists.
    QTest::keyClicks(w.field, "12");
    EXPECT_EQ(w.field->text(), "12");
    EXPECT_EQ(w.panel->browser(), nullptr);

    ASSERT_TRUE(QTest::qWaitFor([&] { return w.panel->browser() != nullptr; }, 30000));
    EXPECT_TRUE(paintedAtStart);
    EXPECT_EQ(fieldTextAtStart, "1278");
    EXPECT_EQ(w.panel->link(), nullptr);
    EXPECT_TRUE(web::browserEngineLoaded());
}

TEST(WebPanel, ShowsTheEnginesErrorPageForAnUnreachableSite)
{
    PanelWindow w;
    w.panel->navigate(web::ProductFinderAddress());
    testing_support::showAndWait(&w.window);
    bool ok = true;
    ASSERT_TRUE(waitForLoadFinished(w.panel, &ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(w.panel->browser()->property("url").toUrl().toString(), kProductFinder);
    // The engine's error page names the site it could not reach.
    QWidget* browser = w.panel->browser();
    EXPECT_TRUE(QTest::qWaitFor([browser] { return !browser->property("title").toString().isEmpty(); }, 10000));
    EXPECT_EQ(w.panel->url().toString(), kProductFinder);
    // The window goes on working.
    testing_support::retype(w.field, "3.5");
    EXPECT_EQ(w.field->text(), "3.5");
}

TEST(WebPanel, BrowserFillsThePanel)
{
    PanelWindow w;
    w.panel->navigate(web::ProductFinderAddress());
    testing_support::showAndWait(&w.window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.panel->browser() != nullptr; }, 30000));
    QWidget* browser = w.panel->browser();
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser->geometry() == w.panel->rect(); }, 5000))
        << browser->width() << "x" << browser->height();
}

// The windows the application offers to assistive technology that are not the program's own
// top-level widgets (the engine's offscreen window would be one), by name.
std::string foreignAccessibleWindows()
{
    QStringList foreign;
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    for (int i = 0; app && i < app->childCount(); ++i) {
        QAccessibleInterface* child = app->child(i);
        auto* widget = child ? qobject_cast<QWidget*>(child->object()) : nullptr;
        if (!widget || !widget->isWindow())
            foreign << (child ? child->text(QAccessible::Name) : QStringLiteral("(none)"));
    }
    return foreign.join(QStringLiteral(", ")).toStdString();
}

TEST(WebPanel, AddsNoWindowOfItsOwnForAssistiveTechnology)
{
    PanelWindow w;
    w.panel->navigate(web::ProductFinderAddress());
    testing_support::showAndWait(&w.window);
    bool ok = true;
    ASSERT_TRUE(waitForLoadFinished(w.panel, &ok));
    EXPECT_EQ(foreignAccessibleWindows(), "");
    // The panel, the view and what takes the focus for the page are named.
    EXPECT_EQ(w.panel->accessibleName(), QString::fromUtf8("网站页面"));
    QWidget* browser = w.panel->browser();
    EXPECT_EQ(browser->accessibleName(), w.panel->accessibleName());
    ASSERT_NE(browser->focusProxy(), nullptr);
    EXPECT_EQ(browser->focusProxy()->accessibleName(), w.panel->accessibleName());
}

// The engine's own texts are Chinese whatever the locale the tests run under (C, German).
TEST(WebPanel, EnginesContextMenuIsChinese)
{
    PanelWindow w;
    w.panel->navigate(web::ProductFinderAddress());
    testing_support::showAndWait(&w.window);
    bool ok = true;
    ASSERT_TRUE(waitForLoadFinished(w.panel, &ok));
    QWidget* browser = w.panel->browser();
    QWidget* drawing = browser->focusProxy() ? browser->focusProxy() : browser;
    QMenu* menu = nullptr;
    // A right click on the page, as a user makes it; the engine answers with its menu.
    QTest::mouseClick(drawing, Qt::RightButton, Qt::NoModifier, drawing->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr;
    }, 30000));
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    menu->close();
    ASSERT_FALSE(texts.isEmpty());
    const QRegularExpression han(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    for (const QString& text : texts)
        EXPECT_TRUE(han.match(text).hasMatch()) << text.toStdString();
}

// Logs the loads of a browser in the order they happen.
class LoadLog : public QObject {
    Q_OBJECT
public:
    explicit LoadLog(QObject* browser)
    {
        connect(browser, SIGNAL(loadStarted()), this, SLOT(started()));
        connect(browser, SIGNAL(loadFinished(bool)), this, SLOT(finished()));
    }
    QStringList events;
    // A load began after the log was cleared and has finished since.
    bool loadedAgain() const
    {
        const qsizetype start = events.indexOf(QStringLiteral("started"));
        return start >= 0 && events.indexOf(QStringLiteral("finished"), start) > start;
    }
private slots:
    void started() { events << QStringLiteral("started"); }
    void finished() { events << QStringLiteral("finished"); }
};

// The process drawing the page, once there is one (0 when none comes).
qint64 pageProcess(QWidget* browser)
{
    qint64 pid = 0;
    const bool running = QTest::qWaitFor([&] {
        pid = browser->property("pageProcessId").toLongLong();
        return pid > 0;
    }, 30000);
    return running ? pid : 0;
}

// Kills the page's process as the system's out-of-memory killer does, and waits until the
// browser has noticed.
bool killPageProcess(QWidget* browser)
{
    const qint64 pid = pageProcess(browser);
    if (pid <= 0)
        return false;
    QSignalSpy died(browser, SIGNAL(pageProcessDied()));
    if (::kill(static_cast<pid_t>(pid), SIGKILL) != 0)
        return false;
    return QTest::qWaitFor([&] { return !died.isEmpty(); }, 30000);
}

struct DeathCase {
    const char* name;
    std::chrono::milliseconds pause;  // the shortest time between two loads after a death
    bool secondDeathLoadsAgain;
};

void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }

class PanelWhosePageProcessDies : public ::testing::TestWithParam<DeathCase> {};

TEST_P(PanelWhosePageProcessDies, LoadsItsPageAgainAtMostOncePerPause)
{
    const DeathCase c = GetParam();
    PanelWindow w;
    w.panel->setReloadPause(c.pause);
    w.panel->navigate(web::ProductFinderAddress());
    testing_support::showAndWait(&w.window);
    bool ok = true;
    ASSERT_TRUE(waitForLoadFinished(w.panel, &ok));
    QWidget* browser = w.panel->browser();
    const qint64 first = pageProcess(browser);
    ASSERT_GT(first, 0);

    // The first death: the page comes back in a new process, at the same address.
    LoadLog log(browser);
    ASSERT_TRUE(killPageProcess(browser));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.loadedAgain(); }, 60000)) << log.events.join(' ').toStdString();
    const qint64 second = pageProcess(browser);
    EXPECT_GT(second, 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(browser->property("url").toUrl().toString(), kProductFinder);
    EXPECT_EQ(foreignAccessibleWindows(), "") << "after the new process";

    // It dies again straight away.
    log.events.clear();
    ASSERT_TRUE(killPageProcess(browser));
    if (c.secondDeathLoadsAgain) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return log.loadedAgain(); }, 60000)) << log.events.join(' ').toStdString();
        EXPECT_NE(pageProcess(browser), second);
    } else {
        // A load would begin at once, as the first one did; the panel stays empty instead.
        QTest::qWait(3000);
        EXPECT_EQ(log.events.count(QStringLiteral("started")), 0) << log.events.join(' ').toStdString();
        EXPECT_EQ(browser->property("pageProcessId").toLongLong(), 0);
    }
    // The window goes on working.
    testing_support::retype(w.field, "2.5");
    EXPECT_EQ(w.field->text(), "2.5");
}

INSTANTIATE_TEST_SUITE_P(
    Pauses, PanelWhosePageProcessDies,
    ::testing::Values(DeathCase{"WithinTheMinute", web::WebPanel::kReloadPause, false},
                      DeathCase{"AfterThePause", std::chrono::milliseconds(0), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WebPanel, NeverStartsInAWindowThatIsNotShown)
{
    PanelWindow w;
    w.panel->navigate(web::ProductFinderAddress());
    QTest::qWait(200);
    EXPECT_EQ(w.panel->browser(), nullptr);
    EXPECT_EQ(w.panel->link(), nullptr);
}

#else

TEST(WebPanel, ShowsTheAddressAsALinkToTheDefaultBrowser)
{
    PanelWindow w;
    w.panel->navigate(web::ProductFinderAddress());
    testing_support::showAndWait(&w.window);
    QLabel* link = w.panel->link();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(w.panel->browser(), nullptr);
    EXPECT_TRUE(link->isVisible());
    EXPECT_EQ(link->text(), "<a href=\"" + kProductFinder + "\">" + kProductFinder + "</a>");

    OpenedAddresses opened;
    // A click on the text of the link.
    const QPoint onText = link->rect().center();
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, onText);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toString(), kProductFinder);
}

TEST(WebPanel, LinkIsShownBeforeTheWindowAndKeepsItTypeable)
{
    PanelWindow w;
    w.panel->navigate(web::ProductFinderAddress());
    ASSERT_NE(w.panel->link(), nullptr);
    testing_support::showAndWait(&w.window);
    testing_support::retype(w.field, "42");
    EXPECT_EQ(w.field->text(), "42");
}

#endif

}  // namespace

#if MAGCALC_WEBENGINE
#include "panel_test.moc"
#endif
