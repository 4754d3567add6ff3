// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the web engine is told before it starts: its switches (those of
// QTWEBENGINE_CHROMIUM_FLAGS with the program's own) and its sandbox. Pure rules here, tested by tables; browser_start.cpp applies them.

#include <QByteArray>
#include <QString>

namespace web {

// The switches the engine starts with: those inherited, with the engine's own texts (error
// pages) in Chinese whatever the environment's language; the pages' accessibility trees built
// whenever the accessibility bus runs, so that a screen reader started later finds them too
// (the engine reads its switches once; measured: about 3 MB for the page process), and not
// without the bus, where nothing could read them;
// and the panels' process switches (see engine_switches.cpp). An inherited language switch
// gives way to Chinese; an inherited accessibility or process switch stays, once.
QByteArray engineSwitches(const QByteArray& inherited, bool accessibilityBus);

// Chromium's sandbox cannot start in a process running as root, and the engine would then run
// every page (fetched over plain http) as root without it. As root the engine starts only when
// the user turned the sandbox off through Qt WebEngine's own switches
// (QTWEBENGINE_DISABLE_SANDBOX=1, or --no-sandbox among QTWEBENGINE_CHROMIUM_FLAGS); the panels
// show their links otherwise. Anyone else keeps the sandbox: an inherited
// QTWEBENGINE_DISABLE_SANDBOX is dropped.
enum class SandboxRule {
    On,             // the engine starts with its sandbox
    OffAsAsked,     // root, who turned it off: the engine starts without it
    RefusedToRoot,  // root, who did not: the engine does not start
};
SandboxRule browserSandboxRule(unsigned effectiveUid, const QByteArray& disableSandboxVariable,
                               bool disableSandboxSet, const QByteArray& inheritedSwitches);

// Where the engine sends an http request, as its own proxy switches say (Chromium's
// --proxy-server, --no-proxy-server, --proxy-pac-url and --proxy-auto-detect): the switches
// come before the system's proxy settings.
struct SwitchedProxy {
    enum Kind {
        NotNamed,  // no proxy switch: the system's settings hold
        Direct,    // the engine connects to the site itself
        Proxy,     // the engine connects to host:port
        Unknown,   // a script or the network decides (PAC, auto-detection): not known beforehand
    };
    Kind kind = NotNamed;
    QString host;
    int port = 0;
    bool operator==(const SwitchedProxy&) const = default;
};
SwitchedProxy proxyFromSwitches(const QByteArray& switches);

}  // namespace web
