// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the wire models over a 1000-point sweep, the frequency window's work on every key
// it redraws on, beside baselines of the same run: the conductor window's own rule over the
// same points (66.1 / sqrt(f) and the ring model), and the bare transcendental functions that
// any model of a point needs at least once (a square root, an exponential, a sine and a
// cosine). The CSV text of the sweep is set against std::to_chars of the same cells.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "physics/wire_models.h"
#include "physics/wire_sweep.h"

namespace {

constexpr int kPoints = 1000;

const std::vector<double>& Frequencies()
{
    // 10 Hz to 10 MHz: r/delta from 0.01 to 24 for the 1 mm wire, both sides of the seam of
    // the exact model, thin and thick layers for Dowell's.
    static const std::vector<double> f = physics::logSpacedFrequencies(10.0, 1e7, kPoints);
    return f;
}

physics::WireInputs EveryModel()
{
    physics::WireInputs in;
    in.diameterMm = 1.0;
    in.temperatureC = 100.0;
    in.layers = 5;
    in.porosity = 0.9;
    in.strands = 100;
    in.strandDiameterMm = 0.1;
    in.bunching = 1.03;
    in.cabling = 1.025;
    in.foilThicknessMm = 0.2;
    return in;
}

void SweepEveryModel(benchmark::State& state)
{
    const physics::WireInputs in = EveryModel();
    for (auto _ : state)
        benchmark::DoNotOptimize(physics::computeWireRows(in, Frequencies()));
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void SweepExactRoundWire(benchmark::State& state)
{
    for (auto _ : state)
        for (const double f : Frequencies())
            benchmark::DoNotOptimize(
                physics::roundWireAcFactor(0.5 / physics::skinDepthMm(0.0175, f)));
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void SweepDowell50Layers(benchmark::State& state)
{
    for (auto _ : state)
        for (const double f : Frequencies())
            benchmark::DoNotOptimize(
                physics::roundWireDowellFactor(1.0, physics::skinDepthMm(0.0175, f), 50, 0.9));
    state.SetItemsProcessed(state.iterations() * kPoints);
}

// Baseline: the conductor window's own rule over the same points.
void SweepWindowRule(benchmark::State& state)
{
    for (auto _ : state)
        for (const double f : Frequencies())
            benchmark::DoNotOptimize(physics::ringAcFactor(1.0, physics::specSkinDepthMm(f)));
    state.SetItemsProcessed(state.iterations() * kPoints);
}

// Baseline: one square root, exponential, sine and cosine per point.
void SweepTranscendentals(benchmark::State& state)
{
    for (auto _ : state)
        for (const double f : Frequencies()) {
            const double x = 1.0 / std::sqrt(f);
            benchmark::DoNotOptimize(std::exp(-x) + std::sin(x) + std::cos(x));
        }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void SweepCsv(benchmark::State& state)
{
    const physics::WireInputs in = EveryModel();
    const std::vector<physics::WireRow> rows = physics::computeWireRows(in, Frequencies());
    for (auto _ : state)
        benchmark::DoNotOptimize(physics::wireCsv(in, rows));
    state.SetItemsProcessed(state.iterations() * kPoints);
}

// Baseline: the same cells through std::to_chars into one string, with their commas.
void SweepToChars(benchmark::State& state)
{
    const physics::WireInputs in = EveryModel();
    const std::vector<physics::WireRow> rows = physics::computeWireRows(in, Frequencies());
    for (auto _ : state) {
        std::string out;
        for (const physics::WireRow& r : rows)
            for (const double v : {r.frequencyHz, r.skinDepthMm, r.specSkinDepthMm, r.rdcOhm,
                                   r.racRdc, r.racRdcSpec.value_or(0.0), r.racOhm, *r.racRdcDowell,
                                   *r.racRdcLitz, *r.rdcLitzOhm, *r.racRdcFoil}) {
                char buffer[32];
                const auto end =
                    std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 9)
                        .ptr;
                out.append(buffer, end);
                out += ',';
            }
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

BENCHMARK(SweepEveryModel);
BENCHMARK(SweepExactRoundWire);
BENCHMARK(SweepDowell50Layers);
BENCHMARK(SweepWindowRule);
BENCHMARK(SweepTranscendentals);
BENCHMARK(SweepCsv);
BENCHMARK(SweepToChars);

}  // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(argc, argv,
                                {
                                    {"SweepEveryModel", "SweepTranscendentals", "within 30x"},
                                    {"SweepEveryModel", "SweepWindowRule", "for information"},
                                    {"SweepExactRoundWire", "SweepTranscendentals", "within 10x"},
                                    {"SweepDowell50Layers", "SweepTranscendentals", "within 5x"},
                                    {"SweepCsv", "SweepToChars", "within 2x"},
                                });
}
