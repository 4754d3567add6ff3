// SPDX-License-Identifier: GPL-3.0-or-later
// The web panels, links and closing question in the program's real windows, driven through
// the main window's selector as a user works it.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>

#include "app/main_window.h"
#include "tests/support/gui_helpers.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/message_box.h"
#include "tests/support/opened_addresses.h"
#include "tests/support/windows.h"
#include "web/web_panel.h"

using testing_support::find;
using testing_support::MessageBoxAnswer;
using testing_support::OpenedAddresses;
using testing_support::shownTopLevel;

namespace {

const QString kProductFinder =
    QStringLiteral("http://" MAGCALC_TEST_SITE_HOST "/html/findtransformer.asp?type=show1");
const QByteArray kHomePage = "http://" MAGCALC_TEST_SITE_HOST;
const QByteArray kUsageStats =
    "http://" MAGCALC_TEST_SITE_HOST
    "/html/softusertongji.asp?type=dr&userid=%E5%B7%A5%E5%AD%97%E7%94%B5%E6%84%9F";

// Closes a window with its title bar's button.
void closeByTitleBar(QWidget* window)
{
    ASSERT_NE(window->windowHandle(), nullptr);
    window->windowHandle()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

class Windows : public MainWindowTest {
protected:
    // Chooses a calculator with the selector; returns the window it brought up.
    QWidget* choose(const char* option, const char* window)
    {
        testing_support::click(find<QRadioButton>(window_.get(), QString::fromLatin1(option)));
        QWidget* w = shownTopLevel(window);
        EXPECT_NE(w, nullptr) << window;
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }

    OpenedAddresses opened;
};

void expectPanelLoaded(QWidget* window)
{
    auto* panel = find<web::WebPanel>(window, "WebBrowser1");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), window);
    EXPECT_EQ(panel->url().toString(), kProductFinder);
#if MAGCALC_WEBENGINE
    ASSERT_TRUE(QTest::qWaitFor([panel] { return panel->browser() != nullptr; }, 30000));
    EXPECT_TRUE(
        QTest::qWaitFor([panel] { return panel->shownUrl().toString() == kProductFinder; }, 10000))
        << panel->shownUrl().toString().toStdString();
#else
    ASSERT_NE(panel->link(), nullptr);
    EXPECT_TRUE(panel->link()->text().contains(kProductFinder));
#endif
}

TEST_F(Windows, MainWindowPanelShowsTheProductFinder) { expectPanelLoaded(window_.get()); }

class EachOtherWindow : public Windows,
                        public ::testing::WithParamInterface<testing_support::WindowRow> {};

TEST_P(EachOtherWindow, LoadsItsPanelOnEveryCreation)
{
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        QWidget* w = choose(GetParam().option, GetParam().name);
        ASSERT_NE(w, nullptr);
        expectPanelLoaded(w);
        QPointer<web::WebPanel> panel = find<web::WebPanel>(w, "WebBrowser1");
        // A second choice while it is open brings the same window, not a second load.
        QSignalSpy navigated(panel.data(), &web::WebPanel::urlChanged);
        EXPECT_EQ(choose(GetParam().option, GetParam().name), w);
        EXPECT_EQ(navigated.count(), 0);

        MessageBoxAnswer answer(MessageBoxAnswer::clickNo);
        closeByTitleBar(w);
        EXPECT_TRUE(panel.isNull()) << "the window and its panel are destroyed on close";
    }
}

INSTANTIATE_TEST_SUITE_P(Selector, EachOtherWindow,
                         ::testing::ValuesIn(testing_support::kOpenedWindows.begin(),
                                             testing_support::kOpenedWindows.end()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Windows, LogoAndSiteLinkOpenTheHomePage)
{
    testing_support::click(find<QWidget>(window_.get(), "Image1"));
    QWidget* drumCore = choose("Option2(1)", "Form2");
    ASSERT_NE(drumCore, nullptr);
    auto* label = find<QLabel>(drumCore, "Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(),
              QString::fromUtf8("更多工具请登录网站 ") + MAGCALC_TEST_SITE_DISPLAY_ADDRESS);
    testing_support::click(label);

    ASSERT_EQ(opened.urls.size(), 2);
    EXPECT_EQ(opened.urls[0].toEncoded(), kHomePage);
    EXPECT_EQ(opened.urls[1].toEncoded(), kHomePage);
}

TEST_F(Windows, ClosingTheDrumCoreWindowAndAnsweringYesOpensTheStatistics)
{
    QPointer<QWidget> drumCore = choose("Option2(1)", "Form2");
    ASSERT_FALSE(drumCore.isNull());
    MessageBoxAnswer answer(MessageBoxAnswer::pressEnter);
    closeByTitleBar(drumCore);

    EXPECT_TRUE(answer.came());
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toEncoded(), kUsageStats);
    EXPECT_TRUE(drumCore.isNull());
}

TEST_F(Windows, ClosingTheDrumCoreWindowAndAnsweringNoBringsBackTheMainWindow)
{
    QPointer<QWidget> drumCore = choose("Option2(1)", "Form2");
    ASSERT_FALSE(drumCore.isNull());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QApplication::activeWindow() == drumCore.data(); }, 5000));
    MessageBoxAnswer answer(MessageBoxAnswer::clickNo);
    closeByTitleBar(drumCore);

    EXPECT_TRUE(answer.came());
    EXPECT_TRUE(opened.urls.isEmpty());
    EXPECT_TRUE(drumCore.isNull());
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return QApplication::activeWindow() == window_.get(); }, 5000));
}

TEST_F(Windows, ClosingTheConductorWindowAsksNothing)
{
    QPointer<QWidget> conductor = choose("Option2(2)", "Form3");
    ASSERT_FALSE(conductor.isNull());
    MessageBoxAnswer answer([](QMessageBox* box) { box->reject(); });
    closeByTitleBar(conductor);
    QTest::qWait(300);
    EXPECT_FALSE(answer.came());
    EXPECT_TRUE(conductor.isNull());
    EXPECT_TRUE(opened.urls.isEmpty());
}

}  // namespace
