// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and memory of magcalc beside the floor program (not a test: nothing here fails).
//
// Each run starts the program with the start-up probe preloaded (startup_probe.cpp), which
// reports when the program's window had been painted for the first time and its event loop
// had gone idle; the time counts from just before the process was started. magcalc and the
// floor program run alternately (the order flips from pair to pair) after a warm-up, under
// the offscreen platform and under an X server of our own (Xvfb, with openbox where it is
// installed). Printed: medians, the ratio of the medians and the median of the pair ratios;
// peak resident memory at that moment; and, with the web panel live, the memory of the whole
// process tree.
//
// The panels' site is a stand-in served by the benchmark on 127.0.0.1, reached through the
// engine's proxy switch; the program's own site name does not resolve here. The program at
// rest is measured with its site out of reach (that name; a closed port) and online (the
// stand-in), beside the floor program and speedcrunch (a Debian calculator, started as it is):
// processes, the engine mapped or not, resident memory, when the CPU went quiet. Online, the
// program's own log says how long its site check took and how long it held the engine back,
// set against one TCP round trip on 127.0.0.1.
//
//   magcalc_startup_bench [--pairs N] [--warmup N] [--live-runs N] [--rest-runs N]
//                         [--platform offscreen|xcb|all] [--quiet-ms MS] [--verbose]
//                         [--today PATH]  (another build of the program, online beside)
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "bench/bench_stats.h"

extern char** environ;

namespace {

constexpr int kProbeFd = 100;   // where a started program finds the probe's pipe
constexpr int kServerFd = 101;  // where Xvfb and dbus-daemon name themselves

std::int64_t nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

struct Options {
    int pairs = 12;
    int warmup = 2;
    int liveRuns = 3;
    int restRuns = 5;
    std::string today;  // another build of the program, measured online beside
    int quietMs = 50;
    std::vector<std::string> platforms{"offscreen", "xcb"};
    bool verbose = false;
};

struct Program {
    std::string label;
    std::string path;
    std::string window;  // object name of its main window
};

// Reads lines from a descriptor with a deadline.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}
    std::optional<std::string> next(int timeoutMs)
    {
        const std::int64_t deadline = nowNs() + std::int64_t(timeoutMs) * 1000000;
        for (;;) {
            const auto nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            const std::int64_t left = (deadline - nowNs()) / 1000000;
            if (left <= 0)
                return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            const int r = ::poll(&p, 1, int(left));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                return std::nullopt;
            char chunk[512];
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n <= 0)
                return std::nullopt;
            buffer_.append(chunk, std::size_t(n));
        }
    }

private:
    int fd_;
    std::string buffer_;
};

// The environment of the started programs: ours, minus what a run sets itself.
std::vector<std::string> baseEnvironment()
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        const std::string key = kv.substr(0, kv.find('='));
        if (key == "QT_QPA_PLATFORM" || key == "DISPLAY" || key == "LD_PRELOAD"
            || key.rfind("MAGCALC_PROBE_", 0) == 0)
            continue;
        env.push_back(kv);
    }
    // As root the program shows its pages only with the engine's sandbox turned off by the
    // user; the runs measure the pages.
    if (::geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX"))
        env.push_back("QTWEBENGINE_DISABLE_SANDBOX=1");
    return env;
}

// The environment with the engine's requests sent to a proxy on 127.0.0.1 (port 0: none, the
// program's own site name then), and no proxy from the environment.
std::vector<std::string> siteEnvironment(std::vector<std::string> env, int proxyPort)
{
    std::string switches;
    std::erase_if(env, [&switches](const std::string& kv) {
        const std::string key = kv.substr(0, kv.find('='));
        if (key == "QTWEBENGINE_CHROMIUM_FLAGS")
            switches = kv.substr(kv.find('=') + 1);
        std::string lower = key;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        return key == "QTWEBENGINE_CHROMIUM_FLAGS" || lower == "http_proxy" || lower == "all_proxy"
               || lower == "https_proxy";
    });
    if (proxyPort > 0)
        switches += " --proxy-server=http://127.0.0.1:" + std::to_string(proxyPort);
    if (!switches.empty())
        env.push_back("QTWEBENGINE_CHROMIUM_FLAGS=" + switches);
    return env;
}

