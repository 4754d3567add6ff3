// SPDX-License-Identifier: GPL-3.0-or-later
// The web engine's start: the sandbox's rule for root and for anyone else, the switches the
// engine is handed and the proxy they name, and the Qt versions that take the late shared
// OpenGL context.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "web/browser_start.h"
#include "web/engine_switches.h"
#ifndef _WIN32
#include "web/site_answers.h"

#include <cstdlib>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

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

// Where the engine sends an http request by its own proxy switches, asked before it starts.
struct ProxySwitchCase {
    const char* name;
    const char* switches;
    web::SwitchedProxy expected;
};

void PrintTo(const ProxySwitchCase& c, std::ostream* os) { *os << c.name; }

class EngineProxySwitches : public ::testing::TestWithParam<ProxySwitchCase> {};

TEST_P(EngineProxySwitches, NameTheFirstHopOfAnHttpRequest)
{
    const ProxySwitchCase c = GetParam();
    const web::SwitchedProxy got = web::proxyFromSwitches(c.switches);
    EXPECT_EQ(got.kind, c.expected.kind);
    EXPECT_EQ(got.host.toStdString(), c.expected.host.toStdString());
    EXPECT_EQ(got.port, c.expected.port);
}

using web::SwitchedProxy;
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineProxySwitches,
    ::testing::Values(
        ProxySwitchCase{"None", "--lang=zh-CN --process-per-site", {}},
        ProxySwitchCase{"HostAndPort",
                        "--proxy-server=127.0.0.1:3128",
                        {SwitchedProxy::Proxy, "127.0.0.1", 3128}},
        ProxySwitchCase{"HttpScheme",
                        "--lang=zh-CN --proxy-server=http://proxy.plant:8080",
                        {SwitchedProxy::Proxy, "proxy.plant", 8080}},
        ProxySwitchCase{"PortByScheme",
                        "--proxy-server=http://proxy.plant",
                        {SwitchedProxy::Proxy, "proxy.plant", 80}},
        ProxySwitchCase{
            "Socks", "--proxy-server=socks5://10.0.0.1", {SwitchedProxy::Proxy, "10.0.0.1", 1080}},
        ProxySwitchCase{
            "IPv6", "--proxy-server=http://[::1]:3128", {SwitchedProxy::Proxy, "::1", 3128}},
        ProxySwitchCase{"RulesHttpFirst",
                        "--proxy-server=https=a:1;http=b:2;c:3",
                        {SwitchedProxy::Proxy, "b", 2}},
        ProxySwitchCase{
            "RulesForAll", "--proxy-server=https=a:1;c:3", {SwitchedProxy::Proxy, "c", 3}},
        ProxySwitchCase{
            "RulesWithoutHttp", "--proxy-server=https=a:1", {SwitchedProxy::Direct, "", 0}},
        ProxySwitchCase{"Direct", "--proxy-server=direct://", {SwitchedProxy::Direct, "", 0}},
        ProxySwitchCase{
            "LastWins", "--proxy-server=a:1 --proxy-server=b:2", {SwitchedProxy::Proxy, "b", 2}},
        ProxySwitchCase{"NoProxyComesFirst",
                        "--proxy-server=a:1 --no-proxy-server",
                        {SwitchedProxy::Direct, "", 0}},
        ProxySwitchCase{
            "Script", "--proxy-pac-url=http://wpad/wpad.dat", {SwitchedProxy::Unknown, "", 0}},
        ProxySwitchCase{"AutoDetect", "--proxy-auto-detect", {SwitchedProxy::Unknown, "", 0}},
        ProxySwitchCase{"ServerBeforeScript",
                        "--proxy-auto-detect --proxy-server=a:1",
                        {SwitchedProxy::Proxy, "a", 1}},
        ProxySwitchCase{"Lookalike", "--proxy-servers=a:1 --xproxy-server=b:2", {}}),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// The system's proxy list (libproxy's answer, in its order) as the hop the site check asks, the
// way Qt reads such a list for an http request.
struct SystemListCase {
    const char* name;
    std::vector<std::string> list;
    web::Hop expected;
};

void PrintTo(const SystemListCase& c, std::ostream* os) { *os << c.name; }

class SystemProxyList : public ::testing::TestWithParam<SystemListCase> {};

TEST_P(SystemProxyList, FirstUsableEntryIsTheHop)
{
    const SystemListCase c = GetParam();
    web::SiteQuestion site;
    site.host = "www.site.example";
    site.port = 8080;
    EXPECT_EQ(web::hopFromSystemList(c.list, site), c.expected);
}

const web::Hop kSite{"www.site.example", 8080, "site"};

