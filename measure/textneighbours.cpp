// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/textneighbours.h"

#include "dictionary/workers.h"

#include "text/textwords.h"

// The result is a percent of the words: 3 of 4 words with neighbours gives 75.
std::optional<double> NeighbourCounts::ShareWithNeighbours() const {
    if (words == 0) {
        return std::nullopt;
    }
    return 100.0 * withNeighbours / words;
}

std::optional<double> NeighbourCounts::MeanOld20() const {
    if (measured == 0) {
        return std::nullopt;
    }
    // The mean is taken over the words with an OLD20 only, not over all words.
    return old20Sum / measured;
}

void TextNeighbours::AddWord(const std::string& word) {
    if (seen_.insert(word).second) {
        words_.push_back(word);
    }
}

void TextNeighbours::AddText(std::string_view text) {
    ForEachTextWord(text, [&](const std::string& word) { AddWord(word); });
}

void TextNeighbours::Find(const NeighbourIndex& index, const NeighbourIndex::Progress& progress) {
    // Each call replaces any earlier answers. All and ByLength read found_, so before a Find they
    // give zero counts and an empty vector.
    found_ = index.FindAll(words_, WorkerThreads(), progress);
}

void TextNeighbours::Find(NeighbourCache& cache) {
    found_ = cache.Find(words_);
}

namespace {
void Count(NeighbourCounts& counts, const Neighbours& found) {
    ++counts.words;
    counts.withNeighbours += found.n > 0 ? 1 : 0;
    // A word with N > 0 counts toward withNeighbours regardless of OLD20. Its OLD20 joins the sum
    // only when it has a closest entry.
    if (found.closestCount > 0) {
        ++counts.measured;
        counts.old20Sum += found.Old20();
    }
}
} // namespace

NeighbourCounts TextNeighbours::All() const {
    NeighbourCounts all;
    for (const Neighbours& found : found_) {
        Count(all, found);
    }
    return all;
}

std::vector<NeighbourCounts> TextNeighbours::ByLength() const {
    std::vector<NeighbourCounts> byLength;
    for (std::size_t i = 0; i < found_.size(); ++i) {
        // This pairs found_[i] with words_[i], which relies on there being one answer per word in
        // the same order. Lengths are word sizes, so index 0 stays at zero.
        const std::size_t length = words_[i].size();
        if (byLength.size() <= length) {
            byLength.resize(length + 1);
        }
        Count(byLength[length], found_[i]);
    }
    return byLength;
}
