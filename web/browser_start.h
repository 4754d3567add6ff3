// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting the web engine: the process set-up it needs and the loading of the browser module.

#include <QByteArray>
#include <QString>

class QWidget;

namespace web {

class ProgramBrowser;

// The arguments the QApplication is to be made with: the program's own (argv stays as it is,
// for the program to read), then --webEngineArgs and the web engine's switches. The storage
// lives until the program ends.
struct ApplicationArguments {
    int argc;
    char** argv;
};

// Process set-up the web engine needs before the QApplication exists, while the program runs
// one thread: the only point where the program changes its environment (the engine's sandbox
// variable and its switches' variable, whose switches go into the arguments).
ApplicationArguments beforeApplication(int argc, char** argv);

// Whether this Qt lets the browser module supply the shared OpenGL context after the
// QApplication exists (checked with Qt 6.4 and 6.8). Otherwise beforeApplication() sets
// Qt::AA_ShareOpenGLContexts, the route Qt documents, which costs every start-up a GL context.
bool lateSharedContextSupported(int qtMajor, int qtMinor);

// The browser module beside the executable.
QString browserModulePath();

// The engine's first start, in steps of a few tens of milliseconds each, so that the caller
// can let the event loop come round (and keys be handled) in between: each call does the
// next step and tells what is left. Unavailable: see whyEngineUnavailable().
enum class EngineState { NeedsProcessSetUp, NeedsModule, Ready, Unavailable };
EngineState advanceBrowserEngine();

enum class EngineUnavailable {
    No,               // not (yet) unavailable
    NotBuilt,         // built without a web engine
    NoSharedContext,  // this Qt needs the documented route, and it was not taken
    RefusedToRoot,    // running as root without the sandbox turned off by the user
    ModuleNotLoaded,  // the browser module is missing or cannot be loaded
};
EngineUnavailable whyEngineUnavailable();

// Makes a browser inside parent once the engine is Ready, else nullptr. The first view also
// starts the engine's own processes.
ProgramBrowser* createBrowser(QWidget* parent);

// Whether the browser module has been loaded into the process.
bool browserEngineLoaded();

// Before the engine's first step, without taking one: why it could never start here
// (EngineUnavailable::No: it may), so that a panel asks nothing of the network for it.
EngineUnavailable browserEngineRefusal();
// The switches the engine starts with (empty in a build without it).
QByteArray browserEngineSwitches();

}  // namespace web
