// The browser module: the only code of the program that links Qt WebEngine. The program loads
// it (browser_start.cpp) once the first window with a web panel has been painted.

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// The site's scripts may write to their console; the program logs nothing.
class PanelPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override
    {
    }
};

// A view that opens a link meant for a new window in the same panel: the panel follows every
// link clicked inside it.
class PanelView : public QWebEngineView {
public:
    explicit PanelView(QWidget* parent) : QWebEngineView(parent)
    {
        setPage(new PanelPage(this));
        connect(page(), &QWebEnginePage::newWindowRequested, this,
                [this](QWebEngineNewWindowRequest& request) { request.openIn(page()); });
    }
};

}  // namespace

// How the engine draws: set before its first view.
static void chooseRenderer()
{
    // The view draws through Qt Quick. With Qt Quick's default (OpenGL) the view is a
    // render-to-texture child, and Qt re-creates the native window of a top-level whose
    // surface is not an OpenGL one when such a child arrives: the window is unmapped and
    // mapped anew (a blink, and a new place under Wayland). In software the view paints into
    // the window's ordinary backing store; the engine then composites the page without the
    // GPU (no WebGL, which the site's pages do not use).
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

// Chromium's switches for the panels. Every panel shows the same site, so one page process
// serves them all (a page of another site, reached by a link, still gets its own); and the
// helper that Chromium keeps for unsandboxed services is not started, since nothing of the
// panels runs in one (the GPU is not used): each helper process costs its own copy of the
// engine's relocated data. The sandboxed helper that starts page processes stays, and with
// it the sandbox.
static const char* const kEngineSwitches = "--process-per-site --no-unsandboxed-zygote";

// The engine reads its switches from this variable once, while its first view is made.
// Programs started later (the desktop's browser opening a link) must not inherit them.
static QWidget* createFirstView(QWidget* parent)
{
    const char* variable = "QTWEBENGINE_CHROMIUM_FLAGS";
    const bool wasSet = qEnvironmentVariableIsSet(variable);
    const QByteArray inherited = qgetenv(variable);
    qputenv(variable, (inherited + ' ' + kEngineSwitches).trimmed());
    QWidget* view = new PanelView(parent);
    if (wasSet)
        qputenv(variable, inherited);
    else
        qunsetenv(variable);
    return view;
}

// The browser for a panel. Its address is set through its "url" property; "loadFinished(bool)"
// and "title" are those of QWebEngineView.
extern "C" Q_DECL_EXPORT QWidget* magcalc_create_browser(QWidget* parent)
{
    static bool started = false;
    if (started)
        return new PanelView(parent);
    started = true;
    chooseRenderer();
    return createFirstView(parent);
}
