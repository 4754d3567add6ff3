// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/web_panel.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/accessibility.h"
#include "ui/colours.h"
#include "web/browser_start.h"
#include "web/site.h"
#include "web/web_log.h"

namespace web {

namespace {

// Each step of the engine's start holds the event loop for 30-110 ms. The steps wait until
// the user has left keys and buttons alone for a moment, and the first one until the window
// has been on the screen for as long.
constexpr qint64 kQuietBeforeStepMs = 250;

// A window shown again with the site out of reach tries it this long afterwards.
constexpr int kRetryAfterShowMs = 1000;

// The time of the last key, button or wheel event anywhere in the program.
class InputClock : public QObject {
public:
    static InputClock& instance()
    {
        static InputClock* clock = [] {
            auto* c = new InputClock;
            QCoreApplication::instance()->installEventFilter(c);
            return c;
        }();
        return *clock;
    }
    // Milliseconds to wait before a step: 0 once the last input (or `since`) is long enough ago.
    qint64 waitBefore(qint64 sinceMs) const
    {
        const qint64 now = clock_.elapsed();
        const qint64 last = std::max(lastInputMs_, sinceMs);
        return std::max<qint64>(0, last + kQuietBeforeStepMs - now);
    }
    qint64 now() const { return clock_.elapsed(); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::InputMethod:
            lastInputMs_ = clock_.elapsed();
            break;
        default:
            break;
        }
        return false;
    }

private:
    InputClock() { clock_.start(); }
    QElapsedTimer clock_;
    qint64 lastInputMs_ = -kQuietBeforeStepMs;
};

const char* loadText(PageLoad result)
{
    switch (result) {
    case PageLoad::Shown:
        return "shown";
    case PageLoad::Unreachable:
        return "site out of reach";
    case PageLoad::Other:
        return "stopped or refused";
    }
    return "?";
}

// The address as a link in the palette's link colour, or the nearest shade of it that reads
// on the panel's ground (dark palettes' link blues are faint on their base colour). Qt gives a
// link of rich text its colour as it reads the text, from the application's palette, so the
// colour is written into the text.
QString linkText(const QUrl& url, const QPalette& system)
{
    const QColor colour = ui::readableOn(system.color(QPalette::Active, QPalette::Link),
                                         system.color(QPalette::Active, QPalette::Base));
    return QStringLiteral("<a href=\"%1\" style=\"color: %2\">%1</a>")
        .arg(url.toString().toHtmlEscaped(), colour.name());
}

// The address as one stop of the Tab key, read as a link. Qt's label takes the keyboard to
// its links with Tab of its own: the first Tab would land on the label and the second, on its
// one link, stay in it unheard. Here Tab and Shift+Tab go on at once, Enter or Space follows
// the link, and the focus draws a frame around it.
class AddressLink : public QLabel {
public:
    explicit AddressLink(QWidget* parent) : QLabel(parent)
    {
        setTextFormat(Qt::RichText);
        setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                emit linkActivated(QString());
                return;
            }
        }
        QLabel::keyPressEvent(event);
    }
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
    void focusInEvent(QFocusEvent* event) override
    {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        QLabel::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        setFrameStyle(QFrame::NoFrame);
        QLabel::focusOutEvent(event);
    }
};

}  // namespace

WebPanel::WebPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WebBrowser1"));
    setAccessibleName(QString::fromUtf8("网站页面"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    clock_.start();
    retryTimer_ = new QTimer(this);
    retryTimer_->setInterval(kRetryPause);
    connect(retryTimer_, &QTimer::timeout, this, &WebPanel::retry);
}

WebPanel::~WebPanel()
{
    // The view is a child and goes with the panel; it reports nothing more meanwhile.
    if (browser_ && browserWidget_)
        browser_->setHandlers({});
}

QWidget* WebPanel::browser() const { return browserWidget_ ? browserWidget_.data() : nullptr; }

bool WebPanel::showsLink() const { return link_ && !link_->isHidden(); }

QUrl WebPanel::shownUrl() const { return browser() ? browser_->shownUrl() : QUrl(); }

qint64 WebPanel::pageProcessId() const { return browser() ? browser_->pageProcessId() : 0; }

void WebPanel::setRetryPause(std::chrono::milliseconds pause) { retryTimer_->setInterval(pause); }

void WebPanel::navigate(const QString& address)
{
    url_ = QUrl::fromUserInput(address);
    emit urlChanged(url_);
    if (browser()) {
        browser_->load(url_);
    } else if (link_ || !MAGCALC_WEBENGINE) {
        showLink(LinkReason::NoEngine);
    } else {
        waitForFirstPaint();
    }
}

// The first paint is watched on the window and on the panel itself, whichever comes first;
// the browser is made from the event queue afterwards, once the painted window has been
// handed to the screen and the events that came meanwhile (keys among them) have been
// handled.
void WebPanel::waitForFirstPaint()
{
    if (startPending_ || watchedWindow_)
        return;
    watchedWindow_ = window();
    watchedWindow_->installEventFilter(this);
    if (watchedWindow_->isVisible())
        watchedWindow_->update();
}

bool WebPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedWindow_ && event->type() == QEvent::Paint)
        painted();
    return QWidget::eventFilter(watched, event);
}

