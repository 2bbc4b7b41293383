// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/neighbourcache.h"
#include "dictionary/workers.h"

#include "measure/textneighbours.h"

NeighbourCache::NeighbourCache(const NeighbourIndex& index, std::size_t budget)
    : index_(index), budget_(budget) {}

std::vector<Neighbours> NeighbourCache::Find(const std::vector<std::string>& words) {
    std::vector<Neighbours> found(words.size());
    std::vector<std::string> missing;
    std::vector<std::size_t> missingAt;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (const auto kept = kept_.find(words[i]); kept != kept_.end()) {
            found[i] = kept->second;
        } else {
            missing.push_back(words[i]);
            missingAt.push_back(i);
        }
    }
    if (missing.empty()) {
        return found;
    }
    const std::vector<Neighbours> looked = index_.FindAll(missing, WorkerThreads());
    for (std::size_t k = 0; k < missing.size(); ++k) {
        found[missingAt[k]] = looked[k];
        if (kept_.size() < budget_) {
            kept_.emplace(std::move(missing[k]), looked[k]);
        }
    }
    return found;
}