// A TCP socket bound to a free port on 127.0.0.1, *address filled in; -1 when it cannot be.
int loopbackSocket(sockaddr_in* address)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    *address = {};
    address->sin_family = AF_INET;
    address->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof *address;
    if (fd >= 0
        && (::bind(fd, reinterpret_cast<sockaddr*>(address), size) != 0
            || ::getsockname(fd, reinterpret_cast<sockaddr*>(address), &size) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A stand-in for the maker's site on 127.0.0.1: every request gets the same small page.
class StandInSite {
public:
    StandInSite()
    {
        sockaddr_in a{};
        fd_ = loopbackSocket(&a);
        if (fd_ < 0 || ::listen(fd_, 64) != 0)
            return;
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~StandInSite()
    {
        ::shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable())
            thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }

private:
    void serve()
    {
        static const std::string body =
            "<html lang='zh-CN'><head><meta charset='utf-8'><title>磁性元件</title></head>"
            "<body><h1>磁性元件选型</h1><p>输入参数后查询合适的磁芯。</p></body></html>";
        const std::string answer = "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                                   "Cache-Control: no-store\r\nContent-Length: "
                                   + std::to_string(body.size()) + "\r\n\r\n" + body;
        for (;;) {
            const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) {
                if (errno == EINTR)
                    continue;
                return;  // shut down
            }
            // The request's head, then the page (each request on a connection of its own).
            std::string head;
            char chunk[2048];
            pollfd p{c, POLLIN, 0};
            while (head.find("\r\n\r\n") == std::string::npos && ::poll(&p, 1, 2000) > 0) {
                const ssize_t n = ::read(c, chunk, sizeof chunk);
                if (n <= 0)
                    break;
                head.append(chunk, std::size_t(n));
            }
            if (!head.empty())
                (void)!::write(c, answer.data(), answer.size());
            ::close(c);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// A port on 127.0.0.1 on which nothing listens (connections to it are refused).
int closedPort()
{
    sockaddr_in a{};
    const int fd = loopbackSocket(&a);
    if (fd < 0)
        return 0;
    ::close(fd);
    return ntohs(a.sin_port);
}

// The stand-in that the pages of the live runs come from.
int onlinePort = 0;

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::vector<std::pair<int, int>>& dups, bool verbose)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (auto [from, to] : dups)
        posix_spawn_file_actions_adddup2(&actions, from, to);
    if (!verbose) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (std::none_of(dups.begin(), dups.end(), [](auto d) { return d.second == 2; }))
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);

    std::vector<char*> a, e;
    for (const auto& s : argv)
        a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    for (const auto& s : env)
        e.push_back(const_cast<char*>(s.c_str()));
    e.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, a[0], &actions, &attr, a.data(), e.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return rc == 0 ? pid : -1;
}

// Parent of every process, from /proc.
// A file of /proc as text, empty when it cannot be read: a process may end while it is read
// (then a read fails with ESRCH, which the C++ streams throw on).
std::string readProcFile(const std::string& path)
{
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0)
            break;
        text.append(chunk, std::size_t(n));
    }
    ::close(fd);
    return text;
}

std::map<int, std::vector<int>> childrenTable()
{
    std::map<int, std::vector<int>> table;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return table;
    while (dirent* d = ::readdir(proc)) {
        if (!std::isdigit(static_cast<unsigned char>(d->d_name[0])))
            continue;
        const std::string text = readProcFile(std::string("/proc/") + d->d_name + "/stat");
        const auto close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(text.substr(close + 2));
        std::string state;
        int ppid = 0;
        rest >> state >> ppid;
        table[ppid].push_back(std::atoi(d->d_name));
    }
    ::closedir(proc);
    return table;
}

std::vector<int> processTree(int pid)
{
    const auto table = childrenTable();
    std::vector<int> tree{pid};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const auto it = table.find(tree[i]);
        if (it != table.end())
            tree.insert(tree.end(), it->second.begin(), it->second.end());
    }
    return tree;
}

long procFigureKb(int pid, const char* file, const char* key)
{
    std::istringstream in(readProcFile("/proc/" + std::to_string(pid) + "/" + file));
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0)
            return std::atol(line.c_str() + prefix.size());
    return 0;
}