void WebPanel::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), palette().color(QPalette::Base));
    if (watchedWindow_)
        painted();
}

// The window shown again: a panel that gave up on its page tries it once more, and one that
// shows the notice tries the site at once.
void WebPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!browser())
        return;
    if (gaveUpOnDeaths_) {
        qCDebug(webLog) << "panel" << window()->objectName()
                        << ": window shown again, the page is loaded again";
        gaveUpOnDeaths_ = false;
        deathsMs_.clear();
        lastReload_.invalidate();
        showBrowser();
        browser_->load(url_);
    } else if (retryTimer_->isActive()) {
        // Once the window has come up and taken its first keys.
        QTimer::singleShot(kRetryAfterShowMs, this, &WebPanel::retry);
    }
}

void WebPanel::painted()
{
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
    watchedWindow_ = nullptr;
    paintedAtMs_ = InputClock::instance().now();
    queueStart();
}

// One step per turn of the event loop: the engine's set-up and loading (the first time in the
// process), making the view, loading the page. Keys typed meanwhile are handled in between.
void WebPanel::start()
{
    startPending_ = false;
    if (browser() || link_)
        return;
    switch (advanceBrowserEngine()) {
    case EngineState::Unavailable:
        showLink(whyEngineUnavailable() == EngineUnavailable::RefusedToRoot
                     ? LinkReason::RefusedToRoot
                     : LinkReason::NoEngine);
        return;
    case EngineState::Ready:
        break;
    default:
        queueStart();
        return;
    }
    browser_ = createBrowser(this);
    if (!browser_) {
        showLink(LinkReason::NoEngine);
        return;
    }
    QWidget* view = browser_->widget();
    browserWidget_ = view;
    takeKeyboardPlace(view);
    setFocusProxy(view);
    view->setAccessibleName(accessibleName());
    ProgramBrowser::Handlers handlers;
    handlers.loadStarted = [this] {
        loading_ = true;
        emit pageLoadStarted();
    };
    handlers.loadFinished = [this](PageLoad result) { onLoadFinished(result); };
    handlers.pageProcessDied = [this] { onPageProcessDied(); };
    handlers.networkReachable = [this] {
        if (retryTimer_->isActive()) {
            qCDebug(webLog) << "panel" << window()->objectName()
                            << ": the network is back, the site is tried again";
            retry();
        }
    };
    browser_->setHandlers(std::move(handlers));
    layout()->addWidget(view);
    emit started();
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!browser())
                return;
            browser_->load(url_);
            browserWidget_->show();
        },
        Qt::QueuedConnection);
}

void WebPanel::onLoadFinished(PageLoad result)
{
    loading_ = false;
    qCDebug(webLog).nospace() << "panel " << window()->objectName() << ": load of "
                              << browser_->shownUrl().toString() << ": " << loadText(result);
    switch (result) {
    case PageLoad::Shown:
        retryTimer_->stop();
        if (!gaveUpOnDeaths_)
            showBrowser();
        break;
    case PageLoad::Unreachable:
        if (!gaveUpOnDeaths_) {
            showLink(LinkReason::SiteUnreachable);
            retryTimer_->start();
            // The engine's error page behind the notice would still be read out by a screen
            // reader; for one it goes once the engine's report of the load is over. (A fresh
            // page costs the engine a process start while the next window may be loading, so
            // not without assistive technology.)
            if (QAccessible::isActive())
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (browser() && showsLink() && !loading_)
                            browser_->clear();
                    },
                    Qt::QueuedConnection);
        }
        break;
    case PageLoad::Other:
        break;
    }
    emit pageLoadFinished(result == PageLoad::Shown);
}

void WebPanel::retry()
{
    if (!browser() || !isVisible() || loading_)
        return;  // a window that is not shown tries again when it is; a load under way goes on
    qCDebug(webLog) << "panel" << window()->objectName() << ": trying the site again";
    browser_->load(url_);
}

