// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the number-text rules beside the standard conversions on the same inputs.
//
// Each rule runs over a mixed set of typical field texts or results; its baseline runs the
// std::from_chars / std::to_chars call that does the nearest job on the same inputs. The
// summary at the end prints each rule's time over its baseline's. The long-text families
// show that reading a pasted text costs about one pass over it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "numeric/numtext.h"

namespace {

// Field texts as users type them and as results show them.
const std::vector<std::string>& TypicalTexts()
{
    static const std::vector<std::string> texts = {"100",        "4.36",  "0.0025",
                                                   "0.25",       "1.25",  "0.005",
                                                   "6",          "44.9",  "33.5",
                                                   "1100",       "0.81",  "0.81mm",
                                                   "20# ",       "1E-05", "0.022293",
                                                   "7.025750",   "-2.5",  "123456.789",
                                                   "0.0175",     "8.95",  "1.5120000",
                                                   "35.3736",    "2300",  "0.364",
                                                   "12.74",      "1.563", "0.333333333333333",
                                                   "1.23456E-05"};
    return texts;
}

// Values the formulas write: short decimals read from fields and full-length results.
const std::vector<double>& TypicalValues()
{
    static const std::vector<double> values = {100,
                                               4.36,
                                               0.0025,
                                               1.25,
                                               44.9,
                                               1100,
                                               0.81,
                                               0.00001,
                                               0.022293,
                                               -2.5,
                                               123456.789,
                                               35.3736,
                                               2300,
                                               1.0 / 3,
                                               0.1 * 3,
                                               2.675,
                                               1.5625,
                                               1234567.891,
                                               0.78537499693805,
                                               7.02575,
                                               0.0220930038022,
                                               117.29461,
                                               0.3643,
                                               12.738853503184714,
                                               1e15,
                                               2.0 / 3,
                                               0.209,
                                               1.306};
    return values;
}

constexpr const char* kPatterns[] = {"0",      "0.0",      "0.00",     "0.000",
                                     "0.0000", "0.000000", "0.0000000"};

void ParseNumberTypical(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::string& t : TypicalTexts())
            benchmark::DoNotOptimize(numeric::ParseNumber(t));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(TypicalTexts().size()));
}

void FromCharsTypical(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::string& t : TypicalTexts()) {
            double v = 0.0;
            std::from_chars(t.data(), t.data() + t.size(), v);
            benchmark::DoNotOptimize(v);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(TypicalTexts().size()));
}

void NumberToTextTypical(benchmark::State& state)
{
    for (auto _ : state)
        for (double v : TypicalValues())
            benchmark::DoNotOptimize(numeric::NumberToText(v));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(TypicalValues().size()));
}

// The std::string result is part of the job: the baselines build one too.
void ToCharsShortestTypical(benchmark::State& state)
{
    for (auto _ : state)
        for (double v : TypicalValues()) {
            char buffer[32];
            const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
            benchmark::DoNotOptimize(std::string(buffer, r.ptr));
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(TypicalValues().size()));
}

void ToChars15Typical(benchmark::State& state)
{
    for (auto _ : state)
        for (double v : TypicalValues()) {
            char buffer[32];
            const auto r =
                std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15);
            benchmark::DoNotOptimize(std::string(buffer, r.ptr));
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(TypicalValues().size()));
}

void FormatFixedTypical(benchmark::State& state)
{
    for (auto _ : state) {
        std::size_t p = 0;
        for (double v : TypicalValues())
            benchmark::DoNotOptimize(
                numeric::FormatFixed(v, kPatterns[p++ % std::size(kPatterns)]));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(TypicalValues().size()));
}

void ToCharsFixedTypical(benchmark::State& state)
{
    for (auto _ : state) {
        std::size_t p = 0;
        for (double v : TypicalValues()) {
            char buffer[400];
            const int decimals = static_cast<int>(p++ % std::size(kPatterns));
            const auto r = std::to_chars(buffer, buffer + sizeof buffer, v,
                                         std::chars_format::fixed, decimals);
            benchmark::DoNotOptimize(std::string(buffer, r.ptr));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(TypicalValues().size()));
}

// A pasted text of n characters: a number whose digits run on, with or without blanks.
std::string LongText(std::size_t n, bool blanks)
{
    std::string t = "1.";
    while (t.size() < n)
        t += (blanks && t.size() % 8 == 0) ? ' ' : static_cast<char>('0' + t.size() % 10);
    return t;
}

void ParseNumberLong(benchmark::State& state)
{
    const std::string t = LongText(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(numeric::ParseNumber(t));
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

void FromCharsLong(benchmark::State& state)
{
    const std::string t = LongText(static_cast<std::size_t>(state.range(0)), false);
    for (auto _ : state) {
        double v = 0.0;
        std::from_chars(t.data(), t.data() + t.size(), v);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

// Reading the text once: one pass that looks at every character.
void ReadOnceLong(benchmark::State& state)
{
    const std::string t = LongText(static_cast<std::size_t>(state.range(0)), true);
    for (auto _ : state)
        benchmark::DoNotOptimize(std::count_if(
            t.begin(), t.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n'; }));
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

void FormatFixedLongText(benchmark::State& state)
{
    const auto value =
        numeric::FormulaResult::OfText(LongText(static_cast<std::size_t>(state.range(0)), false));
    for (auto _ : state)
        benchmark::DoNotOptimize(numeric::FormatFixed(value, "0.000"));
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

BENCHMARK(ParseNumberTypical);
BENCHMARK(FromCharsTypical);
BENCHMARK(NumberToTextTypical);
BENCHMARK(ToCharsShortestTypical);
BENCHMARK(ToChars15Typical);
BENCHMARK(FormatFixedTypical);
BENCHMARK(ToCharsFixedTypical);
BENCHMARK(ParseNumberLong)
    ->ArgsProduct({{1 << 10, 1 << 14, 1 << 17, 1 << 20}, {0, 1}})
    ->Complexity(benchmark::oN);
BENCHMARK(FromCharsLong)->RangeMultiplier(8)->Range(1 << 10, 1 << 20)->Complexity(benchmark::oN);
BENCHMARK(ReadOnceLong)->RangeMultiplier(8)->Range(1 << 10, 1 << 20)->Complexity(benchmark::oN);
BENCHMARK(FormatFixedLongText)
    ->RangeMultiplier(8)
    ->Range(1 << 10, 1 << 20)
    ->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv)
{
    // The summary at the end: each rule's time over its baseline's.
    return bench::runWithRatios(
        argc, argv,
        {
            {"ParseNumberTypical", "FromCharsTypical", "within 2x"},
            {"NumberToTextTypical", "ToCharsShortestTypical", "within 3x"},
            {"NumberToTextTypical", "ToChars15Typical", "within 3x"},
            {"FormatFixedTypical", "ToCharsFixedTypical", "within 3x"},
            {"FormatFixedTypical", "ToCharsShortestTypical", "within 3x"},
            {"ParseNumberLong/1048576/0", "FromCharsLong/1048576", "within 2x"},
            {"ParseNumberLong/1048576/1", "ReadOnceLong/1048576", "about one pass"},
            {"FormatFixedLongText/1048576", "ReadOnceLong/1048576", "about one pass"},
        });
}
