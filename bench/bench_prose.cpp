// SPDX-License-Identifier: GPL-3.0-or-later
// Prose generation at the default settings and at the largest ones.
#include "generate/prose.h"

#include <benchmark/benchmark.h>

namespace {

void Generate(benchmark::State& state, const ProseSettings& settings) {
    // One source, seeded once before the loop, so each iteration draws the next text of the same
    // repeatable sequence rather than the same text again.
    RandomSource random(1);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = GenerateProse(settings, random);
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
    }
    // The mean size of the texts this repetition generated: the total bytes over its iterations.
    state.counters["bytes_per_text"] =
        benchmark::Counter(double(bytes) / double(state.iterations()));
}

void BM_ProseDefaults(benchmark::State& state) {
    Generate(state, ProseSettings{});
}

void BM_ProseLargest(benchmark::State& state) {
    ProseSettings settings;
    // The same largest settings that the other benchmarks use for their long texts.
    settings.wordsPerSentence = 100;
    settings.maxLength = 100;
    settings.minLength = 1;
    Generate(state, settings);
}

} // namespace

BENCHMARK(BM_ProseDefaults)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_ProseLargest)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

BENCHMARK_MAIN();
