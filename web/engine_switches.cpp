// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/engine_switches.h"

#include <QList>
#include <QUrl>

namespace web {

namespace {

const QByteArray kAccessibility = "--force-renderer-accessibility";

// Chromium's switches for the panels' processes. Every panel shows the same site, so one page
// process serves them all (a page of another site, reached by a link, still gets its own); and
// the helper that Chromium keeps for unsandboxed services is not started, since nothing of the
// panels runs in one (the GPU is not used): each helper process costs its own copy of the
// engine's relocated data (measured: 5 processes become 3, about 125 MB less). The sandboxed
// helper that starts page processes stays, and with it the sandbox.
const QByteArray kPanelProcessSwitches[] = {"--process-per-site", "--no-unsandboxed-zygote"};

QList<QByteArray> words(const QByteArray& switches)
{
    QList<QByteArray> list;
    for (const QByteArray& s : switches.split(' '))
        if (!s.isEmpty())
            list << s;
    return list;
}

}  // namespace

QByteArray engineSwitches(const QByteArray& inherited, bool accessibilityBus)
{
    QList<QByteArray> switches;
    bool accessibility = accessibilityBus;
    for (const QByteArray& s : words(inherited)) {
        if (s == kAccessibility)
            accessibility = true;
        else if (!s.startsWith("--lang="))
            switches << s;
    }
    switches << "--lang=zh-CN";
    if (accessibility)
        switches << kAccessibility;
    for (const QByteArray& s : kPanelProcessSwitches)
        if (!switches.contains(s))
            switches << s;
    return switches.join(' ');
}

SandboxRule browserSandboxRule(unsigned effectiveUid, const QByteArray& disableSandboxVariable,
                               bool disableSandboxSet, const QByteArray& inheritedSwitches)
{
    if (effectiveUid != 0)
        return SandboxRule::On;
    bool ok = false;
    const bool variable =
        disableSandboxSet && disableSandboxVariable.trimmed().toInt(&ok) != 0 && ok;
    if (variable || words(inheritedSwitches).contains("--no-sandbox"))
        return SandboxRule::OffAsAsked;
    return SandboxRule::RefusedToRoot;
}

namespace {

// One proxy of --proxy-server: "[scheme://]host[:port]", the port by the scheme when left out
// (Chromium's defaults: 80 for http, 443 for https, 1080 for socks).
SwitchedProxy oneProxy(const QByteArray& text)
{
    const QString given = QString::fromLatin1(text.trimmed());
    if (given == QLatin1String("direct://"))
        return {SwitchedProxy::Direct, {}, 0};
    const QUrl url(given.contains(QLatin1String("://")) ? given
                                                        : QStringLiteral("http://") + given);
    const QString scheme = url.scheme().toLower();
    int port = 80;
    if (scheme == QLatin1String("https"))
        port = 443;
    else if (scheme.startsWith(QLatin1String("socks")))
        port = 1080;
    if (!url.isValid() || url.host().isEmpty())
        return {SwitchedProxy::Unknown, {}, 0};
    return {SwitchedProxy::Proxy, url.host(), url.port(port)};
}

}  // namespace

// --proxy-server holds one proxy for every scheme, or rules "http=a:8080;https=b:8443" of which
// an http request takes "http=" (else a rule without a scheme). The last switch of a kind wins,
// as Chromium reads them; --no-proxy-server comes before all others.
SwitchedProxy proxyFromSwitches(const QByteArray& switches)
{
    QByteArray server;
    bool any = false, none = false, decided = false;
    for (const QByteArray& s : words(switches)) {
        if (s == "--no-proxy-server")
            none = true;
        else if (s.startsWith("--proxy-server=")) {
            server = s.mid(int(sizeof "--proxy-server=") - 1);
            any = true;
        } else if (s.startsWith("--proxy-pac-url=") || s == "--proxy-auto-detect")
            decided = true;
    }
    if (none)
        return {SwitchedProxy::Direct, {}, 0};
    if (any) {
        QByteArray forAll, forHttp;
        bool httpRule = false;
        for (const QByteArray& rule : server.split(';')) {
            const int eq = rule.indexOf('=');
            if (eq < 0)
                forAll = rule;
            else if (rule.left(eq).trimmed().toLower() == "http") {
                forHttp = rule.mid(eq + 1);
                httpRule = true;
            }
        }
        const QByteArray chosen = httpRule ? forHttp : forAll;
        return chosen.trimmed().isEmpty() ? SwitchedProxy{SwitchedProxy::Direct, {}, 0}
                                          : oneProxy(chosen);
    }
    if (decided)
        return {SwitchedProxy::Unknown, {}, 0};
    return {};
}

}  // namespace web
