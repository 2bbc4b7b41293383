// SPDX-License-Identifier: GPL-3.0-or-later
// Pseudo-words against the shipped "dic.txt": building the trigram models of every length
// from the neighbour index (time, and the resident growth of the first build beside the
// loaded list and its index), the index and all models from the loaded list, 1,000
// chained words of length 7 without their measures, and the brute-force reference of the
// measures (every entry, the whole table of distances) on a sample of those words beside
// the index on the same sample.
#include "dictionary/dictionarystore.h"
#include "generate/trigrammodel.h"
#include "measure/pseudowords.h"
#include "neighbours/neighbourindex.h"
#include "support/benchsupport.h"
#include "support/neighbourreference.h"
#include "support/referencetiming.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

bool WordListPresent() {
    return QFileInfo::exists(QStringLiteral(MURMELI_WORDLIST));
}

SilentMessages messages;
double modelGrowth = 0; // resident growth of the first build of all models
double indexGrowth = 0; // and of the index before them

const DictionaryStore& Store() {
    static const std::unique_ptr<DictionaryStore> store = [] {
        auto loaded = std::make_unique<DictionaryStore>(
            QFileInfo(QStringLiteral(MURMELI_WORDLIST)).absolutePath(), messages);
        loaded->LoadDictionary();
        return loaded;
    }();
    return *store;
}

const NeighbourIndex& Index() {
    static const NeighbourIndex index(Store().Dictionary());
    return index;
}

std::vector<TrigramModel> AllModels(const NeighbourIndex& index) {
    std::vector<TrigramModel> models;
    for (std::size_t length = 1; length <= index.LongestLength(); ++length) {
        models.emplace_back(index.EntriesOfLength(length), static_cast<int>(length));
    }
    return models;
}

void BM_BuildTrigramModels(benchmark::State& state) {
    if (!WordListPresent()) {
        state.SkipWithError("dic.txt has not been built");
        return;
    }
    const NeighbourIndex& index = Index();
    int entries = 0;
    for (auto _ : state) {
        const std::vector<TrigramModel> models = AllModels(index);
        entries = 0;
        for (const TrigramModel& model : models) {
            entries += model.EntryCount();
        }
    }
    state.counters["entries_taken"] = entries;
    state.counters["first_build_growth_MB"] = modelGrowth;
}
BENCHMARK(BM_BuildTrigramModels)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// What a run pays before its first word: the index of the list, then every model.
void BM_BuildIndexAndTrigramModels(benchmark::State& state) {
    if (!WordListPresent()) {
        state.SkipWithError("dic.txt has not been built");
        return;
    }
    for (auto _ : state) {
        const NeighbourIndex index(Store().Dictionary(), static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(AllModels(index));
    }
    state.counters["index_growth_MB"] = indexGrowth;
}
BENCHMARK(BM_BuildIndexAndTrigramModels)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

const TrigramModel& SevenLetters() {
    static const TrigramModel model(Index().EntriesOfLength(7), 7);
    return model;
}

void BM_Chain1000OfLength7(benchmark::State& state) {
    if (!WordListPresent()) {
        state.SkipWithError("dic.txt has not been built");
        return;
    }
    std::uint64_t seed = 1;
    for (auto _ : state) {
        RandomSource random(seed++);
        benchmark::DoNotOptimize(
            ChainPseudoWords(SevenLetters(), Store().Dictionary(), 1000, random));
    }
}
BENCHMARK(BM_Chain1000OfLength7)->Unit(benchmark::kMillisecond);

// The measures of range(0) chained words by the reference and by the index, on one thread
// each; both times are scaled to 1,000 words.
void BM_ReferenceAgainstIndexChained(benchmark::State& state) {
    if (!WordListPresent()) {
        state.SkipWithError("dic.txt has not been built");
        return;
    }
    RandomSource random(1);
    const std::vector<std::string> sample =
        ChainPseudoWords(SevenLetters(), Store().Dictionary(), static_cast<int>(state.range(0)),
                         random)
            .words;
    const ReferenceNeighbours reference(Store().Dictionary());
    const NeighbourIndex& index = Index();
    double referenceSeconds = 0;
    double indexSeconds = 0;
    for (auto _ : state) {
        const auto times = TimeReferenceAgainstIndex(reference, index, sample, SteadySeconds);
        if (!times) {
            state.SkipWithError("the index and the reference disagree");
            return;
        }
        referenceSeconds = times->referenceSeconds;
        indexSeconds = times->indexSeconds;
    }
    const double scale = 1000.0 / static_cast<double>(sample.size());
    state.counters["sample_words"] = static_cast<double>(sample.size());
    state.counters["reference_s_1000_words"] = referenceSeconds * scale;
    state.counters["index_s_1000_words_1_thread"] = indexSeconds * scale;
    state.counters["speedup_1_thread"] = referenceSeconds / indexSeconds;
}
BENCHMARK(BM_ReferenceAgainstIndexChained)->Arg(10)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (WordListPresent()) {
        Store();
        const double loaded = ResidentMegabytes();
        Index();
        const double indexed = ResidentMegabytes();
        const std::vector<TrigramModel> models = AllModels(Index());
        indexGrowth = indexed - loaded;
        modelGrowth = ResidentMegabytes() - indexed;
        std::printf("Beside the loaded list: the index %.1f MB, the trigram models of all %zu "
                    "lengths %.1f MB\n",
                    indexGrowth, models.size(), modelGrowth);
    } else {
        std::printf("%s has not been built: nothing to measure\n", MURMELI_WORDLIST);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