// The first death loads the page again; a later one only once the pause since the last such
// load is over: a page whose process dies again straight away is left empty. The third within
// ten minutes, whatever the pauses, leaves the link shown.
void WebPanel::onPageProcessDied()
{
    const qint64 now = clock_.elapsed();
    deathsMs_.erase(std::remove_if(deathsMs_.begin(), deathsMs_.end(),
                                   [now](qint64 t) { return now - t >= kDeathSpan.count(); }),
                    deathsMs_.end());
    deathsMs_ << now;
    qCDebug(webLog) << "panel" << window()->objectName() << ": the page's process died,"
                    << deathsMs_.size() << "time(s) in ten minutes";
    emit pageProcessDied();
    if (deathsMs_.size() >= kDeathsBeforeLink) {
        gaveUpOnDeaths_ = true;
        retryTimer_->stop();
        showLink(LinkReason::PageProcessDies);
        return;
    }
    if (lastReload_.isValid() && lastReload_.elapsed() < reloadPause_.count())
        return;
    lastReload_.start();
    // Not from inside the engine's own report of the death.
    QMetaObject::invokeMethod(this, &WebPanel::loadAgain, Qt::QueuedConnection);
}

// The page that was shown (a link followed inside the panel included), else the panel's own.
void WebPanel::loadAgain()
{
    if (!browser() || gaveUpOnDeaths_)
        return;
    const QUrl shown = browser_->shownUrl();
    browser_->load(shown.isEmpty() ? url_ : shown);
}

void WebPanel::queueStart()
{
    if (startPending_)
        return;
    startPending_ = true;
    waitForQuiet();
}

void WebPanel::waitForQuiet()
{
    const qint64 wait = InputClock::instance().waitBefore(paintedAtMs_);
    if (wait > 0)
        QTimer::singleShot(wait, this, &WebPanel::waitForQuiet);
    else
        QMetaObject::invokeMethod(this, &WebPanel::start, Qt::QueuedConnection);
}

void WebPanel::takeKeyboardPlace(QWidget* content)
{
    // Qt puts a new child last in its window's keyboard order; the content goes where the
    // panel stands. Qt moves only widgets that take the focus, as the panel does meanwhile.
    const Qt::FocusPolicy own = focusPolicy();
    setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(this, content);
    setFocusPolicy(own);
}

void WebPanel::showBrowser()
{
    if (!browser() || !showsLink())
        return;
    const bool focusInLink = link_->hasFocus();
    link_->hide();
    setFocusProxy(browserWidget_);
    browserWidget_->show();
    if (focusInLink)
        browserWidget_->setFocus();
}

// The link: what the build without a web engine shows, and the notice of a panel whose page
// cannot be shown. Its tooltip (and the description a screen reader reads after its name)
// says why it is there.
void WebPanel::showLink(LinkReason why)
{
    const bool made = link_ != nullptr;
    if (!made) {
        link_ = new AddressLink(this);
        link_->setObjectName(QStringLiteral("WebBrowser1Link"));
        link_->setAlignment(Qt::AlignCenter);
        link_->setWordWrap(true);
        link_->setAutoFillBackground(true);
        link_->setBackgroundRole(QPalette::Base);
        ui::followPalette(link_, [this](QWidget* link, const QPalette& system) {
            static_cast<QLabel*>(link)->setText(linkText(url_, system));
        });
        connect(link_, &QLabel::linkActivated, this, [this] { openAddress(url_.toString()); });
        layout()->addWidget(link_);
        takeKeyboardPlace(link_);
        ui::markLink(link_, url_.toString());
    }
    link_->setText(linkText(url_, QApplication::palette(link_)));
    QString reason;
    switch (why) {
    case LinkReason::NoEngine:
        break;
    case LinkReason::RefusedToRoot:
        reason = QString::fromUtf8("以 root 身份运行时，网页引擎的沙盒无法启用，面板不显示网页。"
                                   "单击链接在浏览器中打开；确需在面板中显示，"
                                   "以环境变量 QTWEBENGINE_DISABLE_SANDBOX=1 启动程序。");
        break;
    case LinkReason::SiteUnreachable:
        reason = QString::fromUtf8("暂时无法访问网站。网站可以访问时，页面自动载入。");
        break;
    case LinkReason::PageProcessDies:
        reason = QString::fromUtf8("页面多次意外中止，面板不再载入。重新打开窗口时再次载入。");
        break;
    }
    link_->setToolTip(reason);
    link_->setAccessibleDescription(reason);
    QWidget* focused = QApplication::focusWidget();
    const bool focusInBrowser =
        browser() && focused
        && (focused == browserWidget_ || browserWidget_->isAncestorOf(focused));
    if (browser())
        browserWidget_->hide();
    setFocusProxy(link_);
    link_->show();
    if (focusInBrowser)
        link_->setFocus();
    if (why != LinkReason::SiteUnreachable)
        qCDebug(webLog) << "panel" << window()->objectName() << ": shows its link:"
                        << (reason.isEmpty() ? QStringLiteral("no web engine") : reason);
    if (!made && !browser())
        emit started();
}

}  // namespace web
