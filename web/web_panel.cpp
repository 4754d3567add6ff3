// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/web_panel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "web/browser_start.h"
#include "web/site.h"

namespace web {

namespace {

// Each step of the engine's start holds the event loop for 30-110 ms. The steps wait until
// the user has left keys and buttons alone for a moment, and the first one until the window
// has been on the screen for as long.
constexpr qint64 kQuietBeforeStepMs = 250;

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

}  // namespace

WebPanel::WebPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WebBrowser1"));
    setAccessibleName(QString::fromUtf8("网站页面"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

WebPanel::~WebPanel() = default;

void WebPanel::navigate(const QString& address)
{
    url_ = QUrl::fromUserInput(address);
    emit urlChanged(url_);
    if (browser_) {
        browser_->setProperty("url", url_);
    } else if (link_ || !MAGCALC_WEBENGINE) {
        showLink();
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
    if (browser_ || link_)
        return;
    switch (advanceBrowserEngine()) {
    case EngineState::Unavailable:
        showLink();
        return;
    case EngineState::Ready:
        break;
    default:
        queueStart();
        return;
    }
    browser_ = createBrowser(this);
    if (!browser_) {
        showLink();
        return;
    }
    takeKeyboardPlace(browser_);
    setFocusProxy(browser_);
    browser_->setAccessibleName(accessibleName());
    connect(browser_, SIGNAL(pageProcessDied()), this, SLOT(pageProcessDied()));
    layout()->addWidget(browser_);
    emit started();
    QMetaObject::invokeMethod(this, [this] {
        if (!browser_)
            return;
        browser_->setProperty("url", url_);
        browser_->show();
    }, Qt::QueuedConnection);
}

// The first death loads the page again; a later one only once the pause since the last such
// load is over: a page whose process dies again straight away is left empty.
void WebPanel::pageProcessDied()
{
    if (lastReload_.isValid() && lastReload_.elapsed() < reloadPause_.count())
        return;
    lastReload_.start();
    // Not from inside the engine's own report of the death.
    QMetaObject::invokeMethod(this, &WebPanel::loadAgain, Qt::QueuedConnection);
}

// The page that was shown (a link followed inside the panel included), else the panel's own.
void WebPanel::loadAgain()
{
    if (!browser_)
        return;
    const QUrl shown = browser_->property("url").toUrl();
    browser_->setProperty("url", shown.isEmpty() ? url_ : shown);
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

void WebPanel::showLink()
{
    const bool made = link_ != nullptr;
    if (!made) {
        link_ = new QLabel(this);
        link_->setObjectName(QStringLiteral("WebBrowser1Link"));
        link_->setAlignment(Qt::AlignCenter);
        link_->setWordWrap(true);
        link_->setTextFormat(Qt::RichText);
        link_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        link_->setAutoFillBackground(true);
        link_->setBackgroundRole(QPalette::Base);
        connect(link_, &QLabel::linkActivated, this, [this] { openAddress(url_.toString()); });
        layout()->addWidget(link_);
        takeKeyboardPlace(link_);
        setFocusProxy(link_);
        link_->show();
    }
    const QString shown = url_.toString().toHtmlEscaped();
    link_->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(shown));
    if (!made)
        emit started();
}

}  // namespace web
