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
#if MAGCALC_WEBENGINE
#include "web/site_check.h"
#endif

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
    noticeTimer_ = new QTimer(this);
    noticeTimer_->setSingleShot(true);
    noticeTimer_->setInterval(kNoticeAfter);
    connect(noticeTimer_, &QTimer::timeout, this, &WebPanel::showNoticeWhileAsking);
#if MAGCALC_WEBENGINE
    auto* check = new SiteCheck(this);
    connect(check, &SiteCheck::answered, this, &WebPanel::onAnswered);
    check_ = check;
#endif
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

const char* WebPanel::stateName(State state)
{
    switch (state) {
    case State::Unset:
        return "not navigated";
    case State::AwaitingPaint:
        return "awaiting the first paint";
    case State::Asking:
        return "asking whether the site answers";
    case State::Starting:
        return "starting the engine";
    case State::Loading:
        return "loading";
    case State::Shown:
        return "shown";
    case State::OutOfReach:
        return "site out of reach";
    case State::PageGone:
        return "page's process gone";
    case State::GaveUp:
        return "gave up on the page";
    case State::NoEngine:
        return "no engine";
    case State::RefusedToRoot:
        return "engine refused to root";
    }
    return "?";
}

void WebPanel::setState(State next, const QString& why)
{
    if (next == state_)
        return;
    qCDebug(webLog).nospace().noquote()
        << "panel " << window()->objectName() << ": " << stateName(state_) << " -> "
        << stateName(next) << (why.isEmpty() ? QString() : QStringLiteral(" (") + why + u')');
    state_ = next;
}

void WebPanel::navigate(const QString& address)
{
    url_ = QUrl::fromUserInput(address);
    emit urlChanged(url_);
    if (!MAGCALC_WEBENGINE || state_ == State::NoEngine || state_ == State::RefusedToRoot) {
        setState(state_ == State::RefusedToRoot ? state_ : State::NoEngine);
        showLink();
    } else if (state_ == State::Unset || state_ == State::AwaitingPaint) {
        waitForFirstPaint();
    } else {
        ask();
    }
}

// The first paint is watched on the window and on the panel itself, whichever comes first;
// the site is asked about from the event queue afterwards, once the painted window has been
// handed to the screen and the events that came meanwhile (keys among them) have been
// handled.
void WebPanel::waitForFirstPaint()
{
    if (state_ == State::AwaitingPaint)
        return;
    setState(State::AwaitingPaint);
    watchedWindow_ = window();
    watchedWindow_->installEventFilter(this);
    if (watchedWindow_->isVisible())
        watchedWindow_->update();
}

bool WebPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedWindow_ && event->type() == QEvent::Paint
        && state_ == State::AwaitingPaint)
        painted();
    return QWidget::eventFilter(watched, event);
}

void WebPanel::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), palette().color(QPalette::Base));
    if (state_ == State::AwaitingPaint)
        painted();
}

// The window shown again: a panel that gave up on its page tries it once more, and one that
// shows the notice asks about the site at once.
void WebPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (state_ == State::GaveUp && browser()) {
        deathsMs_.clear();
        lastReload_.invalidate();
        showBrowser();
        load(url_);
        qCDebug(webLog) << "panel" << window()->objectName()
                        << ": window shown again, the page is loaded again";
    } else if (state_ == State::OutOfReach) {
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
    // An engine that cannot start here says why in its first step; nothing is asked for it.
    if (browserEngineRefusal() != EngineUnavailable::No) {
        startEngine();
        return;
    }
    setState(State::Asking, QStringLiteral("first paint"));
    QMetaObject::invokeMethod(this, &WebPanel::ask, Qt::QueuedConnection);
}

// Whether the site answers, before anything is started for it; the panel stays as it is
// meanwhile (blank the first time, for kNoticeAfter at most; else the notice or the page).
void WebPanel::ask()
{
#if MAGCALC_WEBENGINE
    setState(State::Asking);
    if (!showsLink())
        noticeTimer_->start();
    static_cast<SiteCheck*>(check_)->ask(url_);
#endif
}