void endTree(pid_t pid)
{
    const std::vector<int> tree = processTree(pid);
    ::kill(-pid, SIGKILL);
    for (int p : tree)
        ::kill(p, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// Distinct physical pages resident in a set of processes (from /proc/PID/pagemap; the page
// numbers read as 0 without root rights, then nothing is counted). A page that several
// processes share counts once, whoever else maps it: on a shared machine the proportional
// figure (PSS) also depends on other programs mapping the same libraries.
std::optional<double> distinctResidentMb(const std::vector<int>& pids)
{
    std::unordered_set<std::uint64_t> frames;
    bool readable = false;
    for (int pid : pids) {
        std::istringstream maps(readProcFile("/proc/" + std::to_string(pid) + "/maps"));
        const int pagemap = ::open(("/proc/" + std::to_string(pid) + "/pagemap").c_str(), O_RDONLY);
        if (pagemap < 0)
            continue;
        std::string line;
        std::vector<std::uint64_t> entries;
        while (std::getline(maps, line)) {
            const std::uint64_t from = std::stoull(line.substr(0, line.find('-')), nullptr, 16);
            const std::uint64_t to = std::stoull(line.substr(line.find('-') + 1), nullptr, 16);
            if (from >= 0xffffffffff600000ull)  // vsyscall: not in pagemap
                continue;
            const std::uint64_t pages = (to - from) / 4096;
            entries.resize(pages);
            const ssize_t got = ::pread(pagemap, entries.data(), pages * 8, off_t(from / 4096 * 8));
            for (ssize_t i = 0; i < got / 8; ++i) {
                const std::uint64_t e = entries[std::size_t(i)];
                if (!(e >> 63))
                    continue;  // not present
                const std::uint64_t frame = e & ((1ull << 55) - 1);
                if (frame)
                    readable = true;
                frames.insert(frame);
            }
        }
        ::close(pagemap);
    }
    if (!readable)
        return std::nullopt;
    return double(frames.size()) * 4096 / (1024 * 1024);
}

// A server of our own that names itself on a pipe as it is ready: Xvfb its display number
// (-displayfd), dbus-daemon its address (--print-address). It ends with the run.
class NamingServer {
public:
    // argv with kNameFd where it names the descriptor the server names itself on.
    bool start(std::vector<std::string> argv, bool verbose)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        for (std::string& a : argv)
            if (const auto at = a.find(kNameFd); at != std::string::npos)
                a.replace(at, std::strlen(kNameFd), std::to_string(kServerFd));
        pid_ = spawn(argv, baseEnvironment(), {{fds[1], kServerFd}}, verbose);
        ::close(fds[1]);
        if (pid_ < 0) {
            ::close(fds[0]);
            return false;
        }
        LineReader reader(fds[0]);
        const auto line = reader.next(10000);
        ::close(fds[0]);
        if (!line || line->empty()) {
            stop();
            return false;
        }
        name_ = *line;
        return true;
    }
    void stop()
    {
        if (pid_ > 0) {
            // Its process group: what the bus started for its clients goes with it.
            ::kill(-pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
    ~NamingServer() { stop(); }
    const std::string& name() const { return name_; }

    static constexpr const char* kNameFd = "{fd}";

private:
    pid_t pid_ = -1;
    std::string name_;
};

struct Sample {
    bool ok = false;
    double paintMs = 0, idleMs = 0;
    double peakMb = 0, rssMb = 0;
    // Runs that stay (4 s after the first paint):
    bool live = false;  // a web view finished loading
    double liveMs = 0;
    bool stalled = false;
    double stallMs = 0, stallAtMs = 0;  // longest time without waiting, and when it began
    int processes = 0;
    double treeRssMb = 0, treePssMb = 0, mainPeakMb = 0;
};

struct Platform {
    std::string name;     // QT_QPA_PLATFORM
    std::string display;  // for xcb
    std::string bus;      // for xcb: the session bus of our own
    std::string note;     // what else runs, for the heading
};

// The environment of a run: the platform, and the engine's proxy (see siteEnvironment()).
std::vector<std::string> runEnvironment(const Platform& platform, int proxyPort)
{
    std::vector<std::string> env = siteEnvironment(baseEnvironment(), proxyPort);
    env.push_back("QT_QPA_PLATFORM=" + platform.name);
    if (!platform.display.empty())
        env.push_back("DISPLAY=" + platform.display);
    if (!platform.bus.empty()) {
        std::erase_if(env, [](const std::string& kv) {
            return kv.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) == 0;
        });
        env.push_back("DBUS_SESSION_BUS_ADDRESS=" + platform.bus);
    }
    return env;
}

// A window manager (openbox, where it is installed) on the X server of the xcb runs, with their
// session bus: a desktop maps, frames and activates the program's windows. It ends with the run.
class WindowManager {
public:
    bool start(const Platform& platform, bool verbose)
    {
        if (::access("/usr/bin/openbox", X_OK) != 0)
            return false;
        pid_ = spawn({"openbox"}, runEnvironment(platform, 0), {}, verbose);
        // Until it has taken the screen (it selects the root window's redirection).
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return pid_ > 0;
    }
    ~WindowManager()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }

private:
    pid_t pid_ = -1;
};

// The environment of a probed run: that of a run, and the probe preloaded, told where to
// report and which window to wait for.
// quietMs >= 0: the probe's quiet time (else its own); stay: it goes on after its first report.
std::vector<std::string> probedEnvironment(const Program& program, const Platform& platform,
                                           int proxyPort, int quietMs, bool stay)
{
    std::vector<std::string> env = runEnvironment(platform, proxyPort);
    env.push_back(std::string("LD_PRELOAD=") + MAGCALC_PROBE_MODULE);
    env.push_back("MAGCALC_PROBE_FD=" + std::to_string(kProbeFd));
    env.push_back("MAGCALC_PROBE_WINDOW=" + program.window);
    if (quietMs >= 0)
        env.push_back("MAGCALC_PROBE_QUIET_MS=" + std::to_string(quietMs));
    if (stay)
        env.push_back("MAGCALC_PROBE_STAY=1");
    return env;
}

// A probed run as started: the program's process, the read end of the probe's pipe and the
// moment it was started (pid < 0: it did not start, and there is no pipe).
struct ProbedRun {
    pid_t pid = -1;
    int probe = -1;
    std::int64_t startNs = 0;
};

// logFd >= 0: the program's messages go there.
ProbedRun startProbed(const Program& program, const std::vector<std::string>& env, bool verbose,
                      int logFd = -1)
{
    ProbedRun run;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return run;
    std::vector<std::pair<int, int>> dups{{fds[1], kProbeFd}};
    if (logFd >= 0)
        dups.emplace_back(logFd, 2);
    run.startNs = nowNs();
    run.pid = spawn({program.path}, env, dups, verbose && logFd < 0);
    ::close(fds[1]);
    if (run.pid < 0)
        ::close(fds[0]);
    else
        run.probe = fds[0];
    return run;
}

// port: the engine's proxy (-1: the stand-in for a live run, else none).
Sample runOnce(const Program& program, const Platform& platform, const Options& opt, bool live,
               int port = -1)
{
    Sample s;
    std::vector<std::string> env = probedEnvironment(program, platform,
                                                     port >= 0 ? port
                                                     : live    ? onlinePort
                                                               : 0,
                                                     opt.quietMs, live);

    const ProbedRun run = startProbed(program, env, opt.verbose);
    if (run.pid < 0)
        return s;
    const pid_t pid = run.pid;
    const std::int64_t start = run.startNs;
    // "idle" first, then (staying) "stall"; "live" whenever a web view has loaded its page,
    // which may be before the loop first went idle.
    LineReader reader(run.probe);
    while (const auto line = reader.next(30000)) {
        std::istringstream in(*line);
        std::string tag;
        std::int64_t a = 0, b = 0;
        long c = 0, d = 0;
        in >> tag >> a >> b >> c >> d;
        if (tag == "idle") {
            s.ok = true;
            s.paintMs = double(a - start) / 1e6;
            s.idleMs = double(b - start) / 1e6;
            s.peakMb = double(c) / 1024;
            s.rssMb = double(d) / 1024;
            if (!live)
                break;
        } else if (tag == "live") {
            s.live = true;
            s.liveMs = double(a - start) / 1e6;
        } else if (tag == "stall") {
            s.stalled = true;
            s.stallMs = double(a) / 1e6;
            s.stallAtMs = double(b - start) / 1e6;
            const std::vector<int> tree = processTree(pid);
            s.processes = int(tree.size());
            for (int p : tree) {
                s.treeRssMb += double(procFigureKb(p, "status", "VmRSS")) / 1024;
                s.treePssMb += double(procFigureKb(p, "smaps_rollup", "Pss")) / 1024;
            }
            s.mainPeakMb = double(procFigureKb(pid, "status", "VmHWM")) / 1024;
            break;
        }
    }
    ::close(run.probe);
    endTree(pid);
    return s;
}

// The program with all three windows open (the other two through the main window's
// selector, once its page has loaded), 2 s after the last page has loaded: its process tree.
// The reference is the same program with the engine forced into one process (Chromium's
// --single-process, unsafe and never shipped: the pages run inside the program).
struct TreeSample {
    bool ok = false;
    int processes = 0;
    double distinctMb = 0, rssMb = 0;
    bool distinctKnown = false;
};

constexpr int kSettleAfterPagesMs = 2000;

const char* verdict(double ratio, double target);

TreeSample runThreeWindows(const Program& program, const Platform& platform, const Options& opt,
                           bool singleProcess)
{
    TreeSample s;
    std::vector<std::string> env = probedEnvironment(program, platform, onlinePort, -1, true);
    env.push_back("MAGCALC_PROBE_OPEN=Option2(1),Option2(2)");
    if (singleProcess) {
        for (std::string& kv : env)
            if (kv.rfind("QTWEBENGINE_CHROMIUM_FLAGS=", 0) == 0)
                kv += " --single-process";
    }
    const ProbedRun run = startProbed(program, env, opt.verbose);
    if (run.pid < 0)
        return s;
    const pid_t pid = run.pid;
    LineReader reader(run.probe);
    while (const auto line = reader.next(60000)) {
        if (line->rfind("opened ", 0) == 0) {
            s.ok = true;
            break;
        }
    }
    ::close(run.probe);
    if (s.ok) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kSettleAfterPagesMs));
        const std::vector<int> tree = processTree(pid);
        s.processes = int(tree.size());
        for (int p : tree)
            s.rssMb += double(procFigureKb(p, "status", "VmRSS")) / 1024;
        if (const auto mb = distinctResidentMb(tree)) {
            s.distinctKnown = true;
            s.distinctMb = *mb;
        }
    }
    endTree(pid);
    return s;
}

