// SPDX-License-Identifier: GPL-3.0-or-later
// The web panel: its address, when its browser starts, and what it shows.
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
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
#include "tests/web/stand_in_site.h"
#include "web/browser_start.h"
#include "web/site.h"
#include "web/web_panel.h"

using testing_support::OpenedAddresses;
#if MAGCALC_WEBENGINE
using testing_support::StandInSite;
#endif

namespace {

const QString kProductFinder =
    QStringLiteral("http://" MAGCALC_TEST_SITE_HOST "/html/findtransformer.asp?type=show1");

// A small window like the program's: a field and a web panel at the bottom.
// The link's text: the address as a link, in the colour the palette gives it.
bool linksTo(const QLabel* link, const QString& address)
{
    return QRegularExpression(
               QStringLiteral("^<a href=\"%1\" style=\"color: #[0-9a-f]{6}\">%1</a>$")
                   .arg(QRegularExpression::escape(address)))
        .match(link->text())
        .hasMatch();
}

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

// Waits for what the panel made of its site: no answer when it asked (*shown false, and no
// browser), else the page's load finished; false when neither came.
bool waitForOutcome(web::WebPanel* panel, bool* shown)
{
    QSignalSpy answered(panel, &web::WebPanel::siteAnswered);
    QSignalSpy finished(panel, &web::WebPanel::pageLoadFinished);
    if (!QTest::qWaitFor(
            [&] {
                return !finished.isEmpty()
                       || (!answered.isEmpty() && !answered.last().at(0).toBool());
            },
            60000))
        return false;
    *shown = !finished.isEmpty() && finished.takeFirst().at(0).toBool();
    return true;
}

// Waits for the page in the panel's browser to finish; false when it never does.
bool waitForLoadFinished(web::WebPanel* panel, bool* shown)
{
    QSignalSpy finished(panel, &web::WebPanel::pageLoadFinished);
    if (!QTest::qWaitFor([panel] { return panel->browser() != nullptr; }, 30000))
        return false;
    if (finished.isEmpty() && !finished.wait(60000))
        return false;
    *shown = finished.takeFirst().at(0).toBool();
    return true;
}

const QByteArray kPlainPage =
    "<html><head><title>Stand-in</title></head><body><h1>Stand-in</h1><p>A page.</p></body></html>";

// A stand-in site with one plain page, and the panel showing it.
struct ShownPage {
    ShownPage()
    {
        site.setPage(QStringLiteral("/page"), {200, kPlainPage});
        w.panel->navigate(site.url(QStringLiteral("/page")).toString());
        testing_support::showAndWait(&w.window);
        bool shown = false;
        loaded = waitForLoadFinished(w.panel, &shown) && shown;
    }
    StandInSite site;
    PanelWindow w;
    bool loaded = false;
};

TEST(WebPanel, StartsItsBrowserOnlyAfterTheWindowWasPaintedAndKeysWereHandled)
{
    StandInSite site;
    site.setPage(QStringLiteral("/page"), {200, kPlainPage});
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
                    QCoreApplication::postEvent(
                        field, new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, key));
                    QCoreApplication::postEvent(
                        field, new QKeyEvent(QEvent::KeyRelease, code, Qt::NoModifier, key));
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

