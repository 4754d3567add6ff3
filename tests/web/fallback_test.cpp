// SPDX-License-Identifier: GPL-3.0-or-later
// A program whose browser module is missing (a broken installation, or a test binary that
// was not given one): its panels show their address as a link, after the window's first paint.
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QTest>

#include "tests/support/gui_helpers.h"
#include "tests/support/opened_addresses.h"
#include "web/browser_start.h"
#include "web/site.h"
#include "web/web_log.h"
#include "web/web_panel.h"

namespace {

const QString kProductFinder =
    QStringLiteral("http://" MAGCALC_TEST_SITE_HOST "/html/findtransformer.asp?type=show1");

// What the program logs: nothing by default; with magcalc.web on, why the module did not load
// (the loader's own words, naming the file) and why the panel shows its link.
QStringList webMessages;
void keepWebMessage(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QLatin1String(context.category) == QLatin1String("magcalc.web"))
        webMessages << message;
}

// A window with one panel, shown, that asks for the product finder.
web::WebPanel* showProductFinderPanel(QWidget& window)
{
    window.resize(330, 300);
    auto* panel = new web::WebPanel(&window);
    panel->setGeometry(0, 160, 329, 137);
    panel->navigate(web::ProductFinderAddress());
    testing_support::showAndWait(&window);
    return panel;
}

TEST(MissingBrowserModule, IsLoggedOnlyWhenAskedFor)
{
    ASSERT_FALSE(web::browserEngineLoaded());
    EXPECT_FALSE(web::webLog().isDebugEnabled()) << "magcalc.web is on by default";
    EXPECT_FALSE(web::webLog().isInfoEnabled());
    QLoggingCategory::setFilterRules(QStringLiteral("magcalc.web.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(keepWebMessage);
    QWidget window;
    web::WebPanel* panel = showProductFinderPanel(window);
    const bool linked = QTest::qWaitFor([panel] { return panel->link() != nullptr; }, 5000);
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    ASSERT_TRUE(linked);
    const QString log = webMessages.join(QLatin1Char('\n'));
#if MAGCALC_WEBENGINE
    // Why the module did not load, and where it was looked for.
    EXPECT_TRUE(log.contains(QStringLiteral("browser module not loaded"))
                && log.contains(web::browserModulePath()))
        << log.toStdString();
#else
    // A build without the engine never looks for the module, and says so.
    EXPECT_TRUE(log.contains(QStringLiteral("no web engine"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("browser module not loaded"))) << log.toStdString();
#endif
    EXPECT_TRUE(log.contains(QStringLiteral("shows its link"))) << log.toStdString();
}

TEST(MissingBrowserModule, PanelShowsALinkToTheDefaultBrowser)
{
    ASSERT_FALSE(QFile::exists(web::browserModulePath()))
        << "this binary must run without the module";
    QWidget window;
    web::WebPanel* panel = showProductFinderPanel(window);

    ASSERT_TRUE(QTest::qWaitFor([panel] { return panel->link() != nullptr; }, 5000));
    EXPECT_EQ(panel->browser(), nullptr);
    EXPECT_FALSE(web::browserEngineLoaded());
    EXPECT_TRUE(panel->link()->isVisible());
    EXPECT_TRUE(panel->link()->text().contains(kProductFinder));

    testing_support::OpenedAddresses opened;
    QTest::mouseClick(panel->link(), Qt::LeftButton, Qt::NoModifier,
                      panel->link()->rect().center());
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toString(), kProductFinder);
}

// The panel's content is made after the first paint; the Tab key still reaches it where the
// panel stands in its window's keyboard order, not after every other control.
TEST(MissingBrowserModule, LinkTakesThePanelsPlaceInTheKeyboardOrder)
{
    QWidget window;
    window.resize(330, 300);
    auto* before = new QLineEdit(&window);
    auto* panel = new web::WebPanel(&window);
    auto* after = new QLineEdit(&window);
    panel->setGeometry(0, 40, 329, 137);
    after->move(0, 200);
    panel->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(before, panel);
    QWidget::setTabOrder(panel, after);
    panel->setFocusPolicy(Qt::NoFocus);
    panel->navigate(web::ProductFinderAddress());
    testing_support::showAndWait(&window);
    ASSERT_TRUE(QTest::qWaitFor([panel] { return panel->link() != nullptr; }, 5000));
    ASSERT_TRUE(panel->link()->focusPolicy() & Qt::TabFocus);

    // One stop each way: Tab onto the link and on, Shift+Tab back onto it and on.
    testing_support::focus(before);
    testing_support::pressKey(before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), panel->link());
    testing_support::pressKey(panel->link(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), panel->link());
    QTest::keyClick(panel->link(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
}

// A screen reader sees a link named by its address, with why it stands there; Enter, Space
// and the link's own action open it.
TEST(MissingBrowserModule, LinkIsALinkByKeyboardAndForAScreenReader)
{
    QWidget window;
    web::WebPanel* panel = showProductFinderPanel(window);
    ASSERT_TRUE(QTest::qWaitFor([panel] { return panel->link() != nullptr; }, 5000));
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(panel->link());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_EQ(link->text(QAccessible::Name), kProductFinder);
    EXPECT_TRUE(link->state().focusable);

    testing_support::OpenedAddresses opened;
    panel->link()->setFocus(Qt::TabFocusReason);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        QTest::keyClick(panel->link(), key);
    ASSERT_NE(link->actionInterface(), nullptr);
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(opened.urls.size(), 4);
    for (const QUrl& url : opened.urls)
        EXPECT_EQ(url.toString(), kProductFinder);
}

}  // namespace