void measureThreeWindows(const Platform& platform, const Program& app, const Options& opt)
{
    std::vector<double> ratios, own, ref, ownRss, refRss, ownProcs;
    bool unknown = false;
    for (int i = 0; i < opt.liveRuns; ++i) {
        TreeSample a, r;
        if (i % 2 == 0) {
            a = runThreeWindows(app, platform, opt, false);
            r = runThreeWindows(app, platform, opt, true);
        } else {
            r = runThreeWindows(app, platform, opt, true);
            a = runThreeWindows(app, platform, opt, false);
        }
        if (!a.ok || !r.ok)
            continue;
        unknown = unknown || !a.distinctKnown || !r.distinctKnown;
        ownRss.push_back(a.rssMb);
        refRss.push_back(r.rssMb);
        ownProcs.push_back(a.processes);
        if (a.distinctKnown && r.distinctKnown) {
            own.push_back(a.distinctMb);
            ref.push_back(r.distinctMb);
            ratios.push_back(a.distinctMb / r.distinctMb);
        }
        if (opt.verbose)
            std::printf("   three windows, pair %d: %.1f MB distinct (%d processes), "
                        "single-process %.1f MB\n",
                        i, a.distinctMb, a.processes, r.distinctMb);
    }
    if (ownRss.empty()) {
        std::printf("   three windows open: no run had all three pages loaded (built without the "
                    "web engine?)\n");
        return;
    }
    std::printf("   three windows open, %.0f s after the last page (%zu pairs, medians): process "
                "tree of %.0f"
                " processes, resident %.0f MB summed (single-process reference %.0f MB)\n",
                kSettleAfterPagesMs / 1000.0, ownRss.size(), bench::median(ownProcs),
                bench::median(ownRss), bench::median(refRss));
    if (ratios.empty() || unknown) {
        std::printf("   distinct resident pages: not readable (/proc/PID/pagemap gives page "
                    "numbers to root only)\n");
        return;
    }
    const double ratio = bench::median(ratios);
    std::printf("   distinct resident pages %.1f MB against the single-process reference's %.1f MB:"
                " x%.3f [%.3f..%.3f]; target <= x1.06: %s\n",
                bench::median(own), bench::median(ref), ratio, bench::quantile(ratios, 0),
                bench::quantile(ratios, 1), verdict(ratio, 1.06));
}

std::vector<double> column(const std::vector<Sample>& v, double Sample::*field)
{
    std::vector<double> out;
    for (const Sample& s : v)
        if (s.ok)
            out.push_back(s.*field);
    return out;
}

const char* verdict(double ratio, double target)
{
    if (std::isnan(ratio))
        return "no figure";
    return ratio <= target ? "met" : "NOT met";
}

