// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/engine_switches.h"

#include <QList>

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

}  // namespace web
