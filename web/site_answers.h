// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program asks of the site-check module (magcalc_site_check.so, beside the
// executable): the one place that links Qt Network, loaded once a panel first asks whether its
// site answers, after its window's first paint. Header only: the module and the program both
// compile it.

#include <QObject>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>

#include "web/engine_switches.h"

namespace web {

// Whether the first hop of an http request for url answers: switched (the engine's own proxy
// switches) first, then the system's proxy for url as Qt reads it, else the site; its name
// resolved and a TCP connection opened before deadlineMs (CLOCK_MONOTONIC). Blocks: called in
// a thread of its own. *hop says what was asked.
using SiteAnswersFunction = bool (*)(const QUrl& url, const SwitchedProxy& switched,
                                     std::int64_t deadlineMs, QString* hop);
inline constexpr char kSiteAnswersSymbol[] = "magcalc_site_answers";

// Calls online (in context's thread) whenever the system says the network is reachable again,
// where it says so.
using WatchNetworkFunction = void (*)(QObject* context, std::function<void()> online);
inline constexpr char kWatchNetworkSymbol[] = "magcalc_watch_network";

}  // namespace web
