// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/site_check.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QTimer>

#include <mutex>
#include <thread>

#include <time.h>

#include "web/browser_start.h"
#include "web/engine_switches.h"
#include "web/site_answers.h"
#include "web/web_log.h"

namespace web {

namespace {

std::int64_t nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The module's functions, loaded on the first call; null when it cannot be loaded.
struct Module {
    SiteAnswersFunction answers = nullptr;
    WatchNetworkFunction watch = nullptr;
};

const Module& module()
{
    static const Module loaded = [] {
        Module m;
        static QLibrary library(siteCheckModulePath());
        if (!library.load()) {
            qCDebug(webLog) << "site check: module not loaded:" << library.errorString();
            return m;
        }
        m.answers = reinterpret_cast<SiteAnswersFunction>(library.resolve(kSiteAnswersSymbol));
        m.watch = reinterpret_cast<WatchNetworkFunction>(library.resolve(kWatchNetworkSymbol));
        if (!m.answers || !m.watch) {
            qCDebug(webLog) << "site check: module without its entry points:"
                            << library.errorString();
            return Module{};
        }
        return m;
    }();
    return loaded;
}

}  // namespace

QString siteCheckModulePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/magcalc_site_check.so");
}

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
    const SwitchedProxy switched = proxyFromSwitches(browserEngineSwitches());
    const std::int64_t deadline = nowMs() + kGiveUp.count();
    // The module is loaded (the first time) by the asking thread too: Qt Network and what it
    // brings are relocated beside the window, not in its event loop.
    std::thread([attempt, url, switched, deadline] {
        QString said;
        bool reachable = true;
        if (const SiteAnswersFunction answers = module().answers)
            reachable = answers(url, switched, deadline, &said);
        else
            said = QStringLiteral("nothing asked (no site-check module)");  // as without it
        std::lock_guard lock(attempt->mutex);
        if (SiteCheck* check = attempt->waiting)
            QMetaObject::invokeMethod(
                check,
                [check, attempt, reachable, said] {
                    check->finish(attempt.get(), reachable, said);
                },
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

// NetworkManager's backend only: it asks over D-Bus, which Qt's GUI library holds already. The
// other one a Linux Qt may offer (GLib's network monitor) maps GIO with its object system,
// about 3 MB: more than the rest of the program adds to a plain Qt window while the site is out
// of reach. Without NetworkManager the panel keeps its other retries.
void watchNetworkComingBack(QObject* context, std::function<void()> online)
{
    if (const WatchNetworkFunction watch = module().watch)
        watch(context, std::move(online));
}

}  // namespace web
