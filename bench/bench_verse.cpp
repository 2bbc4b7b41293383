// SPDX-License-Identifier: GPL-3.0-or-later
// Verse generation at the default settings and at the largest line length.
#include "generate/verse.h"

#include <benchmark/benchmark.h>

namespace {

// Each iteration draws from one RandomSource seeded with 1 that is never reset, so successive
// iterations continue one random sequence instead of repeating a single verse.
void Generate(benchmark::State& state, const VerseSettings& settings) {
    RandomSource random(1);
    for (auto _ : state) {
        const auto lines = GenerateVerse(settings, random);
        // Passing the lines' data to DoNotOptimize keeps the otherwise unused result, and with it
        // the generation, from being optimised away.
        benchmark::DoNotOptimize(lines.data());
    }
}

void BM_VerseDefaults(benchmark::State& state) {
    Generate(state, VerseSettings{});
}

void BM_VerseLargest(benchmark::State& state) {
    VerseSettings settings;
    settings.syllables = 100;
    settings.wordLength = 100;
    settings.rhyme = Rhyme::Feminine;
    Generate(state, settings);
}

} // namespace

BENCHMARK(BM_VerseDefaults)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_VerseLargest)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

BENCHMARK_MAIN();
