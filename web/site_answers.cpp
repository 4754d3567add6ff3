// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/site_answers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

namespace web {

namespace {

// One entry of a proxy list, "scheme://[user[:password]@]host[:port][/...]"; the host of an
// IPv6 address in brackets.
struct ProxyEntry {
    std::string scheme;  // lower case
    std::string host;
    int port = 0;  // 0: none given
};

std::optional<ProxyEntry> parseEntry(std::string_view text)
{
    const auto sep = text.find("://");
    if (sep == std::string_view::npos || sep == 0)
        return std::nullopt;
    ProxyEntry e;
    e.scheme.assign(text.substr(0, sep));
    std::transform(e.scheme.begin(), e.scheme.end(), e.scheme.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    std::string_view rest = text.substr(sep + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = rest.rfind('@'); at != std::string_view::npos)
        rest.remove_prefix(at + 1);
    std::string_view port;
    if (rest.starts_with('[')) {
        const auto close = rest.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        e.host.assign(rest.substr(1, close - 1));
        rest.remove_prefix(close + 1);
        if (rest.starts_with(':'))
            port = rest.substr(1);
        else if (!rest.empty())
            return std::nullopt;
    } else {
        const auto colon = rest.rfind(':');
        e.host.assign(rest.substr(0, colon));
        if (colon != std::string_view::npos)
            port = rest.substr(colon + 1);
    }
    if (!port.empty()) {
        const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), e.port);
        if (ec != std::errc() || end != port.data() + port.size() || e.port <= 0 || e.port > 65535)
            return std::nullopt;
    }
    return e;
}

// libproxy as Debian's Qt asks it: one factory, made and asked in one thread of its own, one
// question at a time. It is not safe to call from several threads, and with a proxy script
// its plug-ins may start a JavaScript engine, which stays with the thread that started it.
// Kept to the program's end (never freed: its thread may be waiting).
class SystemProxies {
public:
    static SystemProxies& instance()
    {
        static SystemProxies* proxies = new SystemProxies;
        return *proxies;
    }

    // libproxy's list for url; nullopt without libproxy.
    std::optional<std::vector<std::string>> forUrl(const std::string& url)
    {
        if (!getProxies_)
            return std::nullopt;
        const std::lock_guard one(asking_);
        std::unique_lock lock(mutex_);
        question_ = &url;
        answered_ = false;
        changed_.notify_all();
        changed_.wait(lock, [this] { return answered_; });
        return std::move(answer_);
    }

private:
    using NewFactory = void* (*)();
    using GetProxies = char** (*)(void*, const char*);

    SystemProxies()
    {
        void* library = ::dlopen("libproxy.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return;
        auto* newFactory = reinterpret_cast<NewFactory>(::dlsym(library, "px_proxy_factory_new"));
        auto* getProxies =
            reinterpret_cast<GetProxies>(::dlsym(library, "px_proxy_factory_get_proxies"));
        if (!newFactory || !getProxies)
            return;
        getProxies_ = getProxies;
        std::thread([this, newFactory] { serve(newFactory()); }).detach();
    }

    void serve(void* factory)
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return question_ != nullptr; });
            const std::string url = *question_;
            question_ = nullptr;
            lock.unlock();
            std::vector<std::string> list;
            if (char** proxies = factory ? getProxies_(factory, url.c_str()) : nullptr) {
                for (char** p = proxies; *p; ++p) {
                    list.emplace_back(*p);
                    std::free(*p);
                }
                std::free(proxies);
            }
            lock.lock();
            answer_ = std::move(list);
            answered_ = true;
            changed_.notify_all();
        }
    }

    GetProxies getProxies_ = nullptr;
    std::mutex asking_;
    std::mutex mutex_;
    std::condition_variable changed_;
    const std::string* question_ = nullptr;
    std::vector<std::string> answer_;
    bool answered_ = false;
};

}  // namespace

std::int64_t monotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

Hop hopFromSystemList(const std::vector<std::string>& proxies, const SiteQuestion& question)
{
    const Hop site{question.host, question.port, "site"};
    for (const std::string& text : proxies) {
        const std::optional<ProxyEntry> e = parseEntry(text);
        if (!e)
            continue;
        if (e->scheme == "direct")
            return site;
        if (e->host.empty())
            continue;
        if (e->scheme == "http")
            return {e->host, e->port ? e->port : 80, "proxy"};
        if (e->scheme == "socks" || e->scheme == "socks5")
            return {e->host, e->port ? e->port : 1080, "proxy"};
    }
    return site;
}

bool isOwnMachine(const std::string& host)
{
    std::string name = host;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (name.ends_with('.'))
        name.pop_back();
    if (name == "localhost" || name.ends_with(".localhost"))
        return true;
    if (name.starts_with('[') && name.ends_with(']'))
        name = name.substr(1, name.size() - 2);
    in_addr v4{};
    if (::inet_pton(AF_INET, name.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (::inet_pton(AF_INET6, name.c_str(), &v6) == 1) {
        if (IN6_IS_ADDR_LOOPBACK(&v6))
            return true;
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

Hop firstHop(const SiteQuestion& question)
{
    const Hop site{question.host, question.port, "site"};
    if (isOwnMachine(question.host))
        return site;
    switch (question.switched) {
    case SiteQuestion::Switched::Proxy:
        return {question.proxyHost, question.proxyPort, "proxy"};
    case SiteQuestion::Switched::Unknown:
        return {{}, 0, "proxy chosen by a script", false};
    case SiteQuestion::Switched::Direct:
        return site;
    case SiteQuestion::Switched::NotNamed:
        break;
    }
    if (const auto list = SystemProxies::instance().forUrl(question.url))
        return hopFromSystemList(*list, question);
    return site;
}

bool connects(const Hop& hop, std::int64_t deadlineMs)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    char port[8];
    const auto end = std::to_chars(port, port + sizeof port - 1, hop.port).ptr;
    *end = '\0';
    if (::getaddrinfo(hop.host.c_str(), port, &hints, &found) != 0)
        return false;
    bool open = false;
    for (addrinfo* a = found; a && !open; a = a->ai_next) {
        const std::int64_t left = deadlineMs - monotonicMs();
        if (left <= 0)
            break;
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        // A blocking connect that the send timeout bounds: Linux gives it up when the time is
        // over (EINPROGRESS). No poll loop: nothing here calls a C library function that has a
        // checked variant.
        const timeval limit{time_t(left / 1000), suseconds_t(left % 1000 * 1000)};
        open = ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) == 0
               && ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return open;
}

}  // namespace web
