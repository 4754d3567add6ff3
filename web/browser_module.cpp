// SPDX-License-Identifier: GPL-3.0-or-later
// The browser module: the only code of the program that links Qt WebEngine. The program loads
// it (browser_start.cpp) once the first window with a web panel has been painted, and talks to
// its views through web/program_browser.h only.
//
// The panel shows the maker's pages, fetched over plain http: whoever sits on the way can
// replace them. So a page is given nothing beyond being shown: it navigates http and https
// inside the panel, and nothing else; it opens no program of the desktop, shows no dialog, and
// every permission it asks for is denied at once.

#include <QAccessible>
#include <QChildEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>
#include <QWebEngineView>

#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
#include <QWebEngineDesktopMediaRequest>
#endif
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEnginePermission>
#endif

#include <type_traits>

#include "web/program_browser.h"

namespace {

// How long the engine takes to tell its accessibility tree where the focus went inside the
// page, and how often that is looked at before giving up (two seconds in all); once found,
// the focus is told again this much later, in case the engine, slow on a loaded machine,
// named the page itself only after the first telling.
constexpr int kPageFocusSettleMs = 150;
constexpr int kPageFocusLooks = 13;
constexpr int kPageFocusAgainMs = 600;

// The element of the page that has the focus, as the engine's accessibility tree shows it
// below node; none if it is the page (document) itself or not yet known. A page's tree is
// small; a hostile one is looked at no deeper and no further than this.
constexpr int kPageTreeDepth = 256;
QAccessibleInterface* focusedBelow(QAccessibleInterface* node, int depth, int& budget)
{
    for (int i = 0, n = node->childCount(); i < n && budget > 0; ++i) {
        QAccessibleInterface* child = node->child(i);
        --budget;
        if (!child || !child->isValid())
            continue;
        const QAccessible::Role role = child->role();
        if (child->state().focused && role != QAccessible::Document
            && role != QAccessible::WebDocument)
            return child;
        if (depth < kPageTreeDepth)
            if (QAccessibleInterface* found = focusedBelow(child, depth + 1, budget))
                return found;
    }
    return nullptr;
}

QAccessibleInterface* focusedInPage(QAccessibleInterface* drawing)
{
    int budget = 20000;
    return drawing ? focusedBelow(drawing, 0, budget) : nullptr;
}

// The addresses a page may show: the web's own. Frames inside a page may also hold their
// empty and inline documents.
bool navigable(const QUrl& url, bool isMainFrame)
{
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return true;
    return !isMainFrame && scheme == QLatin1String("about")
           && (url.path() == QLatin1String("blank") || url.path() == QLatin1String("srcdoc"));
}

// What a failed load means for the panel: the site out of reach (worth trying again later), or
// anything else (stopped, refused).
web::PageLoad failedLoad(const QWebEngineLoadingInfo& info)
{
    switch (info.errorDomain()) {
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
    case QWebEngineLoadingInfo::DnsErrorDomain:
    case QWebEngineLoadingInfo::HttpErrorDomain:
        return web::PageLoad::Unreachable;
    case QWebEngineLoadingInfo::HttpStatusCodeDomain:
        return info.errorCode() >= 500 ? web::PageLoad::Unreachable : web::PageLoad::Shown;
    default:
        return web::PageLoad::Other;
    }
}

class PanelPage : public QWebEnginePage {
public:
    explicit PanelPage(QObject* parent) : QWebEnginePage(parent)
    {
        // Addresses of other schemes (mailto:, ssh:, smb:, an unknown one) would otherwise be
        // handed to the desktop's opener on a click, without a question.
        settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);

        // Notifications, the position, camera and microphone, the screen, the pointer: the
        // panel needs none, and an unanswered request would keep the page waiting.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        connect(this, &QWebEnginePage::permissionRequested, this,
                [](QWebEnginePermission permission) { permission.deny(); });
#else
        connect(this, &QWebEnginePage::featurePermissionRequested, this,
                [this](const QUrl& origin, Feature feature) {
                    setFeaturePermission(origin, feature, PermissionDeniedByUser);
                });
#endif
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
        // Which screen or window to share, should a request for the screen get that far.
        connect(this, &QWebEnginePage::desktopMediaRequested, this,
                [](const QWebEngineDesktopMediaRequest& request) { request.cancel(); });
#endif
        connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
                [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
        connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
                [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        return navigable(url, isMainFrame);
    }

    // The engine's own dialogs would be modal for the whole program (a page alerting in a loop
    // takes every window with it) and show the page's words as the program's. A page asks the
    // user nothing: an alert is not shown, a question is answered no, a prompt is cancelled,
    // and leaving a page is never questioned.
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString& question) override
    {
        // The engine asks whether to leave a page that would keep the user (beforeunload) in
        // these very words, and leaves on yes. (A page asking them itself is told yes too.)
        return question
               == QCoreApplication::translate("QWebEnginePage",
                                              "Are you sure you want to leave this page? Changes "
                                              "that you made may not be saved.");
    }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override
    {
        return false;
    }
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override
    {
        return {};
    }

