// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up probe, preloaded (LD_PRELOAD) by the start-up benchmark into the program it
// measures, magcalc or the floor program alike; neither program contains any of this.
//
// Environment, read once and removed so that no child process (the web engine's helpers)
// inherits it:
//   MAGCALC_PROBE_FD        descriptor to report on; without it the probe does nothing
//   MAGCALC_PROBE_WINDOW    object name of the window to watch (default: any top-level window)
//   MAGCALC_PROBE_QUIET_MS  how long the loop must wait without events to count as idle (50)
//   MAGCALC_PROBE_STAY      1: keep running after the first report (see below)
//   MAGCALC_PROBE_OPEN      buttons of the watched window to click, comma-separated, once its
//                           page has loaded (with STAY): "Option2(1),Option2(2)" opens the
//                           other two windows
//
// Reports, one line each: "idle <paint ns> <idle ns> <peak RSS kB> <RSS kB>" (CLOCK_MONOTONIC)
// and, with MAGCALC_PROBE_STAY, "live <ns> <ok> <peak RSS kB> <RSS kB>" when the first web
// view has loaded its page, and "stall <ns> <start ns>": the longest time the loop spent
// without waiting for events in the 4 s after the first paint (how long a key pressed then
// could have waited). With OPEN, "opened <ns> <views>" once every view made after the clicks
// has loaded its page too. Without STAY the process ends right after the first report.
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "bench/idle_probe.h"

namespace {

struct Settings {
    int fd = -1;
    QString window;
    int quietMs = 50;
    bool stay = false;
    QStringList open;
};

Settings& settings()
{
    static Settings s;
    return s;
}

void report(const std::string& line)
{
    const std::string out = line + "\n";
    ssize_t written = ::write(settings().fd, out.data(), out.size());
    (void)written;
}

// Watches for web views from the start (through the events every new widget receives) and
// reports the first finished page. Only with MAGCALC_PROBE_STAY.
class LiveWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    void loaded(bool ok)
    {
        loaded_.insert(sender());
        if (reported_) {
            // With OPEN: once there is a view for every window and each has loaded its page.
            const auto windows = std::size_t(1 + settings().open.size());
            if (opening_ && std::size_t(seen_.size()) >= windows
                && loaded_.size() >= seen_.size()) {
                opening_ = false;
                report("opened " + std::to_string(bench::nowNs()) + " "
                       + std::to_string(seen_.size()));
            }
            return;
        }
        reported_ = true;
        report("live " + std::to_string(bench::nowNs()) + " " + (ok ? "1" : "0") + " "
               + std::to_string(bench::selfStatusKb("VmHWM")) + " "
               + std::to_string(bench::selfStatusKb("VmRSS")));
        openOthers(static_cast<QWidget*>(sender())->window());
    }

protected:
    bool eventFilter(QObject* watched, QEvent*) override
    {
        if (watched->isWidgetType() && !seen_.contains(watched)
            && watched->inherits("QWebEngineView")) {
            seen_.insert(watched);
            connect(watched, SIGNAL(loadFinished(bool)), this, SLOT(loaded(bool)));
        }
        return false;
    }

private:
    // Clicks the buttons named in MAGCALC_PROBE_OPEN, from the event loop.
    void openOthers(QWidget* window)
    {
        const QStringList names = settings().open;
        if (names.isEmpty())
            return;
        opening_ = true;
        QTimer::singleShot(0, window, [window, names] {
            for (const QString& name : names)
                if (auto* button = window->findChild<QAbstractButton*>(name))
                    button->click();
        });
    }

    QSet<QObject*> seen_;
    QSet<QObject*> loaded_;
    bool reported_ = false;
    bool opening_ = false;
};

// How long after the first paint the longest stall of the loop is looked for.
constexpr int kStallWindowMs = 4000;

void atApplicationStart()
{
    Settings& s = settings();
    if (s.fd < 0)
        return;
    QObject* app = QCoreApplication::instance();
    const QString name = s.window;
    auto matches = [name](const QWidget* w) { return name.isEmpty() || w->objectName() == name; };
    auto* probe = new bench::IdleProbe(std::chrono::milliseconds(s.quietMs), app);
    probe->arm(matches, [](std::int64_t paintNs, std::int64_t idleNs) {
        report("idle " + std::to_string(paintNs) + " " + std::to_string(idleNs) + " "
               + std::to_string(bench::selfStatusKb("VmHWM")) + " "
               + std::to_string(bench::selfStatusKb("VmRSS")));
        if (!settings().stay)
            ::_exit(0);
    });
    if (!s.stay)
        return;
    app->installEventFilter(new LiveWatch(app));
    auto* stalls = new bench::StallMeter(matches, nullptr, app);
    // The report comes a fixed time after the first paint.
    auto* window = new QTimer(stalls);
    window->setSingleShot(true);
    window->setInterval(kStallWindowMs);
    QObject::connect(window, &QTimer::timeout, stalls, [stalls] {
        report("stall " + std::to_string(stalls->longestNs()) + " "
               + std::to_string(stalls->longestStartNs()));
    });
    stalls->setPainted([window] { window->start(); });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(atApplicationStart)

__attribute__((constructor)) static void readEnvironment()
{
    Settings& s = settings();
    if (const char* fd = std::getenv("MAGCALC_PROBE_FD")) {
        s.fd = std::atoi(fd);
        ::fcntl(s.fd, F_SETFD, FD_CLOEXEC);
    }
    if (const char* w = std::getenv("MAGCALC_PROBE_WINDOW"))
        s.window = QString::fromUtf8(w);
    if (const char* q = std::getenv("MAGCALC_PROBE_QUIET_MS"))
        s.quietMs = std::atoi(q);
    if (const char* stay = std::getenv("MAGCALC_PROBE_STAY"))
        s.stay = std::string(stay) == "1";
    if (const char* open = std::getenv("MAGCALC_PROBE_OPEN"))
        s.open = QString::fromUtf8(open).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const char* name : {"LD_PRELOAD", "MAGCALC_PROBE_FD", "MAGCALC_PROBE_WINDOW",
                             "MAGCALC_PROBE_QUIET_MS", "MAGCALC_PROBE_STAY", "MAGCALC_PROBE_OPEN"})
        ::unsetenv(name);
}

#include "startup_probe.moc"