    w.panel->navigate(site.url(QStringLiteral("/page")).toString());  // the window's load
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

// What the panel shows when its page cannot be loaded: the program's own notice (the address
// as a link, saying why) in place of the engine's error page; and the page, by itself, once
// the site is there again.
struct UnreachableCase {
    const char* name;
    int status;  // the site's answer; 0: the site refuses connections
};

void PrintTo(const UnreachableCase& c, std::ostream* os) { *os << c.name; }

class PanelWithTheSiteOutOfReach : public ::testing::TestWithParam<UnreachableCase> {};

TEST_P(PanelWithTheSiteOutOfReach, ShowsTheNoticeAndThePageOnceTheSiteIsBack)
{
    const UnreachableCase c = GetParam();
    StandInSite site;
    const QUrl page = site.url(QStringLiteral("/html/findtransformer.asp?type=show1"));
    if (c.status == 0)
        site.stop();
    else
        site.setPage(QStringLiteral("/html/findtransformer.asp"),
                     {c.status, "<h1>Server error</h1>"});
    PanelWindow w;
    w.panel->setRetryPause(std::chrono::milliseconds(1500));
    w.panel->navigate(page.toString());
    testing_support::showAndWait(&w.window);
    bool shown = true;
    ASSERT_TRUE(waitForOutcome(w.panel, &shown));
    EXPECT_FALSE(shown);

    ASSERT_NE(w.panel->link(), nullptr);
    EXPECT_TRUE(w.panel->link()->isVisible());
    // A closed port is known before the engine starts: the panel made no browser for it. A
    // server error comes with the page, which the notice hides.
    if (c.status == 0)
        EXPECT_EQ(w.panel->browser(), nullptr);
    else
        EXPECT_FALSE(w.panel->browser()->isVisible());
    const QString address = page.toString();
    EXPECT_TRUE(linksTo(w.panel->link(), address)) << w.panel->link()->text().toStdString();
    EXPECT_TRUE(w.panel->link()->toolTip().contains(QString::fromUtf8("无法访问")))
        << w.panel->link()->toolTip().toStdString();
    EXPECT_EQ(w.panel->link()->accessibleDescription(), w.panel->link()->toolTip());
    // Behind it no error page for assistive technology (a screen reader would still read it).
    if (QAccessible::isActive()) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.panel->shownUrl().isEmpty(); }, 10000))
            << w.panel->shownUrl().toString().toStdString();
    }
    // The notice is reached with the Tab key, where the panel stands, in one stop, and opens
    // the address in the desktop's browser with the keyboard.
    testing_support::focus(w.field);
    testing_support::pressKey(w.field, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.panel->link());
    {
        OpenedAddresses opened;
        testing_support::pressKey(w.panel->link(), Qt::Key_Return);
        ASSERT_EQ(opened.urls.size(), 1);
        EXPECT_EQ(opened.urls[0], page);
    }

    // The site comes (back) up: the panel tries again by itself, not in a storm.
    auto pageRequests = [&site] {
        return site.requests
            .filter(QRegularExpression(QStringLiteral("^/html/findtransformer\\.asp")))
            .size();
    };
    const qsizetype triedBefore = pageRequests();
    site.setPage(QStringLiteral("/html/findtransformer.asp"), {200, kPlainPage});
    ASSERT_TRUE(site.start());
    QSignalSpy finished(w.panel, &web::WebPanel::pageLoadFinished);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !finished.isEmpty() && finished.last().at(0).toBool(); }, 60000))
        << site.requests.join(' ').toStdString();
    EXPECT_TRUE(w.panel->browser()->isVisible());
    EXPECT_FALSE(w.panel->link()->isVisible());
    EXPECT_EQ(w.panel->shownUrl(), page);
    // Shown: no more tries.
    const qsizetype tries = pageRequests() - triedBefore;
    EXPECT_GE(tries, 1);
    EXPECT_LE(tries, 2) << site.requests.join(' ').toStdString();
    QTest::qWait(3500);
    EXPECT_EQ(pageRequests() - triedBefore, tries) << site.requests.join(' ').toStdString();
    // The window went on working.
    testing_support::retype(w.field, "3.5");
    EXPECT_EQ(w.field->text(), "3.5");
}

INSTANTIATE_TEST_SUITE_P(Sites, PanelWithTheSiteOutOfReach,
                         ::testing::Values(UnreachableCase{"ConnectionRefused", 0},
                                           UnreachableCase{"ServerError500", 500},
                                           UnreachableCase{"Unavailable503", 503}),
                         [](const auto& info) { return std::string(info.param.name); });

// A page the server sends with another error status is the site's own: it is shown.
TEST(WebPanel, ShowsTheSitesOwnPageForAMissingAddress)
{
    StandInSite site;
    site.setPage(QStringLiteral("/elsewhere"), {200, kPlainPage});
    PanelWindow w;
    w.panel->navigate(site.url(QStringLiteral("/missing")).toString());
    testing_support::showAndWait(&w.window);
    bool shown = false;
    ASSERT_TRUE(waitForLoadFinished(w.panel, &shown));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(w.panel->showsLink());
    EXPECT_TRUE(w.panel->browser()->isVisible());
}

