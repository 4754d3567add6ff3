// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/site_check.h"

#include <QNetworkInformation>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QTimer>

#include <cerrno>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include "web/browser_start.h"
#include "web/engine_switches.h"

namespace web {

namespace {

struct Hop {
    QString host;
    int port = 0;
    QString what;
    bool known = true;  // false: a script or the network picks the proxy; nothing to ask
};

// The first hop of an http request from the engine: its own proxy switches come first, then the
// system's proxy for the address (libproxy's answer in Debian's Qt: the environment's
// http_proxy and no_proxy, the desktop's settings).
Hop firstHop(const QUrl& url, const QByteArray& switches)
{
    const SwitchedProxy switched = proxyFromSwitches(switches);
    switch (switched.kind) {
    case SwitchedProxy::Proxy:
        return {switched.host, switched.port, QStringLiteral("proxy")};
    case SwitchedProxy::Unknown:
        return {{}, 0, QStringLiteral("proxy chosen by a script"), false};
    case SwitchedProxy::Direct:
        break;
    case SwitchedProxy::NotNamed:
        for (const QNetworkProxy& p :
             QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url))) {
            if (p.type() == QNetworkProxy::HttpProxy || p.type() == QNetworkProxy::HttpCachingProxy
                || p.type() == QNetworkProxy::Socks5Proxy)
                return {p.hostName(), p.port(), QStringLiteral("proxy")};
            if (p.type() == QNetworkProxy::NoProxy)
                break;
        }
        break;
    }
    return {url.host(), url.port(80), QStringLiteral("site")};
}

std::int64_t nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// One TCP connection opened to one of the host's addresses, in the resolver's order, before
// the deadline; it is closed at once.
bool connects(const Hop& hop, std::int64_t deadlineMs)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo* found = nullptr;
    const QByteArray host = hop.host.toUtf8();
    const QByteArray port = QByteArray::number(hop.port);
    if (getaddrinfo(host.constData(), port.constData(), &hints, &found) != 0)
        return false;
    bool open = false;
    for (addrinfo* a = found; a && !open; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                a->ai_protocol);
        if (fd < 0)
            continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            open = true;
        } else if (errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            for (;;) {
                const std::int64_t left = deadlineMs - nowMs();
                if (left <= 0)
                    break;
                const int r = ::poll(&p, 1, int(left));
                if (r < 0 && errno == EINTR)
                    continue;
                if (r > 0) {
                    int error = 0;
                    socklen_t size = sizeof error;
                    open = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
                }
                break;
            }
        }
        ::close(fd);
    }
    freeaddrinfo(found);
    return open;
}

}  // namespace

// Shared by the panel's side and the thread that asks: the thread hands its answer over only
// while the check still waits for it.
struct SiteCheck::Attempt {
    std::mutex mutex;
    SiteCheck* waiting = nullptr;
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

void SiteCheck::ask(const QUrl& url)
{
    drop();
    auto attempt = std::make_shared<Attempt>();
    attempt->waiting = this;
    asking_ = attempt;
    giveUp_->start();
    const QByteArray switches = browserEngineSwitches();
    const std::int64_t deadline = nowMs() + kGiveUp.count();
    std::thread([attempt, url, switches, deadline] {
        const Hop hop = firstHop(url, switches);
        const bool reachable = !hop.known || connects(hop, deadline);
        const QString said = hop.known ? QStringLiteral("%1 %2:%3").arg(hop.what, hop.host).arg(hop.port)
                                       : hop.what;
        std::lock_guard lock(attempt->mutex);
        if (SiteCheck* check = attempt->waiting)
            QMetaObject::invokeMethod(
                check,
                [check, attempt, reachable, said] { check->finish(attempt.get(), reachable, said); },
                Qt::QueuedConnection);
    }).detach();
}

void SiteCheck::finish(Attempt* attempt, bool reachable, const QString& hop)
{
    if (attempt != asking_.get())
        return;  // an answer to an attempt dropped since
    drop();
    emit answered(reachable, hop);
}

void watchNetworkComingBack(QObject* context, std::function<void()> online)
{
    if (!QNetworkInformation::instance()
        && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    QObject::connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged,
                     context, [online = std::move(online)](QNetworkInformation::Reachability r) {
                         if (r == QNetworkInformation::Reachability::Online)
                             online();
                     });
}

}  // namespace web
