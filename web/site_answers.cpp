// SPDX-License-Identifier: GPL-3.0-or-later
// The site-check module: whether the site answers (see site_answers.h), and the system's word
// that the network is back. Qt Network and the libraries it brings (libproxy, Kerberos) are
// loaded with it, after the first window has been painted, not with the program.

#include <QDBusConnection>
#include <QHostAddress>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>

#include <type_traits>

#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include "web/site_answers.h"

namespace {

struct Hop {
    QString host;
    int port = 0;
    QString what;
    bool known = true;  // false: a script or the network picks the proxy; nothing to ask
};

// The engine's own proxy switches come first, then the system's proxy for the address
// (libproxy's answer in Debian's Qt: the environment's http_proxy and no_proxy, the desktop's
// settings).
Hop firstHop(const QUrl& url, const web::SwitchedProxy& switched)
{
    // The engine never sends a request for the machine itself through a proxy.
    const QString host = url.host();
    if (host == QLatin1String("localhost") || host.endsWith(QLatin1String(".localhost"))
        || QHostAddress(host).isLoopback())
        return {host, url.port(80), QStringLiteral("site")};
    switch (switched.kind) {
    case web::SwitchedProxy::Proxy:
        return {switched.host, switched.port, QStringLiteral("proxy")};
    case web::SwitchedProxy::Unknown:
        return {{}, 0, QStringLiteral("proxy chosen by a script"), false};
    case web::SwitchedProxy::Direct:
        break;
    case web::SwitchedProxy::NotNamed:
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
// the deadline; it is closed at once, nothing sent.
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
        const std::int64_t left = deadlineMs - nowMs();
        if (left <= 0)
            break;
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        // A blocking connect that the send timeout bounds: Linux gives it up when the time is
        // over (EINPROGRESS). No poll loop: the module then calls no C library function that
        // has a checked variant.
        const timeval limit{time_t(left / 1000), suseconds_t(left % 1000 * 1000)};
        open = ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) == 0
               && ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        ::close(fd);
    }
    freeaddrinfo(found);
    return open;
}

}  // namespace

extern "C" Q_DECL_EXPORT bool magcalc_site_answers(const QUrl& url,
                                                   const web::SwitchedProxy& switched,
                                                   std::int64_t deadlineMs, QString* hop)
{
    const Hop first = firstHop(url, switched);
    *hop = first.known ? QStringLiteral("%1 %2:%3").arg(first.what, first.host).arg(first.port)
                       : first.what;
    return !first.known || connects(first, deadlineMs);
}
static_assert(std::is_same_v<decltype(&magcalc_site_answers), web::SiteAnswersFunction>);

namespace {

// NetworkManager's word on the network, over the system bus: the program holds D-Bus already
// (Qt's GUI library links it). Qt's own network information would load each of its backends
// to find that one, GLib's network monitor among them, which maps GIO with its object system
// (about 1 MB more while the site is out of reach, for nothing).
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

extern "C" Q_DECL_EXPORT void magcalc_watch_network(QObject* context, std::function<void()> online)
{
    auto* watch = new NetworkManagerWatch(context, std::move(online));
    if (!watch->start())
        delete watch;  // no system bus: the panel keeps its other retries
}
static_assert(std::is_same_v<decltype(&magcalc_watch_network), web::WatchNetworkFunction>);

#include "site_answers.moc"
