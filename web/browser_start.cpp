// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/browser_start.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QLibrary>
#include <QLibraryInfo>
#include <QList>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QTranslator>
#include <QVersionNumber>
#include <QWidget>

#include <unistd.h>

#include "web/accessibility_bus.h"
#include "web/engine_switches.h"
#include "web/program_browser.h"
#include "web/web_log.h"

#if MAGCALC_WEBENGINE
// Exported by QtGui (declared in its private qopenglcontext_p.h). Qt WebEngine's own start-up
// hook, which runs only when a program links it, creates this context while the QApplication
// is being made; the browser module is loaded later, so the program creates it just before.
// A Qt without OpenGL (the Windows build's) declares no such context and has no web engine.
QOpenGLContext* qt_gl_global_share_context();
void qt_gl_set_global_share_context(QOpenGLContext* context);
#endif

namespace web {

// The Qt versions checked with the late shared context: the private functions above exported
// under the same symbol version, the panel shown, and every test passing. Any other version
// takes the documented route until it has been checked too.
bool lateSharedContextSupported(int qtMajor, int qtMinor)
{
    struct Version {
        int major, minor;
    };
    static constexpr Version checked[] = {{6, 4}, {6, 8}};
    return std::any_of(std::begin(checked), std::end(checked),
                       [&](const Version& v) { return v.major == qtMajor && v.minor == qtMinor; });
}

QString browserModulePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/magcalc_browser.so");
}

#if MAGCALC_WEBENGINE

