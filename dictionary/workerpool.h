// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Threads kept for a run of many short steps: each step's parts are handed to threads started
// once, at the first step that needs them, instead of threads started and ended per step.
//
// Run(parts, work) runs work(0) .. work(parts - 1) and waits for all, as RunParts does
// (workers.h): part 0 on the calling thread, each other part on a thread of the pool; when a
// thread cannot be started, the calling thread runs the parts of those missing too. The first
// error thrown by any part is thrown again, once all have ended. Between steps the threads
// sleep on a condition variable; the pool ends and joins them when it goes.

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool {
public:
    // Up to threads threads in all (at least 1), the calling thread one of them.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int Threads() const { return threads_; }

    // parts is taken as 1 .. Threads(). From one thread at a time.
    void Run(int parts, const std::function<void(int part)>& work);

private:
    // What the pool's thread for part runs until the pool goes, from the step after seen.
    void Serve(int part, std::uint64_t seen);
    // Starts threads for parts 1 .. parts - 1 that have none yet, as far as it can.
    void Start(int parts);
    void RunPart(int part, const std::function<void(int)>& work);

    int threads_;
    std::vector<std::thread> running_; // running_[k] serves part k + 1
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    const std::function<void(int)>* work_ = nullptr;
    int parts_ = 0;          // the parts of this step that the pool's threads run, plus 1
    std::uint64_t step_ = 0; // counts the steps handed out
    int pending_ = 0;        // pool threads still on this step
    bool stopping_ = false;
    std::exception_ptr error_;
};
