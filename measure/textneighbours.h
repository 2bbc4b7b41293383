// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The orthographic neighbours of the distinct words of a text, and their summary.
//
// Words come in as the word-list statistic splits and upper-cases them (ForEachTextWord);
// each distinct word is kept once, in the order of its first occurrence. Find looks them
// all up in the neighbour index on every core (or through a cache kept for a run of many
// texts). The summary of a group of words (all, or
// those of one length): how many, how many have at least one entry at distance 1, and
// their mean OLD20.

#include "measure/neighbourcache.h"
#include "neighbours/neighbourindex.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

struct NeighbourCounts {
    int words = 0;
    int withNeighbours = 0; // words with N > 0
    int measured = 0;       // words with an OLD20 (all of them unless the list is empty)
    double old20Sum = 0;

    // The share of words with N > 0 in percent; nothing when there are no words.
    std::optional<double> ShareWithNeighbours() const;
    // The mean OLD20; nothing when no word has one.
    std::optional<double> MeanOld20() const;
};

class TextNeighbours {
public:
    void AddWord(const std::string& word);
    // Every word of a text.
    void AddText(std::string_view text);
    // Looks every distinct word up; until then Found() is empty. progress is told the
    // words done so far, as NeighbourIndex::FindAll tells it.
    void Find(const NeighbourIndex& index, const NeighbourIndex::Progress& progress = {});
    // The same through cache, which answers the words it has kept.
    void Find(NeighbourCache& cache);

    const std::vector<std::string>& Words() const { return words_; }
    // One answer per word of Words(), in the same order.
    const std::vector<Neighbours>& Found() const { return found_; }

    NeighbourCounts All() const;
    // Indexed by word length; lengths without words have zero counts. Empty when there are
    // no words.
    std::vector<NeighbourCounts> ByLength() const;

private:
    std::vector<std::string> words_;
    std::unordered_set<std::string> seen_;
    std::vector<Neighbours> found_;
};
