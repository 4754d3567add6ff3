#pragma once
// Starting the web engine: the process set-up it needs and the loading of the browser module.

#include <QString>

class QWidget;

namespace web {

// Chromium's sandbox cannot start in a process running as root; anywhere else it stays on.
bool browserSandboxOff(unsigned effectiveUid);
// Turns the browser's sandbox off for root and makes sure it is on for anyone else (a
// QTWEBENGINE_DISABLE_SANDBOX inherited from the environment is dropped).
void applyBrowserSandboxRule(unsigned effectiveUid);

// Whether this Qt lets the browser module supply the shared OpenGL context after the
// QApplication exists (checked with Qt 6.4). Otherwise beforeApplication() sets
// Qt::AA_ShareOpenGLContexts, the documented route, which costs every start-up a GL context.
bool lateSharedContextSupported(int qtMajor, int qtMinor);

// The browser module beside the executable.
QString browserModulePath();

// Makes a browser inside parent, or nullptr when the program was built without a web engine
// or its module cannot be loaded. The first call loads the module (blocking for the engine's
// start, about 0.1-0.3 s); later calls reuse it.
QWidget* createBrowser(QWidget* parent);

// Whether the browser module has been loaded into the process.
bool browserEngineLoaded();

}  // namespace web
