// SPDX-License-Identifier: GPL-3.0-or-later
// The web search run in the real window against the stand-in engine on 127.0.0.1: the
// time per newly searched word and per repeated word (one 200 ms tick each, plus the page
// load for a new word). The browser engine starts with a run's first request, so its
// start is part of the first word, as it is for the user. BM_FirstRequest, which runs
// first, times the click that loads the strip module and starts the engine until the first
// request reaches the engine (target: within 1.5 s).
#include "app/tform1.h"
#include "support/eventloop.h"
#include "support/standinengine.h"
#include "support/windowbenchmark.h"
#include "text/cp1251.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

constexpr int Words = 30;

// Thirty different four-letter words: БАБА, БАВА, ... (Windows-1251 via Unicode).
QString Word(int i) {
    const QString consonants = QStringLiteral("БВГДКЛМНПРСТ");
    const QString vowels = QStringLiteral("АЕИОУ");
    return QString(consonants[i % 12]) + vowels[(i / 12) % 5] + consonants[(i * 7 + 3) % 12] +
           vowels[i % 5];
}

// Runs a whole search over the text and returns its length in seconds.
double RunSearch(const QString& text) {
    StandInEngine engine;
    QTemporaryDir folder;
    TForm1 form(folder.path(), engine.Address());
    form.show();
    form.MemoSetText(ToCp1251(text));
    QElapsedTimer clock;
    clock.start();
    form.BitBtn4->click();
    RunEventLoopUntil([&] { return form.BitBtn4->isEnabled(); }, 120000);
    return double(clock.nsecsElapsed()) / 1e9;
}

void BM_FirstRequest(benchmark::State& state) {
    for (auto _ : state) {
        StandInEngine engine;
        QTemporaryDir folder;
        TForm1 form(folder.path(), engine.Address());
        form.show();
        form.MemoSetText(ToCp1251(Word(0)));
        QElapsedTimer clock;
        clock.start();
        form.BitBtn4->click();
        RunEventLoopUntil([&] { return engine.AllRequests() > 0; }, 120000);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        RunEventLoopUntil([&] { return form.BitBtn4->isEnabled(); }, 120000);
    }
}

void BM_NewWord(benchmark::State& state) {
    QStringList words;
    for (int i = 0; i < Words; ++i) {
        words << Word(i);
    }
    for (auto _ : state) {
        state.SetIterationTime(RunSearch(words.join(u' ')) / Words);
    }
}

void BM_RepeatedWord(benchmark::State& state) {
    QStringList repeats;
    for (int i = 0; i < Words; ++i) {
        repeats << Word(0);
    }
    for (auto _ : state) {
        const double one = RunSearch(Word(0));
        const double many = RunSearch(repeats.join(u' '));
        state.SetIterationTime((many - one) / (Words - 1));
    }
}

} // namespace

// Once: the module and the engine start only once in a process.
BENCHMARK(BM_FirstRequest)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewWord)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepeatedWord)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

MURMELI_WINDOW_BENCHMARK_MAIN()
