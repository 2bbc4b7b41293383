// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows-1251 boundary on a page-sized text: about 2 MB of Cyrillic prose converted
// from Unicode to Windows-1251 and back, once clean and once with a single character that
// Windows-1251 cannot hold (an emoji) in the middle. Both directions should cost the same
// whatever the text holds.
#include "generate/prose.h"
#include "text/cp1251.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// About 2 MB of prose as Unicode text; with one emoji in the middle when asked.
QString PageText(bool withEmoji) {
    std::string bytes;
    ProseSettings settings;
    for (std::uint64_t seed = 1; bytes.size() < (std::size_t{2} << 20); ++seed) {
        RandomSource random(seed);
        bytes += GenerateProse(settings, random);
    }
    QString text = FromCp1251(bytes);
    if (withEmoji) {
        text.insert(text.size() / 2, QString::fromUtf8("\xF0\x9F\x98\x80"));
    }
    return text;
}

void BM_ToCp1251(benchmark::State& state) {
    const QString text = PageText(state.range(0) != 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ToCp1251(text));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    state.SetLabel(state.range(0) != 0 ? "one emoji" : "clean");
}
BENCHMARK(BM_ToCp1251)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FromCp1251(benchmark::State& state) {
    const std::string bytes = ToCp1251(PageText(false));
    for (auto _ : state) {
        benchmark::DoNotOptimize(FromCp1251(bytes));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_FromCp1251)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
