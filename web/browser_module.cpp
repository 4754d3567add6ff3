// SPDX-License-Identifier: GPL-3.0-or-later
// The browser module: the only code of the program that links Qt WebEngine. The program loads
// it (browser_start.cpp) once the first window with a web panel has been painted.

#include <QChildEvent>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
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
    Q_OBJECT
    // The process that draws the page (0 while there is none).
    Q_PROPERTY(qint64 pageProcessId READ pageProcessId)
public:
    explicit PanelView(QWidget* parent) : QWebEngineView(parent)
    {
        setPage(new PanelPage(this));
        connect(page(), &QWebEnginePage::newWindowRequested, this,
                [this](QWebEngineNewWindowRequest& request) { request.openIn(page()); });
        connect(page(), &QWebEnginePage::renderProcessTerminated, this,
                [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                    if (status != QWebEnginePage::NormalTerminationStatus)
                        emit pageProcessDied();
                });
    }
    qint64 pageProcessId() const { return page()->renderProcessPid(); }

signals:
    // The page's process ended abnormally (crashed or killed): the view stays empty until it
    // loads a page again.
    void pageProcessDied();

protected:
    // The engine draws the page through a widget of its own with an offscreen Qt Quick window
    // behind it. Qt lists every top-level window that is not a popup among the application's
    // windows for assistive technology, so a screen reader would offer that window (named
    // "Offscreen") as one of the program's. It is never shown; marked as a popup it is left out.
    // The page itself is reached through the view. The drawing widget takes the focus for the
    // page; it carries the view's name, so that a screen reader names what the focus went to.
    void childEvent(QChildEvent* event) override
    {
        QWebEngineView::childEvent(event);
        if (!event->added() && !event->polished())
            return;
        auto* drawing = qobject_cast<QQuickWidget*>(event->child());
        if (!drawing)
            return;
        drawing->setAccessibleName(accessibleName());
        if (QQuickWindow* offscreen = drawing->quickWindow())
            offscreen->setFlags(offscreen->flags() | Qt::Popup);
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

// The browser for a panel. Its address is set through its "url" property; "loadFinished(bool)"
// and "title" are those of QWebEngineView; "pageProcessDied()" and "pageProcessId" are above.
extern "C" Q_DECL_EXPORT QWidget* magcalc_create_browser(QWidget* parent)
{
    static bool started = false;
    if (started)
        return new PanelView(parent);
    started = true;
    chooseRenderer();
    // The engine starts with the first view (and reads its switches then, set by the
    // program); the site is asked for its Chinese pages before any page is loaded, as the
    // engine's own texts are Chinese.
    QWidget* view = new PanelView(parent);
    QWebEngineProfile::defaultProfile()->setHttpAcceptLanguage(QStringLiteral("zh-CN,zh"));
    return view;
}

#include "browser_module.moc"
