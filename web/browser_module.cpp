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

// Before the engine's first view: how the engine draws and how many processes it keeps.
static void prepareEngine()
{
    // The view draws through Qt Quick. With Qt Quick's default (OpenGL) the view is a
    // render-to-texture child, and Qt re-creates the native window of a top-level whose
    // surface is not an OpenGL one when such a child arrives: the window is unmapped and
    // mapped anew (a blink, and a new place under Wayland). In software the view paints into
    // the window's ordinary backing store; the engine then composites the page without the GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

// The browser for a panel. Its address is set through its "url" property; "loadFinished(bool)"
// and "title" are those of QWebEngineView.
extern "C" Q_DECL_EXPORT QWidget* magcalc_create_browser(QWidget* parent)
{
    static const bool prepared = (prepareEngine(), true);
    (void)prepared;
    return new PanelView(parent);
}
