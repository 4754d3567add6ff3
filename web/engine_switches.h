// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the web engine is told before it starts: its switches (QTWEBENGINE_CHROMIUM_FLAGS) and
// its sandbox. Pure rules here, tested by tables; browser_start.cpp applies them.

#include <QByteArray>

namespace web {

// The switches the engine starts with: those inherited, with the engine's own texts (error
// pages) in Chinese whatever the environment's language; the pages' accessibility trees built
// only when assistive technology is active (it costs every page's process time and memory);
// and the panels' process switches (see engine_switches.cpp). An inherited language switch
// gives way to Chinese; an inherited accessibility or process switch stays, once.
QByteArray engineSwitches(const QByteArray& inherited, bool assistiveTechnology);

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

}  // namespace web
