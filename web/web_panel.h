// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The web panel of every window: shows one page of the maker's site. The window navigates it
// once, as the last step of its load; links clicked inside the page are followed by the panel.
//
// The browser is made only after the panel's window has been painted for the first time, so
// a window is on the screen and answers keys before the web engine starts. In a build without
// a web engine, when the browser module cannot be loaded, or as root without the engine's
// sandbox (see engine_switches.h), the panel shows the address as a link that opens it in the
// default browser.
//
// When the site cannot be reached (no network, an unknown name, a server error), the panel
// shows the same link as a quiet notice in place of the engine's error page, and loads the
// page by itself once the site can be reached again: when the network comes back, and else
// every few minutes while its window is shown.
//
// When the process that draws the page ends abnormally (it crashed, or the system killed it
// for memory), the panel loads its page again, at most once a minute: when it dies again
// sooner, the panel stays empty, so a page that kills its process every time cannot loop. The
// third death within ten minutes leaves the panel showing its link until its window is shown
// again.

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <chrono>

#include "web/program_browser.h"

class QLabel;
class QTimer;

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

    // The engine's view once it has been made, else nullptr (it stays while a link is shown).
    QWidget* browser() const;
    // The link shown instead of a page (no engine, the site out of reach, ...), else nullptr.
    QLabel* link() const { return link_; }
    // Whether the link is what the panel shows now.
    bool showsLink() const;

    // The address the browser shows (a link followed inside it included), else empty.
    QUrl shownUrl() const;
    // The process that draws the page (0 while there is none).
    qint64 pageProcessId() const;

    // The shortest time between two loads after the page's process died (a minute).
    static constexpr std::chrono::milliseconds kReloadPause{60000};
    void setReloadPause(std::chrono::milliseconds pause) { reloadPause_ = pause; }
    // The deaths of the page's process within kDeathSpan after which the panel gives up.
    static constexpr int kDeathsBeforeLink = 3;
    static constexpr std::chrono::milliseconds kDeathSpan{10 * 60000};
    // How often an unreachable site is tried again while the window is shown (three minutes).
    static constexpr std::chrono::milliseconds kRetryPause{3 * 60000};
    void setRetryPause(std::chrono::milliseconds pause);

signals:
    void urlChanged(const QUrl& url);
    // The panel's content (browser or link) has been made.
    void started();
    // The browser's page loads: begun, and ended (shown or not).
    void pageLoadStarted();
    void pageLoadFinished(bool shown);
    // The page's process ended abnormally.
    void pageProcessDied();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class LinkReason { NoEngine, RefusedToRoot, SiteUnreachable, PageProcessDies };

    void waitForFirstPaint();
    void painted();
    void start();
    void queueStart();
    void waitForQuiet();
    void showBrowser();
    void showLink(LinkReason why);
    void takeKeyboardPlace(QWidget* content);
    void onPageProcessDied();
    void onLoadFinished(PageLoad result);
    void loadAgain();
    void retry();

    QUrl url_;
    ProgramBrowser* browser_ = nullptr;
    QPointer<QWidget> browserWidget_;
    QLabel* link_ = nullptr;
    QPointer<QWidget> watchedWindow_;
    bool startPending_ = false;
    qint64 paintedAtMs_ = 0;
    std::chrono::milliseconds reloadPause_ = kReloadPause;
    QElapsedTimer lastReload_;  // invalid until the first load after a death
    QElapsedTimer clock_;
    QList<qint64> deathsMs_;  // on clock_
    bool gaveUpOnDeaths_ = false;
    bool loading_ = false;
    QTimer* retryTimer_ = nullptr;
};

}  // namespace web
