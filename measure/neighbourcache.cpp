// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/neighbourcache.h"
#include "dictionary/workers.h"

#include "measure/textneighbours.h"

NeighbourCache::NeighbourCache(const NeighbourIndex& index, std::size_t budget)
    : index_(index), budget_(budget), pool_(WorkerThreads()) {}

std::vector<Neighbours> NeighbourCache::Find(const std::vector<std::string>& words) {
    std::vector<Neighbours> found(words.size());
    // missing_ and missingAt_ are members reused across calls for their storage. They are cleared
    // so that each call works only on its own misses.
    missing_.clear();
    missingAt_.clear();
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (const auto kept = kept_.find(words[i]); kept != kept_.end()) {
            found[i] = kept->second;
        } else {
            missing_.push_back(words[i]);
            missingAt_.push_back(i);
        }
    }
    // When every word was kept, neither the index nor the pool is used.
    if (missing_.empty()) {
        return found;
    }
    const std::vector<Neighbours> looked = index_.FindAll(missing_, pool_);
    for (std::size_t k = 0; k < missing_.size(); ++k) {
        found[missingAt_[k]] = looked[k];
        // Past budget_, a new word is answered but not stored. Because words holds no repeats,
        // each emplace adds a new key. missing_[k] is moved only after looked[k] is copied into
        // found.
        if (kept_.size() < budget_) {
            kept_.emplace(std::move(missing_[k]), looked[k]);
        }
    }
    return found;
}