// An unknown name (the program's own site cannot be resolved here) is out of reach too.
TEST(WebPanel, ShowsTheNoticeForANameThatDoesNotResolve)
{
    PanelWindow w;
    w.panel->navigate(
        QStringLiteral("http://no-such-host.invalid/html/findtransformer.asp?type=show1"));
    testing_support::showAndWait(&w.window);
    bool shown = true;
    ASSERT_TRUE(waitForOutcome(w.panel, &shown));
    EXPECT_FALSE(shown);
    EXPECT_TRUE(w.panel->showsLink());
    EXPECT_TRUE(w.panel->link()->isVisible());
    EXPECT_EQ(w.panel->browser(), nullptr) << "a browser made for a name that does not resolve";
    EXPECT_EQ(w.panel->url().toString(),
              "http://no-such-host.invalid/html/findtransformer.asp?type=show1");
}

TEST(WebPanel, BrowserFillsThePanel)
{
    ShownPage p;
    ASSERT_TRUE(p.loaded);
    QWidget* browser = p.w.panel->browser();
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser->geometry() == p.w.panel->rect(); }, 5000))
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
    ShownPage p;
    ASSERT_TRUE(p.loaded);
    EXPECT_EQ(foreignAccessibleWindows(), "");
    // The panel, the view and what takes the focus for the page are named.
    EXPECT_EQ(p.w.panel->accessibleName(), QString::fromUtf8("网站页面"));
    QWidget* browser = p.w.panel->browser();
    EXPECT_EQ(browser->accessibleName(), p.w.panel->accessibleName());
    ASSERT_NE(browser->focusProxy(), nullptr);
    EXPECT_EQ(browser->focusProxy()->accessibleName(), p.w.panel->accessibleName());
}

// The engine's own texts are Chinese whatever the locale the tests run under (C, German).
TEST(WebPanel, EnginesContextMenuIsChinese)
{
    ShownPage p;
    ASSERT_TRUE(p.loaded);
    QWidget* browser = p.w.panel->browser();
    QWidget* drawing = browser->focusProxy() ? browser->focusProxy() : browser;
    QMenu* menu = nullptr;
    // A right click on the page, as a user makes it; the engine answers with its menu. A page
    // just loaded may not take input yet on a busy machine: the user clicks again.
    for (int click = 0; click < 10 && !menu; ++click) {
        QTest::mouseClick(drawing, Qt::RightButton, Qt::NoModifier, drawing->rect().center());
        (void)QTest::qWaitFor(
            [&] {
                menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu != nullptr;
            },
            3000);
    }
    ASSERT_NE(menu, nullptr);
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

// Logs the loads of a panel's browser in the order they happen.
class LoadLog : public QObject {
public:
    explicit LoadLog(web::WebPanel* panel)
    {
        connect(panel, &web::WebPanel::pageLoadStarted, this,
                [this] { events << QStringLiteral("started"); });
        connect(panel, &web::WebPanel::pageLoadFinished, this,
                [this] { events << QStringLiteral("finished"); });
    }
    QStringList events;
    // A load began after the log was cleared and has finished since.
    bool loadedAgain() const
    {
        const qsizetype start = events.indexOf(QStringLiteral("started"));
        return start >= 0 && events.indexOf(QStringLiteral("finished"), start) > start;
    }
};

// The process drawing the page, once there is one (0 when none comes).
qint64 pageProcess(web::WebPanel* panel)
{
    qint64 pid = 0;
    const bool running = QTest::qWaitFor(
        [&] {
            pid = panel->pageProcessId();
            return pid > 0;
        },
        30000);
    return running ? pid : 0;
}

// Kills the page's process as the system's out-of-memory killer does, and waits until the
// panel has noticed.
bool killPageProcess(web::WebPanel* panel)
{
    const qint64 pid = pageProcess(panel);
    if (pid <= 0)
        return false;
    QSignalSpy died(panel, &web::WebPanel::pageProcessDied);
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
    StandInSite site;
    site.setPage(QStringLiteral("/page"), {200, kPlainPage});
    const QUrl page = site.url(QStringLiteral("/page"));
    PanelWindow w;
    w.panel->setReloadPause(c.pause);
    w.panel->navigate(page.toString());
    testing_support::showAndWait(&w.window);
    bool ok = true;
    ASSERT_TRUE(waitForLoadFinished(w.panel, &ok));
    const qint64 first = pageProcess(w.panel);
    ASSERT_GT(first, 0);

    // The first death: the page comes back in a new process, at the same address.
    LoadLog log(w.panel);
    ASSERT_TRUE(killPageProcess(w.panel));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.loadedAgain(); }, 60000))
        << log.events.join(' ').toStdString();
    const qint64 second = pageProcess(w.panel);
    EXPECT_GT(second, 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(w.panel->shownUrl(), page);
    EXPECT_EQ(foreignAccessibleWindows(), "") << "after the new process";

    // It dies again straight away.
    log.events.clear();
    ASSERT_TRUE(killPageProcess(w.panel));
    if (c.secondDeathLoadsAgain) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return log.loadedAgain(); }, 60000))
            << log.events.join(' ').toStdString();
        EXPECT_NE(pageProcess(w.panel), second);
    } else {
        // A load would begin at once, as the first one did; the panel stays empty instead.
        QTest::qWait(3000);
        EXPECT_EQ(log.events.count(QStringLiteral("started")), 0)
            << log.events.join(' ').toStdString();
        EXPECT_EQ(w.panel->pageProcessId(), 0);
    }
    EXPECT_FALSE(w.panel->showsLink()) << "two deaths";
    // The window goes on working.
    testing_support::retype(w.field, "2.5");
    EXPECT_EQ(w.field->text(), "2.5");
}