INSTANTIATE_TEST_SUITE_P(
    Lists, SystemProxyList,
    ::testing::Values(
        SystemListCase{"Empty", {}, kSite}, SystemListCase{"Direct", {"direct://"}, kSite},
        SystemListCase{"Http", {"http://proxy.plant:3128"}, {"proxy.plant", 3128, "proxy"}},
        SystemListCase{
            "HttpUpperCase", {"HTTP://proxy.plant:3128/"}, {"proxy.plant", 3128, "proxy"}},
        SystemListCase{"HttpPortByScheme", {"http://proxy.plant"}, {"proxy.plant", 80, "proxy"}},
        SystemListCase{
            "WithUser", {"http://me:secret@proxy.plant:8000"}, {"proxy.plant", 8000, "proxy"}},
        SystemListCase{"IPv6", {"http://[fd00::1]:3128"}, {"fd00::1", 3128, "proxy"}},
        SystemListCase{"Socks", {"socks://10.0.0.1"}, {"10.0.0.1", 1080, "proxy"}},
        SystemListCase{"Socks5", {"socks5://10.0.0.1:9050"}, {"10.0.0.1", 9050, "proxy"}},
        SystemListCase{"Socks4PassedOver", {"socks4://10.0.0.1:1080"}, kSite},
        SystemListCase{"FtpPassedOver", {"ftp://ftp.plant:21", "http://p:1"}, {"p", 1, "proxy"}},
        SystemListCase{"ScriptAddressPassedOver", {"pac+http://wpad/wpad.dat"}, kSite},
        SystemListCase{"WpadPassedOver", {"wpad://", "direct://"}, kSite},
        SystemListCase{"DirectBeforeProxy", {"direct://", "http://p:1"}, kSite},
        SystemListCase{"ProxyBeforeDirect", {"http://p:1", "direct://"}, {"p", 1, "proxy"}},
        SystemListCase{"BrokenPortPassedOver", {"http://p:99999", "http://q:2"}, {"q", 2, "proxy"}},
        SystemListCase{"NoHostPassedOver", {"http://:3128"}, kSite},
        SystemListCase{"NotAUrl", {"proxy.plant:3128"}, kSite}),
    [](const auto& info) { return std::string(info.param.name); });

// The machine itself is asked directly, whatever proxy is named.
TEST(SiteCheckHop, OwnMachineGoesDirect)
{
    for (const char* own : {"localhost", "LocalHost.", "a.localhost", "127.0.0.1", "127.3.2.1",
                            "::1", "[::1]", "::ffff:127.0.0.1"}) {
        EXPECT_TRUE(web::isOwnMachine(own)) << own;
        web::SiteQuestion q;
        q.host = own;
        q.switched = web::SiteQuestion::Switched::Proxy;
        q.proxyHost = "proxy.plant";
        q.proxyPort = 3128;
        EXPECT_EQ(web::firstHop(q).what, "site") << own;
    }
    for (const char* other : {"localhost.example", "mylocalhost", "128.0.0.1", "::2",
                              "::ffff:10.0.0.1", "www.site.example"})
        EXPECT_FALSE(web::isOwnMachine(other)) << other;
}

// A socket bound to a free port on 127.0.0.1, listening or not; its port.
struct LoopbackPort {
    explicit LoopbackPort(bool listening)
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), size) == 0
            && (!listening || ::listen(fd, 4) == 0)
            && ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
            port = ntohs(a.sin_port);
    }
    ~LoopbackPort() { ::close(fd); }
    int fd = -1;
    int port = 0;
};

// The connection is opened for real: a listening port answers; a port bound but not
// listening refuses; a deadline already over asks nothing.
TEST(SiteCheckHop, ConnectsOnlyWhereSomethingListens)
{
    const LoopbackPort open(true), closed(false);
    ASSERT_NE(open.port, 0);
    ASSERT_NE(closed.port, 0);
    const std::int64_t later = web::monotonicMs() + 3000;
    EXPECT_TRUE(web::connects({"127.0.0.1", open.port, "site"}, later));
    EXPECT_TRUE(web::connects({"localhost", open.port, "site"}, later));
    EXPECT_FALSE(web::connects({"127.0.0.1", closed.port, "site"}, later));
    EXPECT_FALSE(web::connects({"127.0.0.1", open.port, "site"}, web::monotonicMs() - 1));
}

// With no engine switch, the system's proxy is libproxy's word, which reads the environment's
// http_proxy (and no_proxy) as Qt's own question would.
TEST(SiteCheckHop, SystemProxyFromTheEnvironment)
{
    ::setenv("http_proxy", "http://127.0.0.1:3128", 1);
    ::setenv("no_proxy", "nearby.example", 1);
    web::SiteQuestion far;
    far.url = "http://www.site.example/page";
    far.host = "www.site.example";
    web::SiteQuestion near = far;
    near.url = "http://nearby.example/page";
    near.host = "nearby.example";
    const web::Hop farHop = web::firstHop(far), nearHop = web::firstHop(near);
    ::unsetenv("http_proxy");
    ::unsetenv("no_proxy");
    EXPECT_EQ(farHop, (web::Hop{"127.0.0.1", 3128, "proxy"}));
    EXPECT_EQ(nearHop, (web::Hop{"nearby.example", 80, "site"}));
    // The engine's own switch comes first.
    far.switched = web::SiteQuestion::Switched::Direct;
    EXPECT_EQ(web::firstHop(far), (web::Hop{"www.site.example", 80, "site"}));
}
#endif

}  // namespace
