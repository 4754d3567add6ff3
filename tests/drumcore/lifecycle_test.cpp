// SPDX-License-Identifier: GPL-3.0-or-later
// The window's web panel, its site link, its closing and its life as the single drum-core
// window of the program.

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "tests/drumcore/drumcore_fixture.h"
#include "tests/support/message_box.h"
#include "tests/support/opened_addresses.h"
#include "ui/colours.h"
#include "ui/tool_window.h"
#include "web/site.h"
#include "web/site_link.h"
#include "web/web_panel.h"

using namespace testing_support;

namespace {

TEST_F(DrumCoreTest, WebPanelShowsTheProductFinderAtItsPlace)
{
    auto* panel = find<web::WebPanel>(window_, "WebBrowser1");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), window_.data());
    EXPECT_EQ(panel->geometry(), QRect(0, 464, 329, 137));
    EXPECT_EQ(panel->url(), QUrl::fromUserInput(web::ProductFinderAddress()));
}

TEST_F(DrumCoreTest, LinkLabelOpensTheHomePage)
{
    QLabel* link = find<QLabel>(window_, "Label1");
    EXPECT_EQ(link->text(), QString::fromUtf8("更多工具请登录网站 ") + web::SiteDisplayAddress());
    EXPECT_EQ(link->parentWidget()->objectName(), QStringLiteral("Frame2"));
    // The highlight colour, or a shade of it that reads on the window colour.
    EXPECT_EQ(link->palette().color(QPalette::WindowText),
              web::linkColour(QApplication::palette()));
    EXPECT_GE(ui::contrastRatio(link->palette().color(QPalette::WindowText),
                                link->palette().color(QPalette::Window)),
              4.5);
    OpenedAddresses opened;
    click(link);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.front(), QUrl::fromUserInput(web::HomePageAddress()));
}

TEST_F(DrumCoreTest, ClosingAsksAndDestroysTheWindow)
{
    MessageBoxAnswer answer(MessageBoxAnswer::clickNo);
    window_->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(answer.count(), 1);
    EXPECT_TRUE(window_.isNull());
}

TEST_F(DrumCoreTest, SecondCloseWhileAskingIsLeftToTheFirst)
{
    MessageBoxAnswer answer([this](QMessageBox* box) {
        if (window_)
            window_->close();  // e.g. the close button again, while the question is open
        if (QApplication::activeModalWidget() == box)
            MessageBoxAnswer::clickNo(box);
    });
    window_->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(answer.count(), 1);
    EXPECT_TRUE(window_.isNull());
}

TEST_F(DrumCoreTest, ReopenedWindowStartsFromItsDefaults)
{
    delete window_.data();
    ui::SingleWindow<DrumCoreWindow> single;
    window_ = single.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.data()));
    chooseCoreType(1);
    clickOn("Option2");
    type(17, "900");
    // Shown again while open: the same window with its texts.
    EXPECT_EQ(single.show(), window_.data());
    EXPECT_EQ(text(17), "900");
    {
        MessageBoxAnswer answer(MessageBoxAnswer::clickNo);
        window_->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(answer.count(), 1);
    }
    ASSERT_TRUE(window_.isNull());
    window_ = single.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.data()));
    EXPECT_EQ(texts(), defaultTexts());
    EXPECT_EQ(coreType()->currentText(), QStringLiteral("DR CORE"));
    EXPECT_EQ(shownFigure(), "DRCORE");
    EXPECT_EQ(label6(), "长D");
    // The panel starts again with the same address.
    EXPECT_EQ(find<web::WebPanel>(window_, "WebBrowser1")->url(),
              QUrl::fromUserInput(web::ProductFinderAddress()));
    window_ = nullptr;  // the SingleWindow deletes it
}

}  // namespace
