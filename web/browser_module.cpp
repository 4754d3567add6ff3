// The browser module: the only code of the program that links Qt WebEngine. The program loads
// it (browser_start.cpp) once the first window with a web panel has been painted.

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

// The browser for a panel. Its address is set through its "url" property; "loadFinished(bool)"
// and "title" are those of QWebEngineView.
extern "C" Q_DECL_EXPORT QWidget* magcalc_create_browser(QWidget* parent)
{
    return new PanelView(parent);
}
