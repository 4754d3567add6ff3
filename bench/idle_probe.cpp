// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/idle_probe.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace bench {

std::int64_t nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

long selfStatusKb(const char* key)
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long value = -1;
    const std::size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0 && line[n] == ':') {
            value = std::strtol(line + n + 1, nullptr, 10);
            break;
        }
    std::fclose(f);
    return value;
}

IdleProbe::IdleProbe(std::chrono::milliseconds quiet, QObject* parent)
    : QObject(parent), quiet_(quiet)
{
    QCoreApplication::instance()->installEventFilter(this);
}

IdleProbe::~IdleProbe() { disarm(); }

void IdleProbe::disarm()
{
    armed_ = false;
    watching_ = false;
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    stop_ = false;
}

void IdleProbe::arm(Matches matches, Done done)
{
    disarm();
    matches_ = std::move(matches);
    done_ = std::move(done);
    armed_ = true;
}

void IdleProbe::armIdleOnly(Done done)
{
    disarm();
    done_ = std::move(done);
    startWatch(nowNs());
}

void IdleProbe::startWatch(std::int64_t paintNs)
{
    armed_ = false;
    watching_ = true;
    if (!connected_) {
        // The dispatcher exists once the application does; the first paint is long after.
        if (auto* dispatcher = QAbstractEventDispatcher::instance(thread())) {
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                    &IdleProbe::aboutToWait, Qt::DirectConnection);
            connect(
                dispatcher, &QAbstractEventDispatcher::awake, this,
                [this] {
                    if (watching_)
                        ++sequence_;
                },
                Qt::DirectConnection);
            connected_ = true;
        }
    }
    ++sequence_;  // busy until the loop next waits
    firstWaitNs_.store(0);
    thread_ = std::thread(&IdleProbe::watchLoop, this, done_, paintNs);
}

void IdleProbe::aboutToWait()
{
    if (!watching_)
        return;
    const std::uint64_t s = ++sequence_;
    const std::int64_t now = nowNs();
    if (firstWaitNs_.load() == 0)
        firstWaitNs_.store(now);
    waitStart_.store(now);
    waitSequence_.store(s);
}

bool IdleProbe::eventFilter(QObject* watched, QEvent* event)
{
    if (watching_) {
        ++sequence_;
    } else if (armed_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() && (!matches_ || matches_(w)))
            startWatch(nowNs());
    }
    return false;
}

void IdleProbe::watchLoop(Done done, std::int64_t paintNs)
{
    const std::int64_t quiet = quiet_.count();
    while (!stop_) {
        const std::uint64_t s = sequence_.load();
        if (s == waitSequence_.load()) {
            const std::int64_t start = waitStart_.load();
            const std::int64_t now = nowNs();
            if (now - start >= quiet) {
                if (sequence_.load() == s) {
                    watching_ = false;
                    const std::int64_t frameDone = firstWaitNs_.load();
                    done(frameDone ? frameDone : paintNs, start);
                    return;
                }
                continue;
            }
            std::this_thread::sleep_for(std::chrono::nanoseconds(start + quiet - now));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
}

StallMeter::StallMeter(IdleProbe::Matches matches, std::function<void()> painted, QObject* parent)
    : QObject(parent), matches_(std::move(matches)), painted_(std::move(painted))
{
    QCoreApplication::instance()->installEventFilter(this);
}

void StallMeter::start()
{
    running_ = true;
    if (auto* dispatcher = QAbstractEventDispatcher::instance(thread())) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &StallMeter::aboutToWait,
                Qt::DirectConnection);
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, &StallMeter::busy,
                Qt::DirectConnection);
    }
    // Called from inside an event: busy until the loop next waits.
    waiting_ = false;
    busyStart_ = nowNs();
}

void StallMeter::busy()
{
    if (waiting_) {
        waiting_ = false;
        busyStart_ = nowNs();
    }
}

void StallMeter::aboutToWait()
{
    if (!waiting_) {
        const std::int64_t length = nowNs() - busyStart_;
        if (length > longest_) {
            longest_ = length;
            longestStart_ = busyStart_;
        }
    }
    waiting_ = true;
}

bool StallMeter::eventFilter(QObject* watched, QEvent* event)
{
    if (running_) {
        busy();
    } else if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() && (!matches_ || matches_(w))) {
            start();
            if (painted_)
                painted_();
        }
    }
    return false;
}

}  // namespace bench