void WebPanel::onAnswered(bool reachable, const QString& hop)
{
    noticeTimer_->stop();
    emit siteAnswered(reachable);
    if (state_ != State::Asking)
        return;
    if (!reachable) {
        outOfReach(QStringLiteral("no answer: ") + hop);
    } else if (browser()) {
        load(url_);
    } else {
        qCDebug(webLog).nospace() << "panel " << window()->objectName() << ": "
                                  << qUtf8Printable(hop) << " answered";
        startEngine();
    }
}

void WebPanel::showNoticeWhileAsking()
{
    if (state_ != State::Asking || showsLink())
        return;
    qCDebug(webLog) << "panel" << window()->objectName() << ": no answer within"
                    << kNoticeAfter.count() << "ms, the notice meanwhile";
    showLink();
    retryTimer_->start();
}

void WebPanel::outOfReach(const QString& why)
{
    setState(State::OutOfReach, why);
    showLink();
    if (!retryTimer_->isActive())
        retryTimer_->start();
#if MAGCALC_WEBENGINE
    // The system's word that the network is back, asked for once the notice first shows: from
    // the event queue, with the rest of the panel's start (NetworkManager over D-Bus, a few
    // milliseconds), so that the program is quiet afterwards.
    if (!networkWatched_) {
        networkWatched_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                watchNetworkComingBack(this, [this] {
                    if (state_ == State::OutOfReach) {
                        qCDebug(webLog)
                            << "panel" << window()->objectName() << ": the network is back";
                        retry();
                    }
                });
            },
            Qt::QueuedConnection);
    }
#endif
}

void WebPanel::retry()
{
    if (state_ != State::OutOfReach || !isVisible())
        return;  // a window that is not shown tries again when it is
    qCDebug(webLog) << "panel" << window()->objectName() << ": trying the site again";
    ask();
}

// One step per turn of the event loop: the engine's set-up and loading (the first time in the
// process), making the view, loading the page. Keys typed meanwhile are handled in between.
void WebPanel::startEngine()
{
    if (state_ == State::Starting)
        return;
    // The first step waits for the quiet after the first paint anyway; the log says how long
    // the site's answer held it back beyond that (the benchmark reads it).
    QString why;
    if (state_ == State::Asking && !browser()) {
        const qint64 heldBack =
            std::max<qint64>(0, InputClock::instance().now() - (paintedAtMs_ + kQuietBeforeStepMs));
        why = QStringLiteral("the answer held the first step back %1 ms").arg(heldBack);
    }
    setState(State::Starting, why);
    waitForQuiet();
}

void WebPanel::waitForQuiet()
{
    const qint64 wait = InputClock::instance().waitBefore(paintedAtMs_);
    if (wait > 0)
        QTimer::singleShot(wait, this, &WebPanel::waitForQuiet);
    else
        QMetaObject::invokeMethod(this, &WebPanel::engineStep, Qt::QueuedConnection);
}

void WebPanel::engineStep()
{
    if (state_ != State::Starting)
        return;
    switch (advanceBrowserEngine()) {
    case EngineState::Unavailable:
        setState(whyEngineUnavailable() == EngineUnavailable::RefusedToRoot ? State::RefusedToRoot
                                                                            : State::NoEngine);
        showLink();
        return;
    case EngineState::Ready:
        makeBrowser();
        return;
    default:
        waitForQuiet();
        return;
    }
}

