// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into the program by the panel's reachability test: host names that resolve slowly
// or not at all, without asking any name server. MAGCALC_TEST_NAMES lists them, separated by
// commas: "name=unknown" (no such name) or "name=MS" (resolved as usual, MS milliseconds late).
// Other names resolve as usual.

#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <netdb.h>
#include <strings.h>
#include <time.h>

namespace {

using GetAddrInfo = int (*)(const char*, const char*, const addrinfo*, addrinfo**);

// The rule for name: -1 unknown, else the delay in milliseconds; -2 when none is given.
long ruleFor(const char* name)
{
    const char* rules = std::getenv("MAGCALC_TEST_NAMES");
    if (!rules || !name)
        return -2;
    const std::size_t length = std::strlen(name);
    for (const char* p = rules; *p;) {
        const char* end = std::strchr(p, ',');
        if (!end)
            end = p + std::strlen(p);
        const char* eq = static_cast<const char*>(std::memchr(p, '=', std::size_t(end - p)));
        if (eq && std::size_t(eq - p) == length && strncasecmp(p, name, length) == 0) {
            if (std::strncmp(eq + 1, "unknown", 7) == 0)
                return -1;
            return std::strtol(eq + 1, nullptr, 10);
        }
        p = *end ? end + 1 : end;
    }
    return -2;
}

}  // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints,
                           addrinfo** res)
{
    static const auto real = reinterpret_cast<GetAddrInfo>(dlsym(RTLD_NEXT, "getaddrinfo"));
    const long rule = ruleFor(node);
    if (rule == -1)
        return EAI_NONAME;
    if (rule > 0) {
        timespec pause{rule / 1000, (rule % 1000) * 1000000L};
        while (nanosleep(&pause, &pause) != 0) {
        }
    }
    return real(node, service, hints, res);
}
