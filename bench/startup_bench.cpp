// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and memory of magcalc beside the floor program (not a test: nothing here fails).
//
// Each run starts the program with the start-up probe preloaded (startup_probe.cpp), which
// reports when the program's window had been painted for the first time and its event loop
// had gone idle; the time counts from just before the process was started. magcalc and the
// floor program run alternately (the order flips from pair to pair) after a warm-up, under
// the offscreen platform and under an X server of our own (Xvfb). Printed: medians, the
// ratio of the medians and the median of the pair ratios; peak resident memory at that
// moment; and, with the web panel live, the memory of the whole process tree.
//
//   magcalc_startup_bench [--pairs N] [--warmup N] [--live-runs N] [--platform offscreen|xcb|all]
//                         [--quiet-ms MS] [--verbose]
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "bench/bench_stats.h"

extern char** environ;

namespace {

constexpr int kProbeFd = 100;    // where a started program finds the probe's pipe
constexpr int kDisplayFd = 101;  // where Xvfb writes its display number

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

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::vector<std::pair<int, int>>& dups, bool verbose)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (auto [from, to] : dups)
        posix_spawn_file_actions_adddup2(&actions, from, to);
    if (!verbose) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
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
std::map<int, std::vector<int>> childrenTable()
{
    std::map<int, std::vector<int>> table;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return table;
    while (dirent* d = ::readdir(proc)) {
        if (!std::isdigit(static_cast<unsigned char>(d->d_name[0])))
            continue;
        std::ifstream stat(std::string("/proc/") + d->d_name + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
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
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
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
        std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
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

// An X server of our own for the xcb runs.
class Xvfb {
public:
    bool start(bool verbose)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        pid_ = spawn({"Xvfb", "-displayfd", std::to_string(kDisplayFd), "-screen", "0",
                      "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                     baseEnvironment(), {{fds[1], kDisplayFd}}, verbose);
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
        display_ = ":" + *line;
        return true;
    }
    void stop()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
    ~Xvfb() { stop(); }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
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
};

// The environment of a probed run: the platform, and the probe preloaded, told where to
// report and which window to wait for.
std::vector<std::string> probedEnvironment(const Program& program, const Platform& platform)
{
    std::vector<std::string> env = baseEnvironment();
    env.push_back("QT_QPA_PLATFORM=" + platform.name);
    if (!platform.display.empty())
        env.push_back("DISPLAY=" + platform.display);
    env.push_back(std::string("LD_PRELOAD=") + MAGCALC_PROBE_MODULE);
    env.push_back("MAGCALC_PROBE_FD=" + std::to_string(kProbeFd));
    env.push_back("MAGCALC_PROBE_WINDOW=" + program.window);
    return env;
}

// A probed run as started: the program's process, the read end of the probe's pipe and the
// moment it was started (pid < 0: it did not start, and there is no pipe).
struct ProbedRun {
    pid_t pid = -1;
    int probe = -1;
    std::int64_t startNs = 0;
};

ProbedRun startProbed(const Program& program, const std::vector<std::string>& env, bool verbose)
{
    ProbedRun run;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return run;
    run.startNs = nowNs();
    run.pid = spawn({program.path}, env, {{fds[1], kProbeFd}}, verbose);
    ::close(fds[1]);
    if (run.pid < 0)
        ::close(fds[0]);
    else
        run.probe = fds[0];
    return run;
}

Sample runOnce(const Program& program, const Platform& platform, const Options& opt, bool live)
{
    Sample s;
    std::vector<std::string> env = probedEnvironment(program, platform);
    env.push_back("MAGCALC_PROBE_QUIET_MS=" + std::to_string(opt.quietMs));
    if (live)
        env.push_back("MAGCALC_PROBE_STAY=1");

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
    std::vector<std::string> env = probedEnvironment(program, platform);
    env.push_back("MAGCALC_PROBE_STAY=1");
    env.push_back("MAGCALC_PROBE_OPEN=Option2(1),Option2(2)");
    if (singleProcess) {
        const char* inherited = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
        std::erase_if(env, [](const std::string& kv) {
            return kv.rfind("QTWEBENGINE_CHROMIUM_FLAGS=", 0) == 0;
        });
        env.push_back(std::string("QTWEBENGINE_CHROMIUM_FLAGS=") + (inherited ? inherited : "")
                      + " --single-process");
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

void measurePlatform(const Platform& platform, const Program& app, const Program& floor,
                     const Options& opt)
{
    std::printf("\n-- platform %s --\n", platform.name.c_str());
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
        return;
    }
    std::printf(
        "   web panel live (%zu runs, medians): page loaded %.0f ms after start; process tree of"
        " %.0f processes: resident %.0f MB summed, %.0f MB proportional (PSS);"
        " magcalc's own peak %.0f MB (x%.1f the floor's)\n",
        ms.size(), bench::median(ms), bench::median(procs), bench::median(rss), bench::median(pss),
        bench::median(peak), bench::median(peak) / bench::median(fm));
    measureThreeWindows(platform, app, opt);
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
    const Program app{"magcalc", MAGCALC_EXE, "Form1"};
    const Program floor{"floor", MAGCALC_FLOOR_EXE, "Floor"};
    std::printf(
        "Start-up and memory: magcalc beside the floor program (same window, plain Qt widgets,"
        " no web engine).\nIdle: the event loop waited %d ms without an event.\n",
        opt.quietMs);

    for (const std::string& name : opt.platforms) {
        Platform platform{name, ""};
        Xvfb xvfb;
        if (name == "xcb") {
            if (!xvfb.start(opt.verbose)) {
                std::printf("\n-- platform xcb: skipped (Xvfb could not be started;"
                            " tools/install-deps.sh bench installs it) --\n");
                continue;
            }
            platform.display = xvfb.display();
        }
        measurePlatform(platform, app, floor, opt);
    }
    return 0;
}
