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
// Before the engine starts, and before each retry, the panel asks whether the site can answer
// (see site_check.h); only an answer starts the engine (the first time in the process: loads the
// browser module) and loads the page. When the site cannot be reached (no network, an unknown
// name, a closed port, a server error), the panel shows the same link as a quiet notice, and
// loads the page by itself once the site can be reached again: when the network comes back,
// when its window is shown again, and else every few minutes while its window is shown. An
// answer that comes after the notice starts the engine then; the page takes the notice's place
// once it is shown.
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
    // How long the panel stays blank while it asks whether the site answers before it shows the
    // notice (the asking goes on behind it). A site that answers does so within one round trip
    // after its name is known (well under a second, the world over); Linux sends a lost
    // connection request again after one second and two more, so three seconds still take one
    // lost packet. Longer, and a user on a closed network looks at an empty panel for nothing.
    static constexpr std::chrono::milliseconds kNoticeAfter{3000};

signals:
    void urlChanged(const QUrl& url);
    // The panel's content (browser or link) has been made.
    void started();
    // The browser's page loads: begun, and ended (shown or not).
    void pageLoadStarted();
    void pageLoadFinished(bool shown);
    // The page's process ended abnormally.
    void pageProcessDied();
    // Whether the site answered when the panel asked (before the engine starts, before a retry).
    void siteAnswered(bool answered);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // What the panel is doing; changed by setState() only, which logs each change.
    enum class State {
        Unset,          // not navigated yet
        AwaitingPaint,  // the window's first paint awaited
        Asking,         // whether the site answers (the notice shown meanwhile on a retry, and
                        // once kNoticeAfter is over)
        Starting,       // the engine's steps and the view, one per quiet turn of the event loop
        Loading,        // a page load under way (behind the notice, when it is shown)
        Shown,          // the page is shown
        OutOfReach,     // the notice: the site is asked again later
        PageGone,       // the page's process died and the page was not loaded again (yet)
        GaveUp,         // it died too often: the link until the window is shown again
        NoEngine,       // the link: no engine (not built, the module missing, ...)
        RefusedToRoot,  // the link: running as root, and the sandbox not turned off
    };
    static const char* stateName(State state);
    void setState(State next, const QString& why = {});

    void waitForFirstPaint();
    void painted();
    void ask();
    void onAnswered(bool reachable, const QString& hop);
    void showNoticeWhileAsking();
    void outOfReach(const QString& why);
    void startEngine();
    void waitForQuiet();
    void engineStep();
    void makeBrowser();
    void load(const QUrl& url);
    void showBrowser();
    void showLink();
    void takeKeyboardPlace(QWidget* content);
    void onPageProcessDied();
    void onLoadFinished(PageLoad result);
    void loadAgain();
    void retry();

    State state_ = State::Unset;
    QUrl url_;
    ProgramBrowser* browser_ = nullptr;
    QPointer<QWidget> browserWidget_;
    QLabel* link_ = nullptr;
    QPointer<QWidget> watchedWindow_;
    qint64 paintedAtMs_ = 0;
    std::chrono::milliseconds reloadPause_ = kReloadPause;
    QElapsedTimer lastReload_;  // invalid until the first load after a death
    QElapsedTimer clock_;
    QList<qint64> deathsMs_;  // on clock_
    QTimer* retryTimer_ = nullptr;
    QTimer* noticeTimer_ = nullptr;
    QObject* check_ = nullptr;  // the SiteCheck, in builds with the engine
    bool networkWatched_ = false;
};

}  // namespace web