// A program at rest: started (with the probe, unless it is a peer of another toolkit), left
// alone for kRestMs, its process tree sampled meanwhile.
struct RestSample {
    bool ok = false;
    double paintMs = 0;  // with the probe
    double liveMs = 0;   // a page loaded (with the probe), else 0
    double quietMs = 0;  // from the start until the tree's CPU went quiet for good
    double rssMb = 0;    // the program's own, at rest
    double treeRssMb = 0;
    double processes = 0;
    bool engineMapped = false;
    // From the program's log (the online runs): from the question to the answer, and how long
    // the answer held the engine's first step back beyond the quiet after the first paint
    // (-1: not in the log).
    double checkMs = -1, heldBackMs = -1;
};

// The times of the site check from the program's log ("SECONDS message" lines).
void readCheckLog(int fd, RestSample& s)
{
    std::string text;
    char chunk[4096];
    ssize_t n = 0;
    ::lseek(fd, 0, SEEK_SET);
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0)
        text.append(chunk, std::size_t(n));
    std::istringstream in(text);
    std::string line;
    double askedAt = -1;
    auto seconds = [](const std::string& l) {
        double t = -1;
        const char* b = l.c_str();
        while (*b == ' ')
            ++b;
        std::from_chars(b, l.c_str() + l.size(), t);
        return t;
    };
    while (std::getline(in, line)) {
        if (line.find("panel Form1: ") == std::string::npos)
            continue;
        if (askedAt < 0 && line.find("-> asking whether the site answers") != std::string::npos)
            askedAt = seconds(line);
        const auto held = line.find("the answer held the first step back ");
        if (askedAt >= 0 && held != std::string::npos) {
            s.checkMs = (seconds(line) - askedAt) * 1000;
            const std::string rest = line.substr(held + 36);
            std::from_chars(rest.data(), rest.data() + rest.size(), s.heldBackMs);
            return;
        }
    }
}

// One TCP round trip on 127.0.0.1: the median time to open a connection to a listening socket
// (the kernel answers it; nothing is accepted) over many tries.
double loopbackRoundTripMs()
{
    sockaddr_in a{};
    const int listener = loopbackSocket(&a);
    const socklen_t size = sizeof a;
    std::vector<double> ms;
    if (listener >= 0 && ::listen(listener, 256) == 0) {
        for (int i = 0; i < 101; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const std::int64_t t0 = nowNs();
            const bool open = ::connect(fd, reinterpret_cast<sockaddr*>(&a), size) == 0;
            const std::int64_t t1 = nowNs();
            ::close(fd);
            if (open)
                ms.push_back(double(t1 - t0) / 1e6);
            // Take the queued connection off the listener.
            const int c = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (c >= 0)
                ::close(c);
        }
    }
    ::close(listener);
    return bench::median(ms);
}

constexpr int kRestMs = 8000;
// CPU quiet: no 20 ms after it in which the process tree ran more than 2 ms.
constexpr int kQuietBinMs = 20;
constexpr std::int64_t kQuietBinBusyNs = 2000000;

// CPU time of every thread of the tree (from schedstat, in ns).
std::int64_t treeCpuNs(const std::vector<int>& tree)
{
    std::int64_t sum = 0;
    for (int pid : tree) {
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
        DIR* dir = ::opendir(tasks.c_str());
        if (!dir)
            continue;
        while (dirent* d = ::readdir(dir)) {
            if (!std::isdigit(static_cast<unsigned char>(d->d_name[0])))
                continue;
            std::istringstream in(readProcFile(tasks + "/" + d->d_name + "/schedstat"));
            long long ns = 0;
            if (in >> ns)
                sum += ns;
        }
        ::closedir(dir);
    }
    return sum;
}

bool engineMappedIn(int pid)
{
    std::istringstream maps(readProcFile("/proc/" + std::to_string(pid) + "/maps"));
    std::string line;
    while (std::getline(maps, line))
        if (line.find("WebEngine") != std::string::npos
            || line.find("magcalc_browser") != std::string::npos)
            return true;
    return false;
}

// logged: the program's web log is read for the times of its site check.
RestSample runAtRest(const Program& program, const Platform& platform, const Options& opt,
                     int proxyPort, bool probe, bool logged = false)
{
    RestSample s;
    std::vector<std::string> env =
        probe ? probedEnvironment(program, platform, proxyPort, opt.quietMs, true)
              : runEnvironment(platform, proxyPort);
    int log = -1;
    if (logged) {
        char path[] = "/tmp/magcalc-bench-log-XXXXXX";
        log = ::mkostemp(path, O_CLOEXEC);
        if (log >= 0)
            ::unlink(path);
        env.push_back("QT_LOGGING_RULES=magcalc.web.debug=true");
        env.push_back("QT_MESSAGE_PATTERN=%{time process} %{message}");
    }
    const ProbedRun run = startProbed(program, env, opt.verbose, log);
    if (run.pid < 0)
        return s;
    const pid_t pid = run.pid;
    const std::int64_t start = run.startNs;
    LineReader reader(run.probe);
    std::vector<std::int64_t> busyUntil;  // per bin: CPU used in it
    std::int64_t lastCpu = 0, binStart = start;
    std::vector<int> tree{pid};
    int sampled = 0;
    while (nowNs() - start < std::int64_t(kRestMs) * 1000000) {
        // The probe's lines, if any, as they come; else a sample every bin (the pipe at its end
        // answers at once: then the bench sleeps instead).
        const std::int64_t asked = nowNs();
        const auto line = reader.next(10);
        if (!line && nowNs() - asked < 5000000)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (line) {
            std::istringstream in(*line);
            std::string tag;
            std::int64_t a = 0;
            in >> tag >> a;
            if (tag == "idle") {
                s.ok = true;
                s.paintMs = double(a - start) / 1e6;
            } else if (tag == "live" && s.liveMs == 0) {
                s.liveMs = double(a - start) / 1e6;
            }
        }
        if (nowNs() - binStart >= std::int64_t(kQuietBinMs) * 1000000) {
            if (++sampled % 5 == 0)
                tree = processTree(pid);
            const std::int64_t cpu = treeCpuNs(tree);
            busyUntil.push_back(cpu - lastCpu);
            lastCpu = cpu;
            binStart += std::int64_t(kQuietBinMs) * 1000000;
        }
    }
    ::close(run.probe);
    if (!probe)
        s.ok = true;
    // The first bin is the process's own start (the loader, before it runs at all).
    std::size_t lastBusy = 0;
    for (std::size_t i = 0; i < busyUntil.size(); ++i)
        if (busyUntil[i] > kQuietBinBusyNs)
            lastBusy = i + 1;
    s.quietMs = double(lastBusy * kQuietBinMs);
    tree = processTree(pid);
    s.processes = double(tree.size());
    s.rssMb = double(procFigureKb(pid, "status", "VmRSS")) / 1024;
    for (int p : tree)
        s.treeRssMb += double(procFigureKb(p, "status", "VmRSS")) / 1024;
    s.engineMapped = engineMappedIn(pid);
    endTree(pid);
    if (log >= 0) {
        readCheckLog(log, s);
        ::close(log);
    }
    return s;
}