    // The site's scripts may write to their console; the program logs nothing.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override
    {}
};

// A view that opens a link meant for a new window in the same panel: the panel follows every
// link clicked inside it.
class PanelView : public QWebEngineView, public web::ProgramBrowser {
    Q_OBJECT
    Q_INTERFACES(web::ProgramBrowser)
public:
    explicit PanelView(QWidget* parent) : QWebEngineView(parent) { attachNewPage(); }

    void setHandlers(Handlers handlers) override { handlers_ = std::move(handlers); }
    void load(const QUrl& url) override { setUrl(url); }
    // A fresh page: the engine keeps the accessibility tree of a hidden view's page as it was
    // (a screen reader would still find the error page there), so the page itself goes.
    void clear() override { attachNewPage(); }
    QUrl shownUrl() const override { return url(); }
    qint64 pageProcessId() const override { return page()->renderProcessPid(); }
    QWidget* widget() override { return this; }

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
        if (drawing != drawing_) {
            drawing_ = drawing;
            drawing->installEventFilter(this);
        }
    }

    // Tab into the page gives the focus to its first link (Shift+Tab: its last), and the
    // engine says so on the accessibility bus; Qt 6.4's engine then names the page itself as
    // focused, after the link. A screen reader would say "document" while the focus is on the
    // link, and Enter would follow a link never heard. Once the engine's tree has settled, the
    // element that really has the focus is told again (a screen reader already there says
    // nothing twice).
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == drawing_ && event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                && QAccessible::isActive())
                QTimer::singleShot(kPageFocusSettleMs, this, [this] { tellPageFocus(1); });
        }
        return QWebEngineView::eventFilter(watched, event);
    }

private:
    // A page of its own for the view; the one before (if any) goes with all it showed.
    void attachNewPage()
    {
        if (page_) {
            page_->disconnect(this);
            page_->deleteLater();
        }
        page_ = new PanelPage(this);
        setPage(page_);
        // The page of a link meant for a new window takes the panel's place; a new window for
        // an address the panel does not show is not made at all (it would leave the panel
        // empty).
        connect(page(), &QWebEnginePage::newWindowRequested, this,
                [this](QWebEngineNewWindowRequest& request) {
                    if (navigable(request.requestedUrl(), true))
                        request.openIn(page());
                });
        connect(page(), &QWebEnginePage::renderProcessTerminated, this,
                [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                    if (status != QWebEnginePage::NormalTerminationStatus
                        && handlers_.pageProcessDied)
                        handlers_.pageProcessDied();
                });
        connect(page(), &QWebEnginePage::loadingChanged, this,
                [this](const QWebEngineLoadingInfo& info) {
                    switch (info.status()) {
                    case QWebEngineLoadingInfo::LoadStartedStatus:
                        if (handlers_.loadStarted)
                            handlers_.loadStarted();
                        break;
                    case QWebEngineLoadingInfo::LoadSucceededStatus:
                        if (handlers_.loadFinished)
                            handlers_.loadFinished(web::PageLoad::Shown);
                        break;
                    case QWebEngineLoadingInfo::LoadFailedStatus:
                        if (handlers_.loadFinished)
                            handlers_.loadFinished(failedLoad(info));
                        break;
                    case QWebEngineLoadingInfo::LoadStoppedStatus:
                        if (handlers_.loadFinished)
                            handlers_.loadFinished(web::PageLoad::Other);
                        break;
                    }
                });
    }

    void tellPageFocus(int look, bool again = false)
    {
        if (!drawing_ || !drawing_->hasFocus())
            return;
        QAccessibleInterface* focused =
            focusedInPage(QAccessible::queryAccessibleInterface(drawing_.data()));
        if (!focused) {
            if (look < kPageFocusLooks && !again)
                QTimer::singleShot(kPageFocusSettleMs, this,
                                   [this, look] { tellPageFocus(look + 1); });
            return;
        }
        QAccessibleEvent news(focused, QAccessible::Focus);
        QAccessible::updateAccessibility(&news);
        if (!again)
            QTimer::singleShot(kPageFocusAgainMs, this, [this] { tellPageFocus(0, true); });
    }

    PanelPage* page_ = nullptr;
    Handlers handlers_;
    QPointer<QQuickWidget> drawing_;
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

// The program resolves this by the name web::kCreateBrowserSymbol.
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
static_assert(std::is_same_v<decltype(&magcalc_create_browser), web::CreateBrowserFunction>);

#include "browser_module.moc"
