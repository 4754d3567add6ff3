// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stand-in for the maker's site on 127.0.0.1, on a port the system picks: serves the pages a
// test gives it and keeps every request it was sent, so that a page can report to it what it
// was answered (fetch("/report?...")). Started and ended by the test; it can also be out of
// reach (stop()) and come up again on the same port (start()).

// Only the tests of the page itself use it, in builds with the web engine.
#if MAGCALC_WEBENGINE

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

class StandInSite : public QObject {
public:
    struct Page {
        int status = 200;
        QByteArray body;
        QByteArray type = "text/html; charset=utf-8";
    };

    // On a port the system picks, or on port (one chosen before the application was made).
    explicit StandInSite(quint16 port = 0) : port_(port)
    {
        connect(&server_, &QTcpServer::newConnection, this, &StandInSite::accept);
        start();
    }

    // Serves on its port again (the first time: on a port the system picks).
    bool start()
    {
        if (server_.isListening())
            return true;
        if (!server_.listen(QHostAddress::LocalHost, port_))
            return false;
        port_ = server_.serverPort();
        return true;
    }
    // Out of reach: connections to its port are refused.
    void stop()
    {
        server_.close();
        for (QTcpSocket* s : findChildren<QTcpSocket*>())
            s->abort();
    }

    void setPage(const QString& path, Page page) { pages_[path] = std::move(page); }
    QUrl url(const QString& pathAndQuery) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(pathAndQuery));
    }
    quint16 port() const { return port_; }

    // Every request line's path and query, in order.
    QStringList requests;
    // The first request whose path starts with prefix (waiting up to timeoutMs), else empty.
    QString waitForRequest(const QString& prefix, int timeoutMs = 30000)
    {
        QString found;
        (void)QTest::qWaitFor(
            [&] {
                for (const QString& r : requests)
                    if (r.startsWith(prefix)) {
                        found = r;
                        return true;
                    }
                return false;
            },
            timeoutMs);
        return found;
    }

private:
    void accept()
    {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void answer(QTcpSocket* socket)
    {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        buffers_.remove(socket);
        QString target = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
        // A request sent to it as a proxy names the whole address.
        if (target.startsWith(QLatin1String("http://")))
            target = QUrl(target).toString(QUrl::RemoveScheme | QUrl::RemoveAuthority);
        requests << target;
        const QString path = target.section(QLatin1Char('?'), 0, 0);
        const auto page = pages_.constFind(path);
        const Page p = page != pages_.cend() ? *page : Page{404, "", "text/plain"};
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(p.status)
                           + " Stand-in\r\nContent-Type: " + p.type
                           + "\r\nContent-Length: " + QByteArray::number(p.body.size())
                           + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + p.body;
        socket->write(reply);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    quint16 port_ = 0;
    QHash<QString, Page> pages_;
    QHash<QTcpSocket*, QByteArray> buffers_;
};

// The program's own site, whose name does not resolve here, for a test of the program's
// windows: before the QApplication, a free port on 127.0.0.1 is handed to the engine as its
// proxy (the panels ask that port whether the site answers); a StandInSite on that port, made
// once the application exists, then answers for the site.
inline quint16 programSiteBeforeApplication()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    quint16 port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), size) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")
                + " --proxy-server=http://127.0.0.1:" + QByteArray::number(port));
    return port;
}

}  // namespace testing_support

#endif  // MAGCALC_WEBENGINE
