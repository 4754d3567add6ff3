// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting the web engine: the process set-up it needs and the loading of the browser module.

#include <QByteArray>
#include <QString>

class QWidget;

namespace web {

// Chromium's sandbox cannot start in a process running as root; anywhere else it stays on.
bool browserSandboxOff(unsigned effectiveUid);
// Turns the browser's sandbox off for root and makes sure it is on for anyone else (a
// QTWEBENGINE_DISABLE_SANDBOX inherited from the environment is dropped).
void applyBrowserSandboxRule(unsigned effectiveUid);

// The switches the engine starts with (QTWEBENGINE_CHROMIUM_FLAGS): those inherited, with the
// engine's own texts (error pages) in Chinese whatever the environment's language, and the
// pages' accessibility trees built only when assistive technology is active (it costs every
// page's process time and memory). An inherited language switch gives way to Chinese; an
// inherited accessibility switch stays.
QByteArray engineSwitches(const QByteArray& inherited, bool assistiveTechnology);

// Whether assistive technology is active, by the rule Qt's own bridge to it follows, read at
// this moment (Qt's bridge may not have heard its answer yet).
bool assistiveTechnologyActive();

// Whether this Qt lets the browser module supply the shared OpenGL context after the
// QApplication exists (checked with Qt 6.4 and 6.8). Otherwise beforeApplication() sets
// Qt::AA_ShareOpenGLContexts, the route Qt documents, which costs every start-up a GL context.
bool lateSharedContextSupported(int qtMajor, int qtMinor);

// The browser module beside the executable.
QString browserModulePath();

// The engine's first start, in steps of a few tens of milliseconds each, so that the caller
// can let the event loop come round (and keys be handled) in between: each call does the
// next step and tells what is left. Unavailable: built without a web engine, or the module
// cannot be loaded.
enum class EngineState { NeedsProcessSetUp, NeedsModule, Ready, Unavailable };
EngineState advanceBrowserEngine();

// Makes a browser inside parent once the engine is Ready, else nullptr. The first view also
// starts the engine's own processes.
QWidget* createBrowser(QWidget* parent);

// Whether the browser module has been loaded into the process.
bool browserEngineLoaded();

}  // namespace web
