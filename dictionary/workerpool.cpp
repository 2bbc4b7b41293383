// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/workerpool.h"

#include <algorithm>
#include <system_error>

// A count of 0 or less still gives one thread, the caller's, which then runs every part itself.
WorkerPool::WorkerPool(int threads) : threads_(std::max(threads, 1)) {}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock so that a thread between its wait test and its sleep cannot miss the
        // wake.
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : running_) {
        thread.join();
    }
}

void WorkerPool::Start(int parts) {
    // running_[k] serves part k + 1, so parts 4 needs three threads; a failed start stops here,
    // and Run has the caller run the parts left over.
    while (static_cast<int>(running_.size()) + 1 < parts) {
        try {
            // step_ changes only in Run, on this thread: the new thread waits for the next.
            running_.emplace_back(&WorkerPool::Serve, this, static_cast<int>(running_.size()) + 1,
                                  step_);
        } catch (const std::system_error&) {
            return;
        }
    }
}

void WorkerPool::RunPart(int part, const std::function<void(int)>& work) {
    try {
        work(part);
    } catch (...) {
        const std::lock_guard lock(mutex_);
        if (!error_) {
            error_ = std::current_exception();
        }
    }
}

void WorkerPool::Serve(int part, std::uint64_t seen) {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || step_ != seen; });
        if (stopping_) {
            return;
        }
        seen = step_;
        // A part at or past parts_ has no share in this step and leaves pending_ alone.
        if (part >= parts_) {
            continue; // a step of fewer parts
        }
        const std::function<void(int)>& work = *work_;
        lock.unlock();
        RunPart(part, work);
        lock.lock();
        if (--pending_ == 0) {
            finished_.notify_one();
        }
    }
}

void WorkerPool::Run(int parts, const std::function<void(int)>& work) {
    parts = std::clamp(parts, 1, threads_);
    Start(parts);
    // With parts 4 but one pool thread, served is 2: the thread runs part 1 and the caller runs 0,
    // 2 and 3.
    const int served = std::min(parts, static_cast<int>(running_.size()) + 1);
    if (served > 1) {
        {
            const std::lock_guard lock(mutex_);
            work_ = &work;
            parts_ = served;
            pending_ = served - 1;
            ++step_;
        }
        wake_.notify_all();
    }
    RunPart(0, work);
    for (int part = served; part < parts; ++part) {
        RunPart(part, work);
    }
    std::exception_ptr error;
    {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return pending_ == 0; });
        work_ = nullptr;
        // Taking the error out clears error_, so the next Run starts without it.
        std::swap(error, error_);
    }
    if (error) {
        std::rethrow_exception(error);
    }
}
