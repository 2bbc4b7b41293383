// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's threads: how many workers a step takes, and running them.
//
// Two policies, each for its kind of work:
//   WorkerThreads   all the machine's cores: the neighbour search, whose words take long
//                   enough each that any core that can be had pays;
//   TwoThreadsPay   two threads for the word list's large steps (reading the file, reading
//                   its lines, building its index) when the list has ParallelBytes or more
//                   and CoreToSpare says a second core is free: these steps are short, and
//                   a second thread that waits for a core costs more than it saves.
// RunOnThreads runs the workers' work, each on a thread of its own but the first, which
// runs on the calling thread.

#include <cstddef>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

// Below this size a word list is read, and its lines taken apart, on one thread: a second
// thread costs more than it saves.
constexpr std::size_t ParallelBytes = std::size_t{1} << 20;

// The threads the machine runs at once: its cores, at least 1.
inline int WorkerThreads() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return cores > 0 ? cores : 1;
}

// Whether a second thread would find a core of its own: the machine has two or more, and
// the load of the last minute leaves room on them. On a busy machine the second thread would
// wait for a core, and each hand-over between the threads would cost more than it saves.
inline bool CoreToSpare() {
    const unsigned cores = std::thread::hardware_concurrency();
    double load = 0;
    return cores >= 2 && ::getloadavg(&load, 1) == 1 && load < static_cast<double>(cores);
}

// Whether a step of the word list over bytes bytes takes two threads.
inline bool TwoThreadsPay(std::size_t bytes) {
    return bytes >= ParallelBytes && CoreToSpare();
}

// Runs work(0) .. work(parts - 1) and waits for all: parts 1 .. threads - 1 on threads of
// their own, the others on the calling thread, part 0 first. When no thread can be started,
// the calling thread runs the parts of those missing too. The first error thrown by any
// part is thrown again here, once all have ended.
template <typename Work> void RunParts(int parts, int threads, const Work& work) {
    std::mutex guard;
    std::exception_ptr error;
    const auto run = [&](int part) {
        try {
            work(part);
        } catch (...) {
            const std::lock_guard lock(guard);
            if (!error) {
                error = std::current_exception();
            }
        }
    };
    std::vector<std::thread> running;
    int started = 1;
    for (; started < threads && started < parts; ++started) {
        try {
            running.emplace_back(run, started);
        } catch (const std::system_error&) {
            break;
        }
    }
    run(0);
    for (int part = started; part < parts; ++part) {
        run(part);
    }
    for (std::thread& thread : running) {
        thread.join();
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

// Runs work(0) .. work(workers - 1), on threads of their own but for the first, which runs
// on the calling thread; waits for all. When no thread can be started, the calling thread
// runs the work of those missing too. The first error thrown by any is thrown again here,
// once all have ended.
template <typename Work> void RunOnThreads(int workers, const Work& work) {
    RunParts(workers, workers, work);
}
