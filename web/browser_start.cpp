#include "web/browser_start.h"

#include <algorithm>
#include <iterator>

#include <QCoreApplication>
#include <QLibrary>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QStringList>
#include <QVersionNumber>
#include <QWidget>

#include <unistd.h>

#include "web/site.h"

#if MAGCALC_WEBENGINE
// Exported by QtGui (declared in its private qopenglcontext_p.h). Qt WebEngine's own start-up
// hook, which runs only when a program links it, creates this context while the QApplication
// is being made; the browser module is loaded later, so the program creates it just before.
// A Qt without OpenGL (the Windows build's) declares no such context and has no web engine.
QOpenGLContext* qt_gl_global_share_context();
void qt_gl_set_global_share_context(QOpenGLContext* context);
#endif

namespace web {

bool browserSandboxOff(unsigned effectiveUid) { return effectiveUid == 0; }

void applyBrowserSandboxRule(unsigned effectiveUid)
{
    if (browserSandboxOff(effectiveUid))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    else
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
}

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

static bool lateSharedContextHere()
{
    const QVersionNumber v = QLibraryInfo::version();
    return lateSharedContextSupported(v.majorVersion(), v.minorVersion());
}

void beforeApplication()
{
    if (!lateSharedContextHere())
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

using CreateBrowser = QWidget* (*)(QWidget*);

// Everything Qt WebEngine expects of the process before its library is loaded.
static void prepareProcess()
{
    applyBrowserSandboxRule(static_cast<unsigned>(geteuid()));
    // The engine reports its GL set-up on every start; the program logs nothing.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));

    // The engine shares its textures through Qt's global OpenGL context and crashes without
    // one; the widgets that show them share with it only under the attribute, which the
    // engine's own hook sets in the same way. Without a GL platform (offscreen) the context
    // stays invalid, as it does when the engine makes it itself; the engine then draws in
    // software.
    if (!qt_gl_global_share_context() && lateSharedContextHere()) {
        auto* shared = new QOpenGLContext(QCoreApplication::instance());
        shared->create();
        qt_gl_set_global_share_context(shared);
        // Qt warns that the attribute belongs before the QApplication; here it is set on
        // purpose, before anything that reads it exists. Nothing else runs meanwhile.
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString&) {});
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        qInstallMessageHandler(previous);
    }
}

static EngineState state = EngineState::NeedsProcessSetUp;
static CreateBrowser create = nullptr;

EngineState advanceBrowserEngine()
{
    switch (state) {
    case EngineState::NeedsProcessSetUp:
        if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts) && !lateSharedContextHere()) {
            state = EngineState::Unavailable;  // the engine would crash
            break;
        }
        prepareProcess();
        state = EngineState::NeedsModule;
        break;
    case EngineState::NeedsModule: {
        static QLibrary module(browserModulePath());
        if (module.load())
            create = reinterpret_cast<CreateBrowser>(module.resolve("magcalc_create_browser"));
        state = create ? EngineState::Ready : EngineState::Unavailable;
        break;
    }
    case EngineState::Ready:
    case EngineState::Unavailable:
        break;
    }
    return state;
}

QWidget* createBrowser(QWidget* parent)
{
    return state == EngineState::Ready ? create(parent) : nullptr;
}

bool browserEngineLoaded() { return state == EngineState::Ready; }

#else

void beforeApplication() {}
EngineState advanceBrowserEngine() { return EngineState::Unavailable; }
QWidget* createBrowser(QWidget*) { return nullptr; }
bool browserEngineLoaded() { return false; }

#endif

}  // namespace web
