// SPDX-License-Identifier: GPL-3.0-or-later
// The site's addresses, opening them through the desktop, the two link controls and the
// drum-core window's closing question.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "tests/support/gui_helpers.h"
#include "tests/support/message_box.h"
#include "tests/support/opened_addresses.h"
#include "tests/web/offscreen_messages.h"
#include "ui/colours.h"
#include "web/browser_start.h"
#include "web/engine_switches.h"
#include "web/site.h"
#include "web/site_link.h"

using testing_support::MessageBoxAnswer;
using testing_support::OpenedAddresses;

namespace {

const QString kHost = QStringLiteral(MAGCALC_TEST_SITE_HOST);
const QString kDisplay = QStringLiteral(MAGCALC_TEST_SITE_DISPLAY_ADDRESS);
const QString kPrompt =
    QString::fromUtf8("让我们一起努力，Ostrell助你工作越轻松，万分感谢您的提议！");
const QString kTitle = QString::fromUtf8("Ostrell让天下没有难做的工程！");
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

class ClosingQuestion : public ::testing::Test {
protected:
    void SetUp() override
    {
        main.setObjectName("Form1");
        main.resize(200, 200);
        closing.setObjectName("Form2");
        closing.resize(200, 200);
        testing_support::showAndWait(&main);
        testing_support::showAndWait(&closing);
    }

    QWidget main;
    QWidget closing;
    OpenedAddresses opened;
};

TEST_F(ClosingQuestion, ShowsThePromptWithYesAsDefault)
{
    MessageBoxAnswer answer(MessageBoxAnswer::pressEnter);
    web::askClosingQuestion(&closing);

    ASSERT_TRUE(answer.came());
    EXPECT_EQ(answer.first().text, kPrompt);
    EXPECT_EQ(answer.first().title, kTitle);
    EXPECT_EQ(answer.first().icon, QMessageBox::NoIcon);
    EXPECT_EQ(answer.first().buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(answer.first().defaultButton, QMessageBox::Yes);
    EXPECT_EQ(answer.first().modality, Qt::ApplicationModal);
}

TEST_F(ClosingQuestion, YesOpensTheUsageStatistics)
{
    main.hide();
    MessageBoxAnswer answer(MessageBoxAnswer::clickYes);
    web::askClosingQuestion(&closing);

    ASSERT_TRUE(answer.came());
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toEncoded(),
              "http://" + kHost.toUtf8() + "/html/softusertongji.asp?" + kUsageQueryEncoded);
    EXPECT_FALSE(main.isVisible());
}

TEST_F(ClosingQuestion, EnterAnswersYes)
{
    MessageBoxAnswer answer(MessageBoxAnswer::pressEnter);
    web::askClosingQuestion(&closing);
    ASSERT_TRUE(answer.came());
    EXPECT_EQ(opened.urls.size(), 1);
}

class ClosingQuestionNo : public ClosingQuestion,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(ClosingQuestionNo, BringsTheMainWindowBackAndHidesTheClosingOne)
{
    main.hide();
    const std::string how = GetParam();
    MessageBoxAnswer answer(how == "click No" ? MessageBoxAnswer::clickNo
                                              : MessageBoxAnswer::pressEscape);
    web::askClosingQuestion(&closing);

    ASSERT_TRUE(answer.came());
    EXPECT_TRUE(opened.urls.isEmpty());
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(closing.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &main; }, 5000));
}

INSTANTIATE_TEST_SUITE_P(Answers, ClosingQuestionNo, ::testing::Values("click No", "Esc"),
                         [](const auto& info) {
                             return std::string(info.param) == "Esc" ? "Escape" : "ClickNo";
                         });

// The engine's sandbox as root and for anyone else, by Qt WebEngine's own opt-outs.
struct SandboxCase {
    const char* name;
    unsigned uid;
    const char* disableSandbox;  // QTWEBENGINE_DISABLE_SANDBOX, nullptr: not set
    const char* switches;        // QTWEBENGINE_CHROMIUM_FLAGS
    web::SandboxRule rule;
};

void PrintTo(const SandboxCase& c, std::ostream* os) { *os << c.name; }

class BrowserSandbox : public ::testing::TestWithParam<SandboxCase> {};

TEST_P(BrowserSandbox, RootGetsTheEngineOnlyWhenItTurnedTheSandboxOff)
{
    const SandboxCase c = GetParam();
    EXPECT_EQ(web::browserSandboxRule(
                  c.uid, c.disableSandbox ? QByteArray(c.disableSandbox) : QByteArray(),
                  c.disableSandbox != nullptr, c.switches),
              c.rule);
}

