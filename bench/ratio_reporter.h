// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Google Benchmark's console report followed by each benchmark's time over its baseline's,
// both measured in the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace bench {

// Whether a run ended without a time. Google Benchmark 1.8 replaced the run's error_occurred
// flag with `skipped` (non-zero when skipped with an error or a message); Debian 12 ships
// 1.7, Debian 13 ships 1.9, and the first overload that compiles is taken.
template <class R> auto runFailed(const R& r, int) -> decltype(static_cast<bool>(r.skipped))
{
    return static_cast<bool>(r.skipped);
}
template <class R> auto runFailed(const R& r, long) -> decltype(static_cast<bool>(r.error_occurred))
{
    return static_cast<bool>(r.error_occurred);
}

// A benchmark, the baseline it is set against and the ratio it aims at.
struct RatioPair {
    const char* rule;
    const char* baseline;
    const char* target;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<RatioPair> pairs)
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular),
          pairs_(std::move(pairs))
    {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !runFailed(r, 0) && r.iterations > 0)
                times_[r.benchmark_name()] =
                    r.real_accumulated_time / static_cast<double>(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nRatio to the baseline measured in this run (time per iteration):\n");
        for (const RatioPair& p : pairs_) {
            const auto a = times_.find(p.rule), b = times_.find(p.baseline);
            if (a == times_.end() || b == times_.end() || b->second <= 0.0)
                continue;
            std::printf("  %-28s / %-24s = %6.2f   (target %s)\n", p.rule, p.baseline,
                        a->second / b->second, p.target);
        }
        std::fflush(stdout);
    }

private:
    std::vector<RatioPair> pairs_;
    std::map<std::string, double> times_;
};

// main() of a benchmark binary with these pairs.
inline int runWithRatios(int argc, char** argv, std::vector<RatioPair> pairs)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