// The program with its site out of reach and online, beside the floor program and a peer.
void measureAtRest(const Platform& platform, const Program& app, const Program& floor,
                   const Program* today, const Options& opt)
{
    struct Variant {
        const char* label;
        const Program* program;
        int port;  // the engine's proxy; 0: none (the site's own name)
        bool probe;
        std::vector<RestSample> runs;
    };
    static const Program peer{"speedcrunch", "speedcrunch", ""};
    const bool peerThere = ::access("/usr/bin/speedcrunch", X_OK) == 0;
    // Memory and CPU without the probe (it holds memory of its own); online with it, for the
    // time the page had loaded.
    std::vector<Variant> variants{
        {"floor", &floor, 0, false, {}},
        {"magcalc, site name unresolvable", &app, 0, false, {}},
        {"magcalc, site's port closed", &app, closedPort(), false, {}},
        {"magcalc, site online (stand-in)", &app, onlinePort, true, {}},
    };
    if (today)
        variants.push_back({"today's magcalc, site online", today, onlinePort, true, {}});
    if (peerThere)
        variants.push_back({"speedcrunch", &peer, 0, false, {}});
    for (int i = 0; i < opt.restRuns; ++i)
        for (std::size_t k = 0; k < variants.size(); ++k) {
            Variant& v = variants[(k + std::size_t(i)) % variants.size()];
            v.runs.push_back(runAtRest(*v.program, platform, opt, v.port, v.probe,
                                       v.program == &app && v.port == onlinePort));
        }
    std::printf("3. at rest, %d s after the start (%d runs each, medians)%s\n", kRestMs / 1000,
                opt.restRuns,
                peerThere ? "" : "; speedcrunch not installed (tools/install-deps.sh bench)");
    auto med = [](const Variant& v, double RestSample::*f) {
        std::vector<double> out;
        for (const RestSample& r : v.runs)
            if (r.ok)
                out.push_back(r.*f);
        return bench::median(out);
    };
    const Variant& f = variants[0];
    const double floorQuiet = med(f, &RestSample::quietMs), floorRss = med(f, &RestSample::rssMb);
    const double peerRss = peerThere ? med(variants.back(), &RestSample::rssMb) : NAN;
    for (const Variant& v : variants) {
        int mapped = 0;
        for (const RestSample& r : v.runs)
            mapped += r.engineMapped;
        std::printf("   %-34s processes %.0f, engine mapped in %d of %zu, resident %.1f MB (tree "
                    "%.1f MB), CPU quiet at %.0f ms",
                    v.label, med(v, &RestSample::processes), mapped, v.runs.size(),
                    med(v, &RestSample::rssMb), med(v, &RestSample::treeRssMb),
                    med(v, &RestSample::quietMs));
        if (v.probe)
            std::printf(", page loaded %.0f ms after start", med(v, &RestSample::liveMs));
        std::printf("\n");
    }
    {
        // The page's path after the engine's first step is that of the program without the
        // check; before it, the step waits for the quiet after the first paint, and the check
        // is asked meanwhile. What the check adds to the page is how long its answer held that
        // step back, against one round trip.
        std::vector<double> check, held;
        for (const RestSample& r : variants[3].runs)
            if (r.checkMs >= 0) {
                check.push_back(r.checkMs);
                held.push_back(r.heldBackMs);
            }
        const double trip = loopbackRoundTripMs();
        if (held.empty()) {
            std::printf("   online: no site check in the program's log\n");
        } else {
            const double worst = bench::quantile(held, 1);
            std::printf("   online: the site check asked and answered in %.1f ms [%.1f..%.1f] "
                        "(%zu runs), holding the engine's first step back %.0f ms (most %.0f ms); "
                        "one TCP round trip on 127.0.0.1 %.3f ms; the page later than without "
                        "the check by %.0f ms [<= one round trip: %s]\n",
                        bench::median(check), bench::quantile(check, 0), bench::quantile(check, 1),
                        check.size(), bench::median(held), worst, trip, bench::median(held),
                        bench::median(held) <= trip ? "met" : "NOT met");
        }
    }
    if (today) {
        const double mine = med(variants[3], &RestSample::liveMs),
                     theirs = med(variants[4], &RestSample::liveMs);
        std::printf(
            "   online, the page loaded %+.0f ms against today's program [<= one round trip "
            "on 127.0.0.1, within the runs' spread: %s]\n",
            mine - theirs, mine <= theirs * 1.05 ? "met" : "NOT met");
    }
    // First paint in pairs with the floor, the order flipping from pair to pair.
    auto paintRatio = [&](const Program& program, int port) {
        std::vector<double> ratios;
        for (int i = 0; i < opt.pairs; ++i) {
            Sample a, b;
            if (i % 2 == 0) {
                a = runOnce(program, platform, opt, false, port);
                b = runOnce(floor, platform, opt, false, 0);
            } else {
                b = runOnce(floor, platform, opt, false, 0);
                a = runOnce(program, platform, opt, false, port);
            }
            if (a.ok && b.ok)
                ratios.push_back(a.paintMs / b.paintMs);
        }
        return bench::median(ratios);
    };
    if (today)
        std::printf("   today's magcalc: first paint x%.3f the floor's (pairs)\n",
                    paintRatio(*today, 0));
    for (std::size_t k = 1; k < variants.size(); ++k) {
        const Variant& v = variants[k];
        if (v.program != &app)
            continue;
        const bool offline = v.port != onlinePort;
        const double paint = paintRatio(app, v.port);
        std::printf("   %s: first paint x%.3f the floor's (pairs) [target <= x1.05: %s]", v.label,
                    paint, verdict(paint, 1.05));
        if (offline) {
            int mapped = 0, single = 0;
            for (const RestSample& r : v.runs) {
                mapped += r.engineMapped;
                single += r.processes == 1;
            }
            const double rss = med(v, &RestSample::rssMb);
            const double quiet = med(v, &RestSample::quietMs) / floorQuiet;
            std::printf("; engine mapped in none [%s], one process [%s], resident %+.1f MB against "
                        "the floor [<= 5 MB: %s], against speedcrunch %+.1f MB [<= 0: %s], CPU "
                        "quiet x%.2f the floor's [<= x1.2: %s]",
                        mapped == 0 ? "met" : "NOT met",
                        single == int(v.runs.size()) ? "met" : "NOT met", rss - floorRss,
                        rss - floorRss <= 5 ? "met" : "NOT met", rss - peerRss,
                        std::isnan(peerRss) ? "no figure"
                        : rss <= peerRss    ? "met"
                                            : "NOT met",
                        quiet, verdict(quiet, 1.2));
        }
        std::printf("\n");
    }
}

