// SPDX-License-Identifier: GPL-3.0-or-later
// The web panels, links and closing question in the program's real windows, driven through
// the main window's selector as a user works it.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

#include "app/main_window.h"
#include "tests/support/gui_helpers.h"
#include "tests/support/opened_addresses.h"
#include "tests/support/windows.h"
#include "web/web_panel.h"

using testing_support::find;
using testing_support::OpenedAddresses;

namespace {

const QString kProductFinder =
    QStringLiteral("http://" MAGCALC_TEST_SITE_HOST "/html/findtransformer.asp?type=show1");
const QByteArray kHomePage = "http://" MAGCALC_TEST_SITE_HOST;
const QByteArray kUsageStats =
    "http://" MAGCALC_TEST_SITE_HOST
    "/html/softusertongji.asp?type=dr&userid=%E5%B7%A5%E5%AD%97%E7%94%B5%E6%84%9F";

QWidget* shownTopLevel(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

// Closes a window with its title bar's button.
void closeByTitleBar(QWidget* window)
{
    ASSERT_NE(window->windowHandle(), nullptr);
    window->windowHandle()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// Answers the next message box with answer(box); reports whether one came.
void answerNextMessageBox(bool* came, std::function<void(QMessageBox*)> answer, int tries = 300)
{
    QTimer::singleShot(10, [came, answer, tries] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *came = true;
            answer(box);
        } else if (tries > 0) {
            answerNextMessageBox(came, answer, tries - 1);
        }
    });
}

class Windows : public ::testing::Test {
protected:
    void SetUp() override
    {
        main = std::make_unique<MainWindow>();
        main->load();
        testing_support::showAndWait(main.get());
    }
    void TearDown() override
    {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Chooses a calculator with the selector; returns the window it brought up.
    QWidget* choose(const char* option, const char* window)
    {
        testing_support::click(find<QRadioButton>(main.get(), QString::fromLatin1(option)));
        QWidget* w = shownTopLevel(window);
        EXPECT_NE(w, nullptr) << window;
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }

    std::unique_ptr<MainWindow> main;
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

TEST_F(Windows, MainWindowPanelShowsTheProductFinder) { expectPanelLoaded(main.get()); }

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

        bool asked = false;
        answerNextMessageBox(
            &asked, [](QMessageBox* box) { testing_support::click(box->button(QMessageBox::No)); });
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
    testing_support::click(find<QWidget>(main.get(), "Image1"));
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
    bool asked = false;
    answerNextMessageBox(&asked, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    closeByTitleBar(drumCore);

    EXPECT_TRUE(asked);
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
    bool asked = false;
    answerNextMessageBox(
        &asked, [](QMessageBox* box) { testing_support::click(box->button(QMessageBox::No)); });
    closeByTitleBar(drumCore);

    EXPECT_TRUE(asked);
    EXPECT_TRUE(opened.urls.isEmpty());
    EXPECT_TRUE(drumCore.isNull());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return QApplication::activeWindow() == main.get(); }, 5000));
}

TEST_F(Windows, ClosingTheConductorWindowAsksNothing)
{
    QPointer<QWidget> conductor = choose("Option2(2)", "Form3");
    ASSERT_FALSE(conductor.isNull());
    bool asked = false;
    answerNextMessageBox(
        &asked, [](QMessageBox* box) { box->reject(); }, 20);
    closeByTitleBar(conductor);
    QTest::qWait(300);
    EXPECT_FALSE(asked);
    EXPECT_TRUE(conductor.isNull());
    EXPECT_TRUE(opened.urls.isEmpty());
}

}  // namespace
