// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main() of a benchmark of the windows: Google Benchmark inside the program's own
// application object.

#include "app/murmeliapplication.h"

#include <benchmark/benchmark.h>

#define MURMELI_WINDOW_BENCHMARK_MAIN()                                                            \
    int main(int argc, char** argv) {                                                              \
        MurmeliApplication app(argc, argv);                                                        \
        benchmark::Initialize(&argc, argv);                                                        \
        benchmark::RunSpecifiedBenchmarks();                                                       \
        benchmark::Shutdown();                                                                     \
        return 0;                                                                                  \
    }