using web::SandboxRule;
INSTANTIATE_TEST_SUITE_P(
    Users, BrowserSandbox,
    ::testing::Values(SandboxCase{"RootAsIs", 0, nullptr, "", SandboxRule::RefusedToRoot},
                      SandboxCase{"RootWithOtherSwitches", 0, nullptr, "--disable-gpu --lang=de",
                                  SandboxRule::RefusedToRoot},
                      SandboxCase{"RootVariableEmpty", 0, "", "", SandboxRule::RefusedToRoot},
                      SandboxCase{"RootVariableZero", 0, "0", "", SandboxRule::RefusedToRoot},
                      SandboxCase{"RootVariableNotANumber", 0, "yes", "",
                                  SandboxRule::RefusedToRoot},
                      SandboxCase{"RootSwitchLookalike", 0, nullptr,
                                  "--no-sandboxes --no-sandbox=0", SandboxRule::RefusedToRoot},
                      SandboxCase{"RootVariableOne", 0, "1", "", SandboxRule::OffAsAsked},
                      SandboxCase{"RootNoSandboxSwitch", 0, nullptr, "--disable-gpu --no-sandbox",
                                  SandboxRule::OffAsAsked},
                      SandboxCase{"RootBoth", 0, "1", " --no-sandbox ", SandboxRule::OffAsAsked},
                      SandboxCase{"UserAsIs", 1000, nullptr, "", SandboxRule::On},
                      SandboxCase{"UserVariableOne", 1000, "1", "", SandboxRule::On},
                      SandboxCase{"UserOne", 1, nullptr, "", SandboxRule::On},
                      SandboxCase{"Nobody", 65534, "1", "--no-sandbox", SandboxRule::On}),
    [](const auto& info) { return std::string(info.param.name); });

struct EngineSwitchCase {
    const char* inherited;
    bool accessibilityBus;
    const char* expected;
};

class EngineSwitches : public ::testing::TestWithParam<EngineSwitchCase> {};

TEST_P(EngineSwitches, ChineseAlwaysAccessibilityWithTheAccessibilityBusOneProcessForTheSite)
{
    const EngineSwitchCase c = GetParam();
    EXPECT_EQ(web::engineSwitches(c.inherited, c.accessibilityBus), QByteArray(c.expected));
}

#define PANEL_PROCESSES " --process-per-site --no-unsandboxed-zygote"
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineSwitches,
    ::testing::Values(
        EngineSwitchCase{"", false, "--lang=zh-CN" PANEL_PROCESSES},
        EngineSwitchCase{"   ", false, "--lang=zh-CN" PANEL_PROCESSES},
        EngineSwitchCase{"", true, "--lang=zh-CN --force-renderer-accessibility" PANEL_PROCESSES},
        // What the user's environment asks for stays, its language excepted.
        EngineSwitchCase{"--disable-gpu", false, "--disable-gpu --lang=zh-CN" PANEL_PROCESSES},
        EngineSwitchCase{"--lang=en-US --disable-gpu", false,
                         "--disable-gpu --lang=zh-CN" PANEL_PROCESSES},
        EngineSwitchCase{
            " --disable-gpu  --lang=de ", true,
            "--disable-gpu --lang=zh-CN --force-renderer-accessibility" PANEL_PROCESSES},
        // Accessibility asked for by the environment stays asked for, once.
        EngineSwitchCase{"--force-renderer-accessibility", false,
                         "--lang=zh-CN --force-renderer-accessibility" PANEL_PROCESSES},
        EngineSwitchCase{"--force-renderer-accessibility", true,
                         "--lang=zh-CN --force-renderer-accessibility" PANEL_PROCESSES},
        // The panels' process switches, inherited, are not doubled; a process model the user
        // chose stays.
        EngineSwitchCase{"--process-per-site", false,
                         "--process-per-site --lang=zh-CN --no-unsandboxed-zygote"},
        EngineSwitchCase{"--no-unsandboxed-zygote --process-per-site", false,
                         "--no-unsandboxed-zygote --process-per-site --lang=zh-CN"},
        EngineSwitchCase{"--single-process", false,
                         "--single-process --lang=zh-CN" PANEL_PROCESSES},
        EngineSwitchCase{"--no-sandbox", false, "--no-sandbox --lang=zh-CN" PANEL_PROCESSES}));
#undef PANEL_PROCESSES

// The late shared context relies on Qt's private functions: only the versions checked with
// it take that route, every other one (older, newer, between) the documented attribute.
struct QtVersionCase {
    int major, minor;
    bool late;
};

class LateSharedContext : public ::testing::TestWithParam<QtVersionCase> {};

TEST_P(LateSharedContext, OnlyOnTheCheckedQt)
{
    const QtVersionCase c = GetParam();
    EXPECT_EQ(web::lateSharedContextSupported(c.major, c.minor), c.late)
        << "Qt " << c.major << '.' << c.minor;
}

INSTANTIATE_TEST_SUITE_P(QtVersions, LateSharedContext,
                         ::testing::Values(QtVersionCase{6, 4, true}, QtVersionCase{6, 8, true},
                                           QtVersionCase{6, 3, false}, QtVersionCase{6, 5, false},
                                           QtVersionCase{6, 6, false}, QtVersionCase{6, 7, false},
                                           QtVersionCase{6, 9, false}, QtVersionCase{5, 4, false},
                                           QtVersionCase{5, 8, false}, QtVersionCase{7, 4, false},
                                           QtVersionCase{7, 8, false}));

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
