// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Telling the moment a window has been painted and the event loop has gone idle.
//
// The probe filters every event of the application. It waits for the first Paint of a
// top-level window it is asked about; from then on it watches the event loop: each time the
// loop is about to wait for events (QAbstractEventDispatcher::aboutToBlock) it notes the time,
// and every event delivered afterwards counts as work. A thread of the probe declares the loop
// idle once it has waited for `quiet` without a single event, and reports the moment the
// wait began. Work that blocks the loop without events (a library loaded from a queued call,
// say) happens inside the event that started it, so it is counted.
//
// Used by the start-up probe preloaded into the measured programs and by the in-process
// benchmarks; nothing of the program itself knows about it.

#include <QObject>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

class QWidget;

namespace bench {

// CLOCK_MONOTONIC in nanoseconds: one clock for the harness and the processes it starts.
std::int64_t nowNs();
// A "Vm...:" figure of /proc/self/status in kB (VmHWM: peak resident, VmRSS: resident).
long selfStatusKb(const char* key);

class IdleProbe : public QObject {
    Q_OBJECT
public:
    // Runs on the probe's own thread: the time of the first paint and of the idle moment. The
    // first paint is the moment its frame is done: the loop's first wait after the window's
    // first Paint event (a program that loads fonts inside that paint is not done earlier than
    // one that loads them before it).
    using Done = std::function<void(std::int64_t paintNs, std::int64_t idleNs)>;
    using Matches = std::function<bool(const QWidget* window)>;

    explicit IdleProbe(std::chrono::milliseconds quiet, QObject* parent = nullptr);
    ~IdleProbe() override;

    // Starts a watch: the next first Paint of a top-level window that matches, then the next
    // idle moment. One watch at a time; a new arm() ends the previous one.
    void arm(Matches matches, Done done);
    // The same, starting at once, as if the window had just been painted.
    void armIdleOnly(Done done);
    void disarm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startWatch(std::int64_t paintNs);
    void aboutToWait();
    void watchLoop(Done done, std::int64_t paintNs);

    std::chrono::nanoseconds quiet_;
    Matches matches_;
    Done done_;
    bool armed_ = false;                 // waiting for the paint
    std::atomic<bool> watching_{false};  // waiting for idle (read by the probe's thread)
    bool connected_ = false;
    std::atomic<std::uint64_t> sequence_{0};          // bumped by every event and every wait
    std::atomic<std::uint64_t> waitSequence_{~0ull};  // sequence_ when the last wait began
    std::atomic<std::int64_t> waitStart_{0};
    std::atomic<std::int64_t> firstWaitNs_{0};  // the first wait after the watch began
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The longest stretch the event loop spent without waiting for events, from the first paint
// of a matching window on: how long a key pressed at the worst moment would have waited for
// its answer. `painted` runs (inside the paint's event) when the measuring begins.
class StallMeter : public QObject {
    Q_OBJECT
public:
    explicit StallMeter(IdleProbe::Matches matches, std::function<void()> painted,
                        QObject* parent = nullptr);
    void setPainted(std::function<void()> painted) { painted_ = std::move(painted); }
    std::int64_t longestNs() const { return longest_; }
    std::int64_t longestStartNs() const { return longestStart_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void busy();
    void aboutToWait();

    IdleProbe::Matches matches_;
    std::function<void()> painted_;
    bool running_ = false;
    bool waiting_ = true;
    std::int64_t busyStart_ = 0;
    std::int64_t longest_ = 0;
    std::int64_t longestStart_ = 0;
};

}  // namespace bench
