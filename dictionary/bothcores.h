// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work split in two for the word list's large steps (reading the file, reading its lines,
// building its index): whether a second core is free, and running both halves.

#include <cstdlib>
#include <functional>
#include <system_error>
#include <thread>

// Whether a second thread would find a core of its own: the machine has two or more, and
// the load of the last minute leaves room on them. On a busy machine the second thread would
// wait for a core, and each hand-over between the threads would cost more than it saves.
inline bool CoreToSpare() {
    const unsigned cores = std::thread::hardware_concurrency();
    double load = 0;
    return cores >= 2 && ::getloadavg(&load, 1) == 1 && load < static_cast<double>(cores);
}

// Runs work(0) and work(1): on two threads when parallel (and a thread can be had),
// otherwise one after the other. work must not throw.
template <typename Work> void RunBoth(bool parallel, const Work& work) {
    if (parallel) {
        try {
            std::thread second(std::cref(work), 1);
            work(0);
            second.join();
            return;
        } catch (const std::system_error&) {
            // No thread to be had: both halves here.
        }
    }
    work(0);
    work(1);
}
