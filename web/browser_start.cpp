// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/browser_start.h"

#include <algorithm>
#include <iterator>

#include <QCoreApplication>
#include <QLibrary>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QStringList>
#include <QTranslator>
#include <QVersionNumber>
#include <QWidget>

#include <unistd.h>

#if MAGCALC_ACCESSIBILITY_BUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#endif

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

QByteArray engineSwitches(const QByteArray& inherited, bool assistiveTechnology)
{
    const QByteArray accessibility = "--force-renderer-accessibility";
    QList<QByteArray> switches;
    bool askedFor = assistiveTechnology;
    for (const QByteArray& s : inherited.split(' ')) {
        if (s == accessibility)
            askedFor = true;
        else if (!s.isEmpty() && !s.startsWith("--lang="))
            switches << s;
    }
    switches << "--lang=zh-CN";
    if (askedFor)
        switches << accessibility;
    return switches.join(' ');
}

// Qt's bridge counts assistive technology as active when told so by QT_LINUX_ACCESSIBILITY_ALWAYS_ON
// or by the accessibility bus's status (a screen reader, or the desktop's accessibility switch).
// Its own answer (QAccessible::isActive()) arrives over the bus later, and may not be in when
// the engine starts: the status is asked here directly, by the same rule. The bus is asked only
// if it runs (asking would start it).
static bool accessibilityBusEnabled()
{
#if MAGCALC_ACCESSIBILITY_BUS
    const QString service = QStringLiteral("org.a11y.Bus");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(service))
        return false;
    for (const char* property : {"IsEnabled", "ScreenReaderEnabled"}) {
        QDBusMessage get = QDBusMessage::createMethodCall(service, QStringLiteral("/org/a11y/bus"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << QStringLiteral("org.a11y.Status") << QString::fromLatin1(property);
        const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, 1000);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
            && reply.arguments().first().value<QDBusVariant>().variant().toBool())
            return true;
    }
    return false;
#else
    return false;
#endif
}

bool assistiveTechnologyActive()
{
    return qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") || accessibilityBusEnabled();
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

// The engine's switches and texts, chosen before it starts: Chinese texts in its own pages and
// in its context menu (Qt's translation of the engine's menu entries), the pages'
// accessibility trees when assistive technology is active, and one page process for the site.
// The engine reads them once, while its first view is made; afterwards the variable is given
// back as it was, so that programs started later (the desktop's browser opening a link) do not
// inherit the panels' switches.
static const char* const kEngineSwitchesVariable = "QTWEBENGINE_CHROMIUM_FLAGS";
static bool userSwitchesSet = false;
static QByteArray userSwitches;

// Chromium's switches for the panels' processes. Every panel shows the same site, so one page
// process serves them all (a page of another site, reached by a link, still gets its own); and
// the helper that Chromium keeps for unsandboxed services is not started, since nothing of the
// panels runs in one (the GPU is not used): each helper process costs its own copy of the
// engine's relocated data. The sandboxed helper that starts page processes stays, and with it
// the sandbox.
static const char* const kPanelProcessSwitches = "--process-per-site --no-unsandboxed-zygote";

static void chooseEngineLanguageAndAccessibility()
{
    userSwitchesSet = qEnvironmentVariableIsSet(kEngineSwitchesVariable);
    userSwitches = qgetenv(kEngineSwitchesVariable);
    qputenv(kEngineSwitchesVariable, engineSwitches(userSwitches, assistiveTechnologyActive())
                                         + ' ' + kPanelProcessSwitches);
    auto* menuTexts = new QTranslator(QCoreApplication::instance());
    if (menuTexts->load(QStringLiteral("qtwebengine_zh_CN"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(menuTexts);
    else
        delete menuTexts;
}

// Everything Qt WebEngine expects of the process before its library is loaded.
static void prepareProcess()
{
    applyBrowserSandboxRule(static_cast<unsigned>(geteuid()));
    // The engine reports its GL set-up on every start; the program logs nothing.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    chooseEngineLanguageAndAccessibility();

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
    if (state != EngineState::Ready)
        return nullptr;
    QWidget* browser = create(parent);
    static bool switchesGivenBack = false;
    if (!switchesGivenBack) {
        switchesGivenBack = true;
        if (userSwitchesSet)
            qputenv(kEngineSwitchesVariable, userSwitches);
        else
            qunsetenv(kEngineSwitchesVariable);
    }
    return browser;
}

bool browserEngineLoaded() { return state == EngineState::Ready; }

#else

void beforeApplication() {}
EngineState advanceBrowserEngine() { return EngineState::Unavailable; }
QWidget* createBrowser(QWidget*) { return nullptr; }
bool browserEngineLoaded() { return false; }

#endif

}  // namespace web
