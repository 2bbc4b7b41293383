// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The neighbours of the words a run has already looked up, kept for the rest of the run.
//
// A run of many texts (experiment --neighbours) meets the same words again and again: Find
// answers a word met before from what it kept, and hands the others to the index, all of
// them at once on every core, keeping their answers while the budget lasts. The budget is a
// number of words: past it, the words kept stay and every new word is looked up each time
// it comes, so memory stays bounded and the answers stay the same. The threads of the
// look-ups are started once, at the first call, and serve every later one.

#include "dictionary/workerpool.h"
#include "neighbours/neighbourindex.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

class NeighbourCache {
public:
    // About 100 bytes a word of up to 15 letters, twice that for one of 100: some 25 MB for
    // a run of short words, at most 60 MB. A run of 1,000 default texts meets about 54,000.
    static constexpr std::size_t DefaultBudget = 250'000;

    // index must outlive the cache.
    explicit NeighbourCache(const NeighbourIndex& index, std::size_t budget = DefaultBudget);

    // The neighbours of each of words, in the same order; words holds no repeats.
    std::vector<Neighbours> Find(const std::vector<std::string>& words);

    // How many words are kept.
    std::size_t Size() const { return kept_.size(); }

private:
    const NeighbourIndex& index_;
    std::size_t budget_;
    std::unordered_map<std::string, Neighbours> kept_;
    // The threads of the look-ups, started at the first and kept for the run, and the
    // words of each call not kept yet.
    WorkerPool pool_;
    std::vector<std::string> missing_;
    std::vector<std::size_t> missingAt_;
};
