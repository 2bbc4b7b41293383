// SPDX-License-Identifier: GPL-3.0-or-later
// The neighbour index against the shipped "dic.txt": building it (time, and the resident
// growth of the first build beside the loaded list), looking up the distinct words of a
// default prose text and of a largest-settings one on one and on two threads, and the
// brute-force reference (every entry, the whole table of distances) on a sample of the
// long text's words beside the index on the same sample, over all its words and per band
// of lengths.
#include "dictionary/dictionarystore.h"
#include "generate/prose.h"
#include "neighbours/neighbourindex.h"
#include "support/benchsupport.h"
#include "support/neighbourreference.h"
#include "support/referencetiming.h"
#include "text/textwords.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <unordered_set>

namespace {

bool WordListPresent() {
    return QFileInfo::exists(QStringLiteral(MURMELI_WORDLIST));
}

SilentMessages messages;
double firstBuildGrowth = 0; // resident growth of the first build, measured before the runs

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

std::vector<std::string> DistinctWords(const std::string& text, std::size_t* all = nullptr) {
    std::vector<std::string> words;
    std::unordered_set<std::string> seen;
    std::size_t count = 0;
    ForEachTextWord(text, [&](const std::string& word) {
        ++count;
        if (seen.insert(word).second) {
            words.push_back(word);
        }
    });
    if (all != nullptr) {
        *all = count;
    }
    return words;
}

// The distinct words of the first prose text (seed 1 upward) with low..high words.
std::vector<std::string> ProseWords(const ProseSettings& settings, std::size_t low,
                                    std::size_t high) {
    for (std::uint64_t seed = 1;; ++seed) {
        RandomSource random(seed);
        std::size_t count = 0;
        std::vector<std::string> words = DistinctWords(GenerateProse(settings, random), &count);
        if (count >= low && count <= high) {
            return words;
        }
    }
}

// A default-settings text of about 360 words.
const std::vector<std::string>& DefaultWords() {
    static const std::vector<std::string> words = ProseWords(ProseSettings(), 340, 380);
    return words;
}

// A largest-settings text (up to 101 words a sentence, 1 to 100 letters) of about 2,800.
const std::vector<std::string>& LongWords() {
    static const std::vector<std::string> words = [] {
        ProseSettings settings;
        settings.wordsPerSentence = 100;
        settings.maxLength = 100;
        return ProseWords(settings, 2700, 2900);
    }();
    return words;
}

void BM_BuildNeighbourIndex(benchmark::State& state) {
    if (!WordListPresent()) {
        state.SkipWithError("dic.txt has not been built");
        return;
    }
    int entries = 0;
    for (auto _ : state) {
        const NeighbourIndex index(Store().Dictionary(), static_cast<int>(state.range(0)));
        entries = index.EntryCount();
    }
    state.counters["entries"] = entries;
    state.counters["first_build_growth_MB"] = firstBuildGrowth;
}
BENCHMARK(BM_BuildNeighbourIndex)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void LookUp(benchmark::State& state, const std::vector<std::string>& words) {
    if (!WordListPresent()) {
        state.SkipWithError("dic.txt has not been built");
        return;
    }
    const NeighbourIndex& index = Index();
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.FindAll(words, threads));
    }
    state.counters["distinct_words"] = static_cast<double>(words.size());
}

void BM_NeighboursDefaultProse(benchmark::State& state) {
    LookUp(state, DefaultWords());
}
BENCHMARK(BM_NeighboursDefaultProse)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_NeighboursLongProse(benchmark::State& state) {
    LookUp(state, LongWords());
}
BENCHMARK(BM_NeighboursLongProse)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every k-th distinct word of the long text (range(0) words in all), looked up by the
// reference and by the index on one thread each; the reference's time is scaled to all
// the words.
void BM_ReferenceAgainstIndexLongProse(benchmark::State& state) {
    if (!WordListPresent()) {
        state.SkipWithError("dic.txt has not been built");
        return;
    }
    const std::vector<std::string>& all = LongWords();
    const auto sampleSize = static_cast<std::size_t>(state.range(0));
    std::vector<std::string> sample;
    for (std::size_t i = 0; i < sampleSize; ++i) {
        sample.push_back(all[i * all.size() / sampleSize]);
    }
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
    const double scale = static_cast<double>(all.size()) / static_cast<double>(sample.size());
    std::size_t letters = 0;
    for (const std::string& word : sample) {
        letters += word.size();
    }
    state.counters["sample_words"] = static_cast<double>(sample.size());
    state.counters["sample_mean_length"] =
        static_cast<double>(letters) / static_cast<double>(sample.size());
    state.counters["reference_s_all_words"] = referenceSeconds * scale;
    state.counters["index_s_all_words_1_thread"] = indexSeconds * scale;
    state.counters["speedup_1_thread"] = referenceSeconds / indexSeconds;
}
BENCHMARK(BM_ReferenceAgainstIndexLongProse)->Arg(8)->Unit(benchmark::kSecond)->Iterations(1);