INSTANTIATE_TEST_SUITE_P(
    Pauses, PanelWhosePageProcessDies,
    ::testing::Values(DeathCase{"WithinTheMinute", web::WebPanel::kReloadPause, false},
                      DeathCase{"AfterThePause", std::chrono::milliseconds(0), true}),
    [](const auto& info) { return std::string(info.param.name); });

// A page that kills its process however long the pauses: the third death within ten minutes
// leaves the link, until the window is shown again.
TEST(WebPanel, ThirdDeathOfThePagesProcessLeavesTheLinkUntilTheWindowIsShownAgain)
{
    StandInSite site;
    site.setPage(QStringLiteral("/page"), {200, kPlainPage});
    PanelWindow w;
    w.panel->setReloadPause(std::chrono::milliseconds(0));
    w.panel->navigate(site.url(QStringLiteral("/page")).toString());
    testing_support::showAndWait(&w.window);
    bool ok = false;
    ASSERT_TRUE(waitForLoadFinished(w.panel, &ok));
    for (int death = 1; death <= 2; ++death) {
        LoadLog log(w.panel);
        ASSERT_TRUE(killPageProcess(w.panel)) << death;
        ASSERT_TRUE(QTest::qWaitFor([&] { return log.loadedAgain(); }, 60000)) << death;
        EXPECT_FALSE(w.panel->showsLink()) << death;
    }
    LoadLog log(w.panel);
    auto pageRequests = [&site] { return site.requests.count(QStringLiteral("/page")); };
    const qsizetype requests = pageRequests();
    ASSERT_TRUE(killPageProcess(w.panel));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.panel->showsLink(); }, 5000));
    EXPECT_TRUE(w.panel->link()->isVisible());
    EXPECT_FALSE(w.panel->browser()->isVisible());
    EXPECT_FALSE(w.panel->link()->toolTip().isEmpty());
    QTest::qWait(2000);
    EXPECT_EQ(log.events.count(QStringLiteral("started")), 0) << log.events.join(' ').toStdString();
    EXPECT_EQ(pageRequests(), requests) << site.requests.join(' ').toStdString();

    // The window closed and opened again: the page once more.
    w.window.hide();
    QTest::qWait(100);
    testing_support::showAndWait(&w.window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.loadedAgain(); }, 60000))
        << log.events.join(' ').toStdString();
    EXPECT_FALSE(w.panel->showsLink());
    EXPECT_TRUE(w.panel->browser()->isVisible());
    EXPECT_GT(pageProcess(w.panel), 0);
}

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
    EXPECT_TRUE(linksTo(link, kProductFinder)) << link->text().toStdString();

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
