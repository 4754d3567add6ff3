// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the first hop of a page request answers, over the C library alone: called in the
// thread that asks (site_check.cpp), with what the panel's thread made for it in plain bytes,
// so that the asking allocates little and touches no Qt string. The system's proxy comes from
// libproxy, which Debian's Qt asks for it; it is loaded when first needed, the first time a
// panel asks with no proxy of the engine's own.

#include <cstdint>
#include <string>
#include <vector>

namespace web {

struct SiteQuestion {
    std::string url;   // encoded, as the system's proxy settings are asked about it
    std::string host;  // the site's (its name in ASCII form, or an address)
    int port = 80;
    // What the engine's own proxy switches say (see SwitchedProxy in engine_switches.h).
    enum class Switched { NotNamed, Direct, Proxy, Unknown };
    Switched switched = Switched::NotNamed;
    std::string proxyHost;
    int proxyPort = 0;
};

// What is asked: a proxy or the site, by name and port.
struct Hop {
    std::string host;
    int port = 0;
    std::string what;   // "proxy", "site", or why nothing is asked
    bool known = true;  // false: a script or the network picks the proxy; nothing to ask
    bool operator==(const Hop&) const = default;
};

// The hop that the system's proxy list (libproxy's answer, in its order) leaves for an http
// request, read as Qt reads it: http, socks and socks5 entries are proxies, "direct://" the site
// itself; every other kind (ftp, socks4, a script's address) is passed over, and a list with no
// proxy means the site. A proxy without a port has its scheme's (80, 1080), where the engine
// connects.
Hop hopFromSystemList(const std::vector<std::string>& proxies, const SiteQuestion& question);

// Whether host is the machine itself (localhost, a name under .localhost, a loopback address),
// which the engine never asks through a proxy.
bool isOwnMachine(const std::string& host);

// The first hop for question: the machine itself directly; else the engine's switches; else
// the system's proxy list. Asks libproxy (loaded on the first call) when the switches name
// nothing.
Hop firstHop(const SiteQuestion& question);

// One TCP connection opened to one of hop's addresses, in the resolver's order, before
// deadlineMs (CLOCK_MONOTONIC); closed at once, nothing sent.
bool connects(const Hop& hop, std::int64_t deadlineMs);

std::int64_t monotonicMs();

}  // namespace web
