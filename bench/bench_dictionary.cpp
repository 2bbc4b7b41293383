// SPDX-License-Identifier: GPL-3.0-or-later
// The word list against the shipped "dic.txt" (about a million entries): loading it again
// into a store that holds it, its first load into fresh memory, a load with the index that
// look-ups build, the match statistics of a long prose text, and for comparison the plain
// scan of the slots for the first equal entry that the statistics would do without the
// index; and the list's UTF-8 twin read as UTF-8, told from its bytes.
#include "dictionary/dictionarystore.h"
#include "generate/prose.h"
#include "measure/matchstatistics.h"
#include "support/benchsupport.h"
#include "text/cp1251.h"
#include "text/cyrillic.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <unistd.h>

namespace {

const QString WordListFolder = QFileInfo(QStringLiteral(MURMELI_WORDLIST)).absolutePath();

bool WordListPresent() {
    return QFileInfo::exists(QStringLiteral(MURMELI_WORDLIST));
}

// Whether the shipped list is missing, which skips the benchmark.
bool SkippedWithoutWordList(benchmark::State& state) {
    if (WordListPresent()) {
        return false;
    }
    state.SkipWithError("dic.txt has not been built");
    return true;
}

class NullResultsView : public ResultsView {
public:
    void Clear() override { lines = 0; }
    void SetFormat(const ResultsFormat&) override {}
    void Append(const std::string&) override { ++lines; }
    void Replace(int, const std::string&) override {}
    std::string Line(int) const override { return {}; }
    int LineCount() const override { return lines; }
    void Show() override {}
    int lines = 0;
};

SilentMessages messages;
double firstLoadGrowth = 0; // resident growth of the first load, measured before the runs

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text + ' ') {
        if (IsCyrLetter(c)) {
            word += UpCaseCyr(c);
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// A prose text of the largest settings (up to 101 words a sentence, words of 1 to 100
// letters) and of about the average size of such a text, some 2,800 words: the first
// seed that gives one.
const std::string& LongProse() {
    static const std::string text = [] {
        ProseSettings settings;
        settings.wordsPerSentence = 100;
        settings.maxLength = 100;
        settings.minLength = 1;
        for (std::uint64_t seed = 1;; ++seed) {
            RandomSource random(seed);
            std::string prose = GenerateProse(settings, random);
            const std::size_t words = Words(prose).size();
            if (words >= 2700 && words <= 2900) {
                return prose;
            }
        }
    }();
    return text;
}

// The list read again into a store that holds it (as after a deletion): the memory of the
// list held is used again.
void BM_LoadDictionary(benchmark::State& state) {
    if (SkippedWithoutWordList(state)) {
        return;
    }
    DictionaryStore store(WordListFolder, messages);
    for (auto _ : state) {
        store.LoadDictionary();
        benchmark::DoNotOptimize(store.DictionaryCount());
    }
    state.counters["entries"] = store.DictionaryCount();
    state.counters["first_load_growth_MB"] = firstLoadGrowth;
}
// Nine repetitions in milliseconds, for their median and their least time: on a busy
// machine the run least disturbed by others.
void MedianAndLeast(benchmark::internal::Benchmark* run) {
    run->Unit(benchmark::kMillisecond)
        ->Repetitions(9)
        ->ComputeStatistics("min", [](const std::vector<double>& v) {
            return *std::min_element(v.begin(), v.end());
        });
}
BENCHMARK(BM_LoadDictionary)->Apply(MedianAndLeast);

// The first load of a store: all of its memory fresh from the system, which clears each
// page before it is used.
void BM_FirstLoadDictionary(benchmark::State& state) {
    if (SkippedWithoutWordList(state)) {
        return;
    }
    std::optional<DictionaryStore> store;
    for (auto _ : state) {
        store.emplace(WordListFolder, messages);
        store->LoadDictionary();
        benchmark::DoNotOptimize(store->DictionaryCount());
        state.PauseTiming(); // the memory goes back to the system outside the timing
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstLoadDictionary)->Apply(MedianAndLeast);

// The list saved in UTF-8 (twice its bytes) and read as the tool reads it by default: told
// from its bytes, decoded at the load. The same entries as the list in Windows-1251.
void BM_LoadUtf8Dictionary(benchmark::State& state) {
    if (SkippedWithoutWordList(state)) {
        return;
    }
    static const QTemporaryDir folder;
    static const bool written = [] {
        QFile in(QStringLiteral(MURMELI_WORDLIST));
        QFile out(folder.path() + QStringLiteral("/dic.txt"));
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
            return false;
        }
        const QByteArray bytes = in.readAll();
        return out.write(FromCp1251(std::string_view(bytes.constData(),
                                                     static_cast<std::size_t>(bytes.size())))
                             .toUtf8()) > 0;
    }();
    if (!written) {
        state.SkipWithError("cannot write the UTF-8 list");
        return;
    }
    DictionaryStore store(folder.path(), messages);
    store.SetReading({.encoding = ListEncoding::Auto, .warnings = false});
    for (auto _ : state) {
        store.LoadDictionary();
        benchmark::DoNotOptimize(store.DictionaryCount());
    }
    state.counters["entries"] = store.DictionaryCount();
    state.counters["utf8"] = store.Encoding() == HeldEncoding::Utf8 ? 1 : 0;
}
BENCHMARK(BM_LoadUtf8Dictionary)->Apply(MedianAndLeast);

// Loading the list and a first look-up after the few that scan: the index built on top.
void BM_LoadDictionaryAndIndex(benchmark::State& state) {
    if (SkippedWithoutWordList(state)) {
        return;
    }
    DictionaryStore store(WordListFolder, messages);
    for (auto _ : state) {
        store.LoadDictionary();
        for (int k = 0; k <= EntryTable::FindsBeforeIndex; ++k) {
            benchmark::DoNotOptimize(store.Dictionary().Find("X"));
        }
    }
}
BENCHMARK(BM_LoadDictionaryAndIndex)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_MatchStatistics(benchmark::State& state) {
    if (SkippedWithoutWordList(state)) {
        return;
    }
    DictionaryStore store(WordListFolder, messages);
    NullResultsView view;
    MatchStatistics(LongProse(), store, view, messages); // first use: loads the list
    for (auto _ : state) {
        MatchStatistics(LongProse(), store, view, messages);
    }
    state.counters["words"] = static_cast<double>(Words(LongProse()).size());
    state.counters["found"] = view.LineCount() - 3;
}
BENCHMARK(BM_MatchStatistics)->Unit(benchmark::kMicrosecond);

// Every word compared with the slots from 0 upward until the first equal entry.
void BM_LinearFirstEqualScan(benchmark::State& state) {
    if (SkippedWithoutWordList(state)) {
        return;
    }
    DictionaryStore store(WordListFolder, messages);
    store.LoadDictionary();
    const std::vector<std::string> words = Words(LongProse());
    for (auto _ : state) {
        int found = 0;
        for (const std::string& word : words) {
            for (int slot = 0; slot < store.DictionaryCount(); ++slot) {
                if (store.Dictionary()[slot] == word) {
                    ++found;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_LinearFirstEqualScan)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (WordListPresent()) {
        DictionaryStore store(WordListFolder, messages);
        const double before = ResidentMegabytes();
        store.LoadDictionary();
        firstLoadGrowth = ResidentMegabytes() - before;
        std::printf("First load: %d entries, resident growth %.1f MB\n", store.DictionaryCount(),
                    firstLoadGrowth);
    } else {
        std::printf("%s has not been built: nothing to measure\n", MURMELI_WORDLIST);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