void WebPanel::makeBrowser()
{
    browser_ = createBrowser(this);
    if (!browser_) {
        setState(State::NoEngine);
        showLink();
        return;
    }
    QWidget* view = browser_->widget();
    browserWidget_ = view;
    takeKeyboardPlace(view);
    if (!showsLink())
        setFocusProxy(view);
    else
        view->hide();
    view->setAccessibleName(accessibleName());
    ProgramBrowser::Handlers handlers;
    handlers.loadStarted = [this] {
        if (state_ != State::GaveUp)
            setState(State::Loading);
        emit pageLoadStarted();
    };
    handlers.loadFinished = [this](PageLoad result) { onLoadFinished(result); };
    handlers.pageProcessDied = [this] { onPageProcessDied(); };
    browser_->setHandlers(std::move(handlers));
    layout()->addWidget(view);
    emit started();
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!browser() || state_ != State::Starting)
                return;
            load(url_);
            if (!showsLink())
                browserWidget_->show();
        },
        Qt::QueuedConnection);
}

void WebPanel::load(const QUrl& url)
{
    setState(State::Loading);
    browser_->load(url);
}

void WebPanel::onLoadFinished(PageLoad result)
{
    qCDebug(webLog).nospace() << "panel " << window()->objectName() << ": load of "
                              << browser_->shownUrl().toString() << ": " << loadText(result);
    if (state_ != State::GaveUp) {
        switch (result) {
        case PageLoad::Shown:
            retryTimer_->stop();
            setState(State::Shown);
            showBrowser();
            break;
        case PageLoad::Unreachable:
            outOfReach(QStringLiteral("the page's load"));
            // The engine's error page behind the notice would still be read out by a screen
            // reader; for one it goes once the engine's report of the load is over. (A fresh
            // page costs the engine a process start while the next window may be loading, so
            // not without assistive technology.)
            if (QAccessible::isActive())
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (browser() && state_ == State::OutOfReach)
                            browser_->clear();
                    },
                    Qt::QueuedConnection);
            break;
        case PageLoad::Other:
            // Stopped or refused: what was there stays (a page whose process died stays empty,
            // to be loaded again).
            if (state_ == State::Loading)
                setState(showsLink() ? State::OutOfReach : State::Shown);
            break;
        }
    }
    emit pageLoadFinished(result == PageLoad::Shown);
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
    emit pageProcessDied();
    const QString times = QStringLiteral("%1 time(s) in ten minutes").arg(deathsMs_.size());
    if (deathsMs_.size() >= kDeathsBeforeLink) {
        setState(State::GaveUp, times);
        retryTimer_->stop();
        showLink();
        return;
    }
    setState(State::PageGone, times);
    if (lastReload_.isValid() && lastReload_.elapsed() < reloadPause_.count())
        return;
    lastReload_.start();
    // Not from inside the engine's own report of the death.
    QMetaObject::invokeMethod(this, &WebPanel::loadAgain, Qt::QueuedConnection);
}

// The page that was shown (a link followed inside the panel included), else the panel's own.
void WebPanel::loadAgain()
{
    if (!browser() || state_ != State::PageGone)
        return;
    const QUrl shown = browser_->shownUrl();
    load(shown.isEmpty() ? url_ : shown);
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
void WebPanel::showLink()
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
    bool notice = false;
    switch (state_) {
    case State::NoEngine:
        break;
    case State::RefusedToRoot:
        reason = QString::fromUtf8("以 root 身份运行时，网页引擎的沙盒无法启用，面板不显示网页。"
                                   "单击链接在浏览器中打开；确需在面板中显示，"
                                   "以环境变量 QTWEBENGINE_DISABLE_SANDBOX=1 启动程序。");
        break;
    case State::GaveUp:
        reason = QString::fromUtf8("页面多次意外中止，面板不再载入。重新打开窗口时再次载入。");
        break;
    default:
        reason = QString::fromUtf8("暂时无法访问网站。网站可以访问时，页面自动载入。");
        notice = true;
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
    if (!notice)
        qCDebug(webLog) << "panel" << window()->objectName() << ": shows its link:"
                        << (reason.isEmpty() ? QStringLiteral("no web engine") : reason);
    if (!made && !browser())
        emit started();
}

}  // namespace web
