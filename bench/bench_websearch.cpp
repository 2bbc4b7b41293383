// SPDX-License-Identifier: GPL-3.0-or-later
// The web search run without browser or timer: the cost of one tick over a text of
// repeated words (the skip test reads the results view's lines until one matches), and
// of reading and recording a result page of about 100 KB, and of reading an API engine's
// answer by its profile (a MediaWiki answer, and the largest answer taken, 1 MB).

#include "support/fakes.h"
#include "support/websearchfakes.h"
#include "websearch/countreader.h"
#include "websearch/engineprofile.h"
#include "websearch/resultpage.h"
#include "websearch/searchreport.h"
#include "websearch/searchrun.h"

#include <benchmark/benchmark.h>

namespace {

// A view that keeps its lines but forgets appended body lines past a bound, so that long
// benchmark loops do not grow it.
class BoundedView : public FakeResultsView {
public:
    void Append(const std::string& line) override {
        if (lines.size() < 100000) {
            FakeResultsView::Append(line);
        }
    }
};

// A distinct Cyrillic word for each number (letters А..П as digits).
std::string WordFor(int n) {
    std::string word;
    do {
        word += static_cast<char>(0xC0 + n % 16);
        n /= 16;
    } while (n > 0);
    return word + "\xC0\xC0"; // at least three letters
}

// Ticks over a text that repeats one word; the results view holds `listed` recorded words,
// the repeated one last, so that every tick reads all lines.
void BM_TickRepeatedWord(benchmark::State& state) {
    const int listed = static_cast<int>(state.range(0));
    FakeSearchRun<BoundedView> fakes;
    auto& [scratch, view, navigator, controls, messages, report, now, run] = fakes;

    std::string text;
    for (int i = 0; i < 10000; ++i) {
        text += W("мурмели ");
    }
    run.Start(text, {"-"}, "1.1.2024");
    for (int i = 0; i < listed - 1; ++i) {
        view.Append(WordFor(i) + " - 1");
    }
    view.Append(W("МУРМЕЛИ - 1"));
    for (auto _ : state) {
        run.Tick();
        if (run.ScanPos + 10 >= static_cast<int>(run.SearchText.size())) {
            run.ScanPos = 0;
        }
    }
    if (!navigator.addresses.empty()) {
        state.SkipWithError("a repeated word was sent");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TickRepeatedWord)->Arg(1)->Arg(100)->Arg(1000)->Arg(10000);

// A result page of about 100 KB with the markers near its end, as a long real page has
// them after its head, scripts and styles.
std::string LargePage(bool withResults) {
    std::string page = "<HEAD><SCRIPT>";
    while (page.size() < 95000) {
        page += "var x=document.getElementById('a')&&b<c;function f(){return 1;}\n";
    }
    page += "</SCRIPT></HEAD><BODY><TABLE><TR><TD>";
    if (withResults) {
        page += W("<FONT size=-1>Результаты <B>1</B> - <B>10</B> из примерно <B>1,230</B> для "
                  "<B>ЛАЛУ</B></FONT>");
    }
    while (page.size() < 100000) {
        page += "<DIV class=g><A href=http://example.org/>example</A></DIV>";
    }
    return page + "</TD></TR></TABLE></BODY>";
}

void BM_ReadResultPage(benchmark::State& state) {
    const std::string page = LargePage(state.range(0) != 0);
    const std::string word = W("ЛАЛУ");
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadResultPage(page, word));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(page.size()));
}
BENCHMARK(BM_ReadResultPage)->Arg(1)->Arg(0);

// The whole notification: read the page, append the report line (open, write, close),
// add the view line, count.
void BM_DocumentComplete(benchmark::State& state) {
    const std::string page = LargePage(state.range(0) != 0);
    FakeSearchRun<BoundedView> fakes;
    auto& [scratch, view, navigator, controls, messages, report, now, run] = fakes;
    run.Start(W("лалу"), {W("лалу")}, "1.1.2024");
    run.Tick(); // sends ЛАЛУ
    std::int64_t recorded = 0;
    for (auto _ : state) {
        run.SearchReady = 0;
        run.DocumentComplete(page);
        if (++recorded % 20000 == 0) {
            state.PauseTiming();
            report.Create(SearchAddress, {W("лалу")}, "1.1.2024");
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(page.size()));
}
BENCHMARK(BM_DocumentComplete)->Arg(1)->Arg(0);

} // namespace

// Reads a MediaWiki search answer (range 0: its usual few hundred bytes; 1: padded to the
// largest answer the navigator takes) with the wikipedia-ru profile.
void BM_ReadCount(benchmark::State& state) {
    const EngineProfile& profile = BuiltInEngines().at(1);
    EngineAnswer answer;
    std::string search = R"({"ns":0,"title":"Лалу","pageid":1})";
    if (state.range(0) == 1) {
        search = R"({"snippet":")" + std::string(LargestAnswer - 200, 'x') + R"("})";
    }
    answer.body = R"({"batchcomplete":true,"query":{"searchinfo":{"totalhits":1230},"search":[)" +
                  search + "]}}";
    for (auto _ : state) {
        const CountAnswer read = ReadCount(profile, answer);
        benchmark::DoNotOptimize(read.count);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(answer.body.size()));
}
BENCHMARK(BM_ReadCount)->Arg(0)->Arg(1);

BENCHMARK_MAIN();