namespace {

const char* const kSwitchesVariable = "QTWEBENGINE_CHROMIUM_FLAGS";
const char* const kDisableSandboxVariable = "QTWEBENGINE_DISABLE_SANDBOX";

bool lateSharedContextHere()
{
    const QVersionNumber v = QLibraryInfo::version();
    return lateSharedContextSupported(v.majorVersion(), v.minorVersion());
}

// All that the engine's start keeps from one step to the next, for the program's run.
struct EngineStart {
    EngineState state = EngineState::NeedsProcessSetUp;
    EngineUnavailable unavailable = EngineUnavailable::No;
    // The sandbox's rule (see engine_switches.h), decided and applied by beforeApplication().
    SandboxRule sandboxRule = SandboxRule::RefusedToRoot;
    // The engine's switches (see engineSwitches()), and the application's arguments that hand
    // them over (withEngineSwitches()).
    QByteArray switches;
    QList<QByteArray> argumentWords;
    std::vector<char*> argumentPointers;
    // The logging filter that was installed before the program's own (quietEngineContext()).
    QLoggingCategory::CategoryFilter filterBefore = nullptr;
    // The browser module and its entry point, once loaded.
    std::unique_ptr<QLibrary> module;
    CreateBrowserFunction create = nullptr;
};

EngineStart engine;

EngineState giveUp(EngineUnavailable why)
{
    engine.unavailable = why;
    engine.state = EngineState::Unavailable;
    return engine.state;
}

void decideSandbox()
{
    engine.sandboxRule = browserSandboxRule(
        static_cast<unsigned>(geteuid()), qgetenv(kDisableSandboxVariable),
        qEnvironmentVariableIsSet(kDisableSandboxVariable), qgetenv(kSwitchesVariable));
    if (engine.sandboxRule == SandboxRule::On)
        qunsetenv(kDisableSandboxVariable);
}

// False when the engine must not start.
bool logSandboxRule()
{
    switch (engine.sandboxRule) {
    case SandboxRule::On:
        qCDebug(webLog) << "engine: sandbox on";
        return true;
    case SandboxRule::OffAsAsked:
        qCDebug(webLog) << "engine: running as root, sandbox turned off by the user";
        return true;
    case SandboxRule::RefusedToRoot:
        qCDebug(webLog)
            << "engine: not started: running as root, and the sandbox cannot start"
               " for root (QTWEBENGINE_DISABLE_SANDBOX=1 would run the pages without it)";
        return false;
    }
    return false;
}

// The engine's switches (see engineSwitches()), handed to it as the application's arguments
// after --webEngineArgs, which Qt WebEngine reads as it starts when QTWEBENGINE_CHROMIUM_FLAGS
// is not set. The user's variable is taken out of the environment before the QApplication
// exists, while the program runs one thread (glibc's setenv and unsetenv are not safe beside
// other threads): its switches are among those handed over, and programs started later (the
// desktop's browser opening a link) inherit none of the panels' switches.

ApplicationArguments withEngineSwitches(int argc, char** argv)
{
    const QByteArray inherited = qgetenv(kSwitchesVariable);
    qunsetenv(kSwitchesVariable);
    if (engine.sandboxRule == SandboxRule::RefusedToRoot)
        return {argc, argv};  // the engine does not start: nothing to tell it
    // Asked last: the session bus's connection runs a thread of its own.
    engine.switches = engineSwitches(inherited, accessibilityBusRuns());
    QList<QByteArray>& words = engine.argumentWords;
    for (int i = 0; i < argc; ++i)
        words << QByteArray(argv[i]);
    words << QByteArrayLiteral("--webEngineArgs");
    for (const QByteArray& s : engine.switches.split(' '))
        words << s;
    for (QByteArray& word : words)
        engine.argumentPointers.push_back(word.data());
    engine.argumentPointers.push_back(nullptr);
    return {static_cast<int>(words.size()), engine.argumentPointers.data()};
}

// Qt's translation of the engine's context menu entries: Chinese, as the engine's own pages.
void installEngineMenuTexts()
{
    auto* menuTexts = new QTranslator(QCoreApplication::instance());
    if (menuTexts->load(QStringLiteral("qtwebengine_zh_CN"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(menuTexts);
    } else {
        qCDebug(webLog) << "engine: no Chinese texts for its context menu in"
                        << QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        delete menuTexts;
    }
}

// The engine shares its textures through Qt's global OpenGL context and crashes without
// one; the widgets that show them share with it only under the attribute, which the engine's
// own hook sets in the same way. Without a GL platform (offscreen) the context stays invalid,
// as it does when the engine makes it itself; the engine then draws in software.
void createSharedContextLate()
{
    if (qt_gl_global_share_context())
        return;
    auto* shared = new QOpenGLContext(QCoreApplication::instance());
    shared->create();
    qt_gl_set_global_share_context(shared);
    // Qt warns that the attribute belongs before the QApplication; here it is set on purpose,
    // before anything that reads it exists. Nothing else runs meanwhile.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(previous);
}

// The engine reports its GL set-up on every start; the program logs nothing, unless the user's
// QT_LOGGING_RULES speak of it. Rules set otherwise (magcalc.web's among them) stay.
void quietEngineContextCategory(QLoggingCategory* category)
{
    if (engine.filterBefore)
        engine.filterBefore(category);
    if (qstrcmp(category->categoryName(), "qt.webenginecontext") == 0
        && !qEnvironmentVariable("QT_LOGGING_RULES").contains(QLatin1String("webenginecontext")))
        category->setEnabled(QtInfoMsg, false);
}

void quietEngineContext()
{
    engine.filterBefore = QLoggingCategory::installFilter(quietEngineContextCategory);
}

// Everything Qt WebEngine expects of the process before its library is loaded; false when the
// engine cannot start here.
EngineState setUpProcessForEngine()
{
    if (lateSharedContextHere()) {
        qCDebug(webLog) << "engine: shared OpenGL context made late, Qt" << QLibraryInfo::version();
    } else if (QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts)) {
        qCDebug(webLog)
            << "engine: shared OpenGL context by the attribute set before the application, Qt"
            << QLibraryInfo::version();
    } else {
        qCDebug(webLog)
            << "engine: not started: Qt" << QLibraryInfo::version()
            << "needs Qt::AA_ShareOpenGLContexts before the application (web::beforeApplication())";
        return giveUp(EngineUnavailable::NoSharedContext);  // the engine would crash
    }
    if (!logSandboxRule())
        return giveUp(EngineUnavailable::RefusedToRoot);
    quietEngineContext();
    qCDebug(webLog) << "engine: switches" << engine.switches.constData();
    installEngineMenuTexts();
    if (lateSharedContextHere())
        createSharedContextLate();
    return engine.state = EngineState::NeedsModule;
}

EngineState loadBrowserModule()
{
    engine.module = std::make_unique<QLibrary>(browserModulePath());
    QLibrary& module = *engine.module;
    if (!module.load()) {
        qCDebug(webLog) << "engine: browser module not loaded:" << module.errorString();
        return giveUp(EngineUnavailable::ModuleNotLoaded);
    }
    engine.create = reinterpret_cast<CreateBrowserFunction>(module.resolve(kCreateBrowserSymbol));
    if (!engine.create) {
        qCDebug(webLog) << "engine: browser module without its entry point:"
                        << module.errorString();
        return giveUp(EngineUnavailable::ModuleNotLoaded);
    }
    qCDebug(webLog) << "engine: browser module loaded from" << module.fileName();
    return engine.state = EngineState::Ready;
}

}  // namespace

ApplicationArguments beforeApplication(int argc, char** argv)
{
    if (!lateSharedContextHere())
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    decideSandbox();
    return withEngineSwitches(argc, argv);
}

EngineState advanceBrowserEngine()
{
    switch (engine.state) {
    case EngineState::NeedsProcessSetUp:
        return setUpProcessForEngine();
    case EngineState::NeedsModule:
        return loadBrowserModule();
    case EngineState::Ready:
    case EngineState::Unavailable:
        break;
    }
    return engine.state;
}

EngineUnavailable whyEngineUnavailable() { return engine.unavailable; }

ProgramBrowser* createBrowser(QWidget* parent)
{
    if (engine.state != EngineState::Ready)
        return nullptr;
    QWidget* view = engine.create(parent);
    auto* browser = qobject_cast<ProgramBrowser*>(view);
    if (!browser) {
        qCDebug(webLog) << "engine: the browser module's view is not a"
                        << MAGCALC_PROGRAM_BROWSER_IID;
        delete view;
    }
    return browser;
}

bool browserEngineLoaded() { return engine.state == EngineState::Ready; }

#else

ApplicationArguments beforeApplication(int argc, char** argv) { return {argc, argv}; }
EngineState advanceBrowserEngine() { return EngineState::Unavailable; }
EngineUnavailable whyEngineUnavailable() { return EngineUnavailable::NotBuilt; }
ProgramBrowser* createBrowser(QWidget*) { return nullptr; }
bool browserEngineLoaded() { return false; }

#endif

// What a panel asks before the engine's first step.
#if MAGCALC_WEBENGINE
EngineUnavailable browserEngineRefusal()
{
    if (engine.state == EngineState::Unavailable)
        return engine.unavailable;
    if (!lateSharedContextHere() && !QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts))
        return EngineUnavailable::NoSharedContext;
    if (engine.sandboxRule == SandboxRule::RefusedToRoot)
        return EngineUnavailable::RefusedToRoot;
    return EngineUnavailable::No;
}
QByteArray browserEngineSwitches() { return engine.switches; }
#else
EngineUnavailable browserEngineRefusal() { return EngineUnavailable::NotBuilt; }
QByteArray browserEngineSwitches() { return {}; }
#endif

}  // namespace web