void printLive(const std::vector<double>& ms, const std::vector<double>& rss,
               const std::vector<double>& pss, const std::vector<double>& procs,
               const std::vector<double>& peak, double floorPeakMb)
{
    std::printf(
        "   web panel live (%zu runs, medians): page loaded %.0f ms after start; process tree of"
        " %.0f processes: resident %.0f MB summed, %.0f MB proportional (PSS);"
        " magcalc's own peak %.0f MB (x%.1f the floor's)\n",
        ms.size(), bench::median(ms), bench::median(procs), bench::median(rss), bench::median(pss),
        bench::median(peak), bench::median(peak) / floorPeakMb);
}

void measurePlatform(const Platform& platform, const Program& app, const Program& floor,
                     const Program* today, const Options& opt)
{
    std::printf("\n-- platform %s%s --\n", platform.name.c_str(), platform.note.c_str());
    for (int i = 0; i < opt.warmup; ++i) {
        runOnce(app, platform, opt, false);
        runOnce(floor, platform, opt, false);
    }
    std::vector<Sample> appRuns, floorRuns;
    std::vector<double> pairRatios, paintPairRatios;
    for (int i = 0; i < opt.pairs; ++i) {
        Sample a, f;
        if (i % 2 == 0) {
            a = runOnce(app, platform, opt, false);
            f = runOnce(floor, platform, opt, false);
        } else {
            f = runOnce(floor, platform, opt, false);
            a = runOnce(app, platform, opt, false);
        }
        appRuns.push_back(a);
        floorRuns.push_back(f);
        if (a.ok && f.ok) {
            pairRatios.push_back(a.idleMs / f.idleMs);
            paintPairRatios.push_back(a.paintMs / f.paintMs);
        }
        if (opt.verbose)
            std::printf("   pair %2d: magcalc %.1f ms (paint %.1f), floor %.1f ms (paint %.1f)\n",
                        i, a.idleMs, a.paintMs, f.idleMs, f.paintMs);
    }
    const auto ai = column(appRuns, &Sample::idleMs), fi = column(floorRuns, &Sample::idleMs);
    const auto ap = column(appRuns, &Sample::paintMs), fp = column(floorRuns, &Sample::paintMs);
    const double pairRatio = bench::median(pairRatios);
    std::printf("1. start-up to first paint and idle, %zu pairs after %d warm-up pairs (ms, median "
                "[min..max])\n",
                pairRatios.size(), opt.warmup);
    std::printf("   magcalc        %7.1f  [%.1f..%.1f]   (first paint at %.1f)\n",
                bench::median(ai), bench::quantile(ai, 0), bench::quantile(ai, 1),
                bench::median(ap));
    std::printf("   floor          %7.1f  [%.1f..%.1f]   (first paint at %.1f)\n",
                bench::median(fi), bench::quantile(fi, 0), bench::quantile(fi, 1),
                bench::median(fp));
    const double paintRatio = bench::median(paintPairRatios);
    std::printf("   ratio of medians x%.2f, median of pair ratios x%.2f [%.2f..%.2f]; target <= "
                "x1.25: %s\n",
                bench::median(ai) / bench::median(fi), pairRatio, bench::quantile(pairRatios, 0),
                bench::quantile(pairRatios, 1), verdict(pairRatio, 1.25));
    std::printf(
        "   first paint alone: median of pair ratios x%.2f [%.2f..%.2f]; target <= x1.10: %s\n",
        paintRatio, bench::quantile(paintPairRatios, 0), bench::quantile(paintPairRatios, 1),
        verdict(paintRatio, 1.10));

    const auto am = column(appRuns, &Sample::peakMb), fm = column(floorRuns, &Sample::peakMb);
    const double memRatio = bench::median(am) / bench::median(fm);
    std::printf("2. memory at that moment (peak resident, MB, median)\n");
    std::printf("   magcalc %.1f, floor %.1f: x%.2f; target <= x1.30: %s\n", bench::median(am),
                bench::median(fm), memRatio, verdict(memRatio, 1.30));

    // Runs that stay: the longest stall of the loop after the idle moment, and the memory
    // once the web panel is live.
    std::vector<Sample> appStay, floorStay;
    for (int i = 0; i < opt.liveRuns; ++i) {
        appStay.push_back(runOnce(app, platform, opt, true));
        floorStay.push_back(runOnce(floor, platform, opt, true));
    }
    auto stalls = [](const std::vector<Sample>& v, double Sample::*f) {
        std::vector<double> out;
        for (const Sample& s : v)
            if (s.stalled)
                out.push_back(s.*f);
        return out;
    };
    const auto as = stalls(appStay, &Sample::stallMs), fs = stalls(floorStay, &Sample::stallMs);
    const auto asAt = stalls(appStay, &Sample::stallAtMs);
    std::printf("   longest stall of the event loop in the 4 s after the first paint (%zu runs, "
                "median): magcalc %.1f ms"
                " (beginning %.0f ms after start), floor %.1f ms\n",
                as.size(), bench::median(as), bench::median(asAt), bench::median(fs));

    std::vector<double> ms, rss, pss, procs, peak;
    for (const Sample& s : appStay)
        if (s.live && s.stalled) {
            ms.push_back(s.liveMs);
            rss.push_back(s.treeRssMb);
            pss.push_back(s.treePssMb);
            procs.push_back(s.processes);
            peak.push_back(s.mainPeakMb);
        }
    if (ms.empty()) {
        std::printf(
            "   web panel live: no page finished loading (built without the web engine?)\n");
    } else {
        printLive(ms, rss, pss, procs, peak, bench::median(fm));
        measureThreeWindows(platform, app, opt);
    }
    measureAtRest(platform, app, floor, today, opt);
}

}  // namespace