// The distinct words of the long text whose length lies in one band: the index on one
// thread over all of them, per word, and the reference beside the index on a sample of
// range(2) of them spread over the band (the speed-up is over the same sample, the index's
// time the best of three passes). Times are the thread's processor time, so that a busy
// machine does not count.
void BM_ReferenceAgainstIndexByLength(benchmark::State& state) {
    if (!WordListPresent()) {
        state.SkipWithError("dic.txt has not been built");
        return;
    }
    const auto low = static_cast<std::size_t>(state.range(0));
    const auto high = static_cast<std::size_t>(state.range(1));
    std::vector<std::string> band;
    for (const std::string& word : LongWords()) {
        if (word.size() >= low && word.size() <= high) {
            band.push_back(word);
        }
    }
    if (band.empty()) {
        state.SkipWithError("the long text has no word of these lengths");
        return;
    }
    const std::size_t sampleSize = std::min(band.size(), static_cast<std::size_t>(state.range(2)));
    std::vector<std::string> sample;
    for (std::size_t i = 0; i < sampleSize; ++i) {
        sample.push_back(band[i * band.size() / sampleSize]);
    }
    static const ReferenceNeighbours reference(Store().Dictionary());
    const NeighbourIndex& index = Index();
    const auto now = [] {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return static_cast<double>(time.tv_sec) + 1e-9 * static_cast<double>(time.tv_nsec);
    };
    const auto seconds = [](double from, double to) { return to - from; };
    double referenceSeconds = 0;
    double sampleSeconds = 0;
    double bandSeconds = 0;
    for (auto _ : state) {
        const auto times = TimeReferenceAgainstIndex(reference, index, sample, now);
        if (!times) {
            state.SkipWithError("the index and the reference disagree");
            return;
        }
        // The index's few milliseconds on the sample, the best of three passes, so that one
        // interruption does not pass for the index's time.
        double best = times->indexSeconds;
        double end = now();
        for (int pass = 1; pass < 3; ++pass) {
            const double from = now();
            for (const std::string& word : sample) {
                benchmark::DoNotOptimize(index.Find(word));
            }
            end = now();
            best = std::min(best, end - from);
        }
        for (const std::string& word : band) {
            benchmark::DoNotOptimize(index.Find(word));
        }
        referenceSeconds = times->referenceSeconds;
        sampleSeconds = best;
        bandSeconds = seconds(end, now());
    }
    const auto perWord = [](double total, std::size_t words) {
        return 1000 * total / static_cast<double>(words);
    };
    state.counters["words"] = static_cast<double>(band.size());
    state.counters["index_ms_a_word"] = perWord(bandSeconds, band.size());
    state.counters["sample_words"] = static_cast<double>(sample.size());
    state.counters["reference_ms_a_word"] = perWord(referenceSeconds, sample.size());
    state.counters["speedup_1_thread"] = referenceSeconds / sampleSeconds;
}
BENCHMARK(BM_ReferenceAgainstIndexByLength)
    ->Args({1, 13, 6})
    ->Args({14, 20, 6})
    ->Args({21, 40, 4})
    ->Args({41, 64, 3})
    ->Args({65, 100, 3})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (WordListPresent()) {
        Store();
        const double before = ResidentMegabytes();
        Index();
        firstBuildGrowth = ResidentMegabytes() - before;
        std::printf("First build: %d distinct entries, resident growth %.1f MB\n",
                    Index().EntryCount(), firstBuildGrowth);
    } else {
        std::printf("%s has not been built: nothing to measure\n", MURMELI_WORDLIST);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
