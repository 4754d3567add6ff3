// SPDX-License-Identifier: GPL-3.0-or-later
// The site's addresses, opening them through the desktop, and the two link controls.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/support/gui_helpers.h"
#include "tests/support/opened_addresses.h"
#include "tests/web/offscreen_messages.h"
#include "ui/colours.h"
#include "web/site.h"
#include "web/site_link.h"

using testing_support::OpenedAddresses;

namespace {

const QString kHost = QStringLiteral(MAGCALC_TEST_SITE_HOST);
const QString kDisplay = QStringLiteral(MAGCALC_TEST_SITE_DISPLAY_ADDRESS);
// "工字电感" in UTF-8, percent-encoded.
const QByteArray kUsageQueryEncoded = "type=dr&userid=%E5%B7%A5%E5%AD%97%E7%94%B5%E6%84%9F";

TEST(SiteAddresses, AreBuiltFromTheHost)
{
    EXPECT_EQ(web::SiteHost(), kHost);
    EXPECT_EQ(web::SiteDisplayAddress(), kDisplay);
    EXPECT_EQ(web::ProductFinderAddress(), kHost + "/html/findtransformer.asp?type=show1");
    EXPECT_EQ(web::HomePageAddress(), kHost);
    EXPECT_EQ(web::UsageStatsAddress(),
              "http://" + kHost
                  + "/html/softusertongji.asp?type=dr&userid=" + QString::fromUtf8("工字电感"));
}

TEST(SiteAddresses, DefaultHostsAreReservedExampleNames)
{
    // The configured names must not point at somebody's real site by accident.
    EXPECT_TRUE(kHost.endsWith(".example")) << kHost.toStdString();
    EXPECT_TRUE(kDisplay.endsWith(".example")) << kDisplay.toStdString();
}

struct OpenCase {
    const char* address;
    const char* opened;  // as handed to the desktop, percent-encoded
};

class OpenAddress : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenAddress, HandsTheDesktopAnHttpAddress)
{
    OpenedAddresses opened;
    web::openAddress(QString::fromUtf8(GetParam().address));
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toEncoded(), QByteArray(GetParam().opened));
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenAddress,
    ::testing::Values(
        OpenCase{"www.ostrell.example", "http://www.ostrell.example"},
        OpenCase{"www.ostrell.example/html/findtransformer.asp?type=show1",
                 "http://www.ostrell.example/html/findtransformer.asp?type=show1"},
        OpenCase{"http://www.ostrell.example/html/softusertongji.asp?type=dr&userid=工字电感",
                 "http://www.ostrell.example/html/softusertongji.asp?type=dr&userid="
                 "%E5%B7%A5%E5%AD%97%E7%94%B5%E6%84%9F"},
        OpenCase{"https://tools.ostrell.example/", "https://tools.ostrell.example/"}));

TEST(OpenAddress, UsageStatsGoesOutUtf8Encoded)
{
    OpenedAddresses opened;
    web::openAddress(web::UsageStatsAddress());
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toEncoded(),
              "http://" + kHost.toUtf8() + "/html/softusertongji.asp?" + kUsageQueryEncoded);
}

TEST(OpenAddress, NothingUsableOpensNothing)
{
    OpenedAddresses opened;
    web::openAddress(QString());
    EXPECT_TRUE(opened.urls.isEmpty());
}

QByteArray homePage() { return "http://" + kHost.toUtf8(); }

TEST(SiteLinkLabel, ReadsAsALinkAndOpensTheHomePage)
{
    QWidget window;
    window.resize(400, 100);
    auto* label = new QLabel(&window);
    label->setObjectName("Label1");
    label->move(0, 20);
    web::setupSiteLinkLabel(label);
    testing_support::showAndWait(&window);

    EXPECT_EQ(label->text(), QString::fromUtf8("更多工具请登录网站 ") + kDisplay);
    // The highlight colour where it reads on the window colour; else the nearest shade of its
    // hue that does (the default light palette's blue has only 3.7 : 1 on white).
    const QColor highlight = window.palette().color(QPalette::Highlight);
    const QColor text = label->palette().color(QPalette::WindowText);
    EXPECT_GE(ui::contrastRatio(text, window.palette().color(QPalette::Base)), 4.5);
    EXPECT_LT(ui::contrastRatio(text, window.palette().color(QPalette::Base)), 4.7);
    EXPECT_NEAR(text.hslHueF(), highlight.hslHueF(), 0.01);
    EXPECT_LT(text.lightness(), highlight.lightness());
    EXPECT_EQ(label->palette().color(QPalette::Window), window.palette().color(QPalette::Base));
    EXPECT_TRUE(label->autoFillBackground());
    EXPECT_EQ(label->pos(), QPoint(0, 20));
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));

    OpenedAddresses opened;
    testing_support::click(label);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toEncoded(), homePage());
}

TEST(HomePageClick, OnlyALeftClickInsideOpens)
{
    QWidget window;
    window.resize(400, 200);
    auto* logo = new QLabel(&window);
    logo->setGeometry(10, 10, 200, 60);
    web::openHomePageOnClick(logo);
    testing_support::showAndWait(&window);
    OpenedAddresses opened;

    QTest::mouseClick(logo, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mousePress(logo, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(logo, Qt::LeftButton, Qt::NoModifier, QPoint(300, 150));  // dragged off
    EXPECT_TRUE(opened.urls.isEmpty());

    testing_support::click(logo);
    testing_support::click(logo);
    ASSERT_EQ(opened.urls.size(), 2);
    EXPECT_EQ(opened.urls[0].toEncoded(), homePage());
    EXPECT_EQ(opened.urls[1].toEncoded(), homePage());
}

// The web tests drop the offscreen GPU probe's report and nothing else: a line that differs
// in any way, or another failure of the engine's start, still reaches the output.
struct ProbeLineCase {
    const char* message;
    bool dropped;
};

class OffscreenGpuProbe : public ::testing::TestWithParam<ProbeLineCase> {};

TEST_P(OffscreenGpuProbe, OnlyItsOwnLinesAreDropped)
{
    const ProbeLineCase c = GetParam();
    EXPECT_EQ(webtest::isOffscreenGpuProbeLine(QString::fromUtf8(c.message)), c.dropped)
        << c.message;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, OffscreenGpuProbe,
    ::testing::Values(
        ProbeLineCase{"QRhiGles2: Failed to create temporary context", true},
        ProbeLineCase{"QRhiGles2: Failed to create context", true},
        ProbeLineCase{"This plugin does not support createPlatformVulkanInstance", true},
        ProbeLineCase{"QVulkanInstance: Failed to initialize Vulkan", true},
        ProbeLineCase{"Unable to detect GPU vendor.", true},
        ProbeLineCase{"QRhiGles2: Failed to create context: out of memory", false},
        ProbeLineCase{"Failed to create context", false},
        ProbeLineCase{"qrhigles2: failed to create context", false},
        ProbeLineCase{"WebEngineContext used before QtWebEngineCore::initialize() or OpenGL "
                      "context creation failed.",
                      false},
        ProbeLineCase{"Render process exited with code 139 (crashed)", false},
        ProbeLineCase{"", false}));

}  // namespace