int main(int argc, char** argv)
{
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--pairs")
            opt.pairs = std::max(1, std::atoi(value().c_str()));
        else if (a == "--warmup")
            opt.warmup = std::max(0, std::atoi(value().c_str()));
        else if (a == "--live-runs")
            opt.liveRuns = std::max(0, std::atoi(value().c_str()));
        else if (a == "--rest-runs")
            opt.restRuns = std::max(1, std::atoi(value().c_str()));
        else if (a == "--today")
            opt.today = value();
        else if (a == "--quiet-ms")
            opt.quietMs = std::max(1, std::atoi(value().c_str()));
        else if (a == "--verbose")
            opt.verbose = true;
        else if (a == "--platform") {
            const std::string p = value();
            opt.platforms = p == "all" ? std::vector<std::string>{"offscreen", "xcb"}
                                       : std::vector<std::string>{p};
        }
        // Arguments meant for the Google Benchmark binaries (run-bench passes them to all)
        // are ignored.
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const StandInSite site;
    onlinePort = site.port();
    const Program app{"magcalc", MAGCALC_EXE, "Form1"};
    const Program floor{"floor", MAGCALC_FLOOR_EXE, "Floor"};
    std::optional<Program> today;
    if (!opt.today.empty())
        today = Program{"today", opt.today, "Form1"};
    std::printf(
        "Start-up and memory: magcalc beside the floor program (same window, plain Qt widgets,"
        " no web engine).\nIdle: the event loop waited %d ms without an event.\n",
        opt.quietMs);

    for (const std::string& name : opt.platforms) {
        Platform platform{name, "", "", ""};
        NamingServer xvfb, bus;
        WindowManager windowManager;
        if (name == "xcb") {
            if (!xvfb.start({"Xvfb", "-displayfd", NamingServer::kNameFd, "-screen", "0",
                             "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                            opt.verbose)) {
                std::printf("\n-- platform xcb: skipped (Xvfb could not be started;"
                            " tools/install-deps.sh bench installs it) --\n");
                continue;
            }
            platform.display = ":" + xvfb.name();
            // Without a session bus a program on an X display has D-Bus start one for it
            // (autolaunch), in the run's time, and that bus outlives the run and the X server.
            if (bus.start({"dbus-daemon", "--session", "--nofork",
                           std::string("--print-address=") + NamingServer::kNameFd},
                          opt.verbose))
                platform.bus = bus.name();
            if (windowManager.start(platform, opt.verbose))
                platform.note = " (Xvfb with openbox)";
            else
                platform.note = " (Xvfb alone)";
        }
        measurePlatform(platform, app, floor, today ? &*today : nullptr, opt);
    }
    return 0;
}
