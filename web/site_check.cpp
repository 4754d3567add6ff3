// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/site_check.h"

#include <QTimer>

#include <mutex>

#include <pthread.h>

#include "web/browser_start.h"
#include "web/engine_switches.h"
#include "web/site_answers.h"
#include "web/web_log.h"

#if MAGCALC_NETWORK_WATCH
#include <QDBusConnection>
#endif

namespace web {

namespace {

// The asking thread's stack: the resolver and its name-service modules keep well inside it
// (glibc gives a thread 8 MB by default, held while the thread lives).
constexpr std::size_t kAskingStack = 256 * 1024;

// The question in plain bytes, made on the panel's thread: the asking thread handles no Qt
// text.
SiteQuestion questionFor(const QUrl& url, const SwitchedProxy& switched)
{
    SiteQuestion q;
    q.url = url.toEncoded().toStdString();
    q.host = url.host(QUrl::FullyEncoded).toStdString();
    q.port = url.port(80);
    constexpr SiteQuestion::Switched kByKind[] = {
        SiteQuestion::Switched::NotNamed, SiteQuestion::Switched::Direct,
        SiteQuestion::Switched::Proxy, SiteQuestion::Switched::Unknown};
    static_assert(SwitchedProxy::NotNamed == 0 && SwitchedProxy::Direct == 1
                  && SwitchedProxy::Proxy == 2 && SwitchedProxy::Unknown == 3);
    q.switched = kByKind[switched.kind];
    q.proxyHost = switched.host.toStdString();
    q.proxyPort = switched.port;
    return q;
}

}  // namespace

// Shared by the panel's side and the thread that asks: the thread hands its answer over only
// while the check still waits for it.
struct SiteCheck::Attempt {
    std::mutex mutex;
    SiteCheck* waiting = nullptr;
    SiteQuestion question;
    std::int64_t deadlineMs = 0;
    std::shared_ptr<Attempt> self;  // held by the asking thread while it runs
};

SiteCheck::SiteCheck(QObject* parent) : QObject(parent)
{
    giveUp_ = new QTimer(this);
    giveUp_->setSingleShot(true);
    giveUp_->setInterval(kGiveUp);
    connect(giveUp_, &QTimer::timeout, this, [this] {
        if (asking_)
            finish(asking_.get(), false, QStringLiteral("no answer in time"));
    });
}

SiteCheck::~SiteCheck() { drop(); }

void SiteCheck::drop()
{
    if (!asking_)
        return;
    {
        std::lock_guard lock(asking_->mutex);
        asking_->waiting = nullptr;
    }
    asking_.reset();
    giveUp_->stop();
}

void* SiteCheck::askInThread(void* arg)
{
    Attempt* const attempt = static_cast<Attempt*>(arg);
    const std::shared_ptr<Attempt> held = std::move(attempt->self);
    const Hop hop = firstHop(attempt->question);
    const bool reachable = !hop.known || connects(hop, attempt->deadlineMs);
    std::string said = hop.what;
    if (hop.known)
        said += ' ' + hop.host + ':' + std::to_string(hop.port);
    std::lock_guard lock(attempt->mutex);
    if (SiteCheck* check = attempt->waiting)
        // Posted to the panel's thread, whose event loop wakes for it.
        QMetaObject::invokeMethod(
            check,
            [check, held, reachable, said = std::move(said)] {
                check->finish(held.get(), reachable, QString::fromStdString(said));
            },
            Qt::QueuedConnection);
    return nullptr;
}

void SiteCheck::ask(const QUrl& url)
{
    drop();
    auto attempt = std::make_shared<Attempt>();
    attempt->waiting = this;
    attempt->question = questionFor(url, proxyFromSwitches(browserEngineSwitches()));
    attempt->deadlineMs = monotonicMs() + kGiveUp.count();
    attempt->self = attempt;
    asking_ = attempt;
    giveUp_->start();
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, kAskingStack);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const int failed = pthread_create(&thread, &attr, &SiteCheck::askInThread, attempt.get());
    pthread_attr_destroy(&attr);
    if (failed) {
        attempt->self.reset();
        qCDebug(webLog) << "site check: no thread to ask in, error" << failed;
        QMetaObject::invokeMethod(
            this,
            [this, attempt] {
                finish(attempt.get(), true, QStringLiteral("nothing asked (no thread)"));
            },
            Qt::QueuedConnection);
    }
}

void SiteCheck::finish(Attempt* attempt, bool reachable, const QString& hop)
{
    if (attempt != asking_.get())
        return;  // an answer to an attempt dropped since
    drop();
    emit answered(reachable, hop);
}

#if MAGCALC_NETWORK_WATCH

namespace {

// NetworkManager's word on the network, over the system bus: the program holds D-Bus already
// (Qt's GUI library links it). Qt's own network information would load Qt Network and each of
// its backends to find that one, GLib's network monitor among them, which maps GIO with its
// object system.
class NetworkManagerWatch : public QObject {
    Q_OBJECT
public:
    NetworkManagerWatch(QObject* context, std::function<void()> online)
        : QObject(context), online_(std::move(online))
    {}
    bool start()
    {
        return QDBusConnection::systemBus().connect(
            QStringLiteral("org.freedesktop.NetworkManager"),
            QStringLiteral("/org/freedesktop/NetworkManager"),
            QStringLiteral("org.freedesktop.NetworkManager"), QStringLiteral("StateChanged"), this,
            SLOT(stateChanged(uint)));
    }

public slots:
    // Connected, locally (50), to the site (60) or globally (70): worth asking again.
    void stateChanged(uint state)
    {
        if (state >= 50)
            online_();
    }

private:
    std::function<void()> online_;
};

}  // namespace

void watchNetworkComingBack(QObject* context, std::function<void()> online)
{
    auto* watch = new NetworkManagerWatch(context, std::move(online));
    if (!watch->start())
        delete watch;  // no system bus: the panel keeps its other retries
}

#else

// A Qt without D-Bus: the panel keeps its other retries.
void watchNetworkComingBack(QObject*, std::function<void()>) {}

#endif

}  // namespace web

#if MAGCALC_NETWORK_WATCH
#include "site_check.moc"
#endif
