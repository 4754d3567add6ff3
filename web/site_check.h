// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the site can answer, asked before the web engine starts for a panel, and again before
// each retry: the first hop of a page request (the proxy the engine's switches name, else the
// system's proxy for http as Qt reads it from the environment or the desktop, else the site
// itself) has its name resolved and a TCP connection opened. Nothing is sent over it.
//
// The asking runs in a thread of its own with a small stack, so that a slow name server holds
// nothing up (the program's end included: a lookup still under way is left behind); it calls
// the C library (site_answers.h), not Qt Network, which the program does not load for it.

#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

class QTimer;

namespace web {

class SiteCheck : public QObject {
    Q_OBJECT
public:
    // How long an attempt may take in all before it counts as no answer: glibc's resolver, by
    // default, tries each of up to three name servers twice, five seconds each.
    static constexpr std::chrono::milliseconds kGiveUp{30000};

    explicit SiteCheck(QObject* parent = nullptr);
    ~SiteCheck() override;

    // Asks about url (an attempt under way is dropped); answered() follows once.
    void ask(const QUrl& url);
    bool asking() const { return asking_ != nullptr; }

signals:
    // hop: what was asked ("proxy host:port", "site host:port"), for the log.
    void answered(bool reachable, const QString& hop);

private:
    struct Attempt;
    static void* askInThread(void* attempt);
    void drop();
    void finish(Attempt* attempt, bool reachable, const QString& hop);

    std::shared_ptr<Attempt> asking_;
    QTimer* giveUp_ = nullptr;
};

// Calls online (on context's thread) whenever the system says the network is reachable again,
// where it says so (NetworkManager, over the system bus).
void watchNetworkComingBack(QObject* context, std::function<void()> online);

}  // namespace web
