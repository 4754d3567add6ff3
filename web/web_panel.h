// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The web panel of every window: shows one page of the maker's site. The window navigates it
// once, as the last step of its load; links clicked inside the page are followed by the panel.
//
// The browser is made only after the panel's window has been painted for the first time, so
// a window is on the screen and answers keys before the web engine starts; an address that
// cannot be reached shows the engine's own error page. In a build without a web engine (or
// when the browser module cannot be loaded) the panel shows the address as a link that opens
// it in the default browser.
//
// When the process that draws the page ends abnormally (it crashed, or the system killed it
// for memory), the panel loads its page again, at most once a minute: when it dies again
// sooner, the panel stays empty, so a page that kills its process every time cannot loop.

#include <QElapsedTimer>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <chrono>

class QLabel;

namespace web {

class WebPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QUrl url READ url NOTIFY urlChanged)
public:
    explicit WebPanel(QWidget* parent = nullptr);
    ~WebPanel() override;

    // Loads an address (a scheme-less address such as "host/path" is taken as http).
    void navigate(const QString& address);
    QUrl url() const { return url_; }

    // The engine's view once it has been made, else nullptr.
    QWidget* browser() const { return browser_; }
    // The link shown instead of a browser, else nullptr.
    QLabel* link() const { return link_; }

    // The shortest time between two loads after the page's process died (a minute).
    static constexpr std::chrono::milliseconds kReloadPause{60000};
    void setReloadPause(std::chrono::milliseconds pause) { reloadPause_ = pause; }

signals:
    void urlChanged(const QUrl& url);
    // The panel's content (browser or link) has been made.
    void started();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    // From the browser module's view, connected by name (the program does not link the engine).
    void pageProcessDied();

private:
    void waitForFirstPaint();
    void painted();
    void start();
    void queueStart();
    void waitForQuiet();
    void showLink();
    void takeKeyboardPlace(QWidget* content);
    void loadAgain();

    QUrl url_;
    QPointer<QWidget> browser_;
    QLabel* link_ = nullptr;
    QPointer<QWidget> watchedWindow_;
    bool startPending_ = false;
    qint64 paintedAtMs_ = 0;
    std::chrono::milliseconds reloadPause_ = kReloadPause;
    QElapsedTimer lastReload_;  // invalid until the first load after a death
};

}  // namespace web
