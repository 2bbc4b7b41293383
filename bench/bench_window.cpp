// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: a whole generator click at the largest settings with the text shown,
// and the time from creating the window to its first paint.

#include "app/spinedit.h"
#include "app/tform1.h"
#include "support/windowbenchmark.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QTextDocument>
#include <QTextEdit>
#include <QWebEngineView>

#include <benchmark/benchmark.h>

namespace {

// Notes the first paint of a widget.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted = true;
        }
        return QObject::eventFilter(watched, event);
    }
};

void BM_GeneratorClickLargest(benchmark::State& state) {
    TForm1 form;
    form.show();
    form.sCount->setValue(100);
    form.sLength->setValue(100);
    form.sLengthMin->setValue(1);
    std::size_t bytes = 0;
    for (auto _ : state) {
        form.BitBtn1Click();
        if (state.range(0) != 0) {
            // The whole text laid out, not only what the view shows first.
            benchmark::DoNotOptimize(form.memo1->document()->pageCount());
        }
        form.memo1->viewport()->repaint(); // the text shown
        bytes += form.memo1->document()->characterCount();
    }
    state.counters["chars/click"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
// Argument 0: the click and the first paint of the view; 1: also the layout of the whole
// text, which the view otherwise completes in the background.
BENCHMARK(BM_GeneratorClickLargest)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The verse button at the defaults and at the largest line length (ssCount 100), text
// shown.
void BM_VerseClick(benchmark::State& state) {
    TForm1 form;
    form.show();
    form.ssCount->setValue(static_cast<int>(state.range(0)));
    form.ssLength->setValue(100);
    form.cbAccent->setCurrentIndex(1);
    for (auto _ : state) {
        form.BitBtn2Click();
        form.memo1->viewport()->repaint();
    }
}
BENCHMARK(BM_VerseClick)
    ->Arg(8)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// From creating the window to its first paint on the screen (the browser engine starts
// only with the first search). The first run in the process is the cold start.
void BM_WindowToShown(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        {
            TForm1 form;
            PaintWatch watch;
            form.memo1->viewport()->installEventFilter(&watch);
            form.show();
            while (!watch.painted) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            }
            state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) * 1e-9);
            state.PauseTiming();
            form.memo1->viewport()->removeEventFilter(&watch);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowToShown)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_WindowToShown)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Creating the browser strip's engine view.
void BM_CreateWebBrowser(benchmark::State& state) {
    for (auto _ : state) {
        QWebEngineView view;
        benchmark::DoNotOptimize(&view);
    }
}
BENCHMARK(BM_CreateWebBrowser)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

MURMELI_WINDOW_BENCHMARK_MAIN()
