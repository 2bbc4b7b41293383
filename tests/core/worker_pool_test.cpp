// SPDX-License-Identifier: GPL-3.0-or-later
// The threads kept for a run of many steps: every part of every step runs once, on as many
// threads as the step has parts (the calling thread one of them), steps of fewer parts than
// before and more than the pool has; an error of a part comes back once the step has ended,
// and the pool serves the next step all the same.

#include "dictionary/workerpool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(WorkerPool, EveryPartOnceAStepWhateverTheStepsBefore) {
    for (const int threads : {1, 2, 5}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        WorkerPool pool(threads);
        for (const int parts : {3, 1, 5, 2, 9, 0, 5}) {
            std::vector<std::atomic<int>> ran(16);
            std::mutex guard;
            std::set<std::thread::id> on;
            std::thread::id first;
            pool.Run(parts, [&](int part) {
                ++ran[static_cast<std::size_t>(part)];
                const std::lock_guard lock(guard);
                on.insert(std::this_thread::get_id());
                if (part == 0) {
                    first = std::this_thread::get_id();
                }
            });
            const int expected = std::clamp(parts, 1, threads);
            for (int part = 0; part < 16; ++part) {
                EXPECT_EQ(ran[static_cast<std::size_t>(part)], part < expected ? 1 : 0)
                    << "parts " << parts << ", part " << part;
            }
            EXPECT_EQ(static_cast<int>(on.size()), expected) << "parts " << parts;
            EXPECT_EQ(first, std::this_thread::get_id());
        }
    }
}

TEST(WorkerPool, AnErrorComesBackAfterTheStepAndThePoolServesOn) {
    WorkerPool pool(4);
    for (const int failing : {0, 2}) {
        std::atomic<int> ran{0};
        EXPECT_THROW(pool.Run(4,
                              [&](int part) {
                                  ++ran;
                                  if (part == failing) {
                                      throw std::runtime_error("part failed");
                                  }
                              }),
                     std::runtime_error);
        EXPECT_EQ(ran, 4);
    }
    std::atomic<int> ran{0};
    pool.Run(4, [&](int) { ++ran; });
    EXPECT_EQ(ran, 4);
}

} // namespace
