// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The neighbours of a word found the slow, obvious way, to hold the index against: every
// distinct non-empty entry of the list, each with the whole table of Levenshtein distances.

#include "dictionary/entrytable.h"
#include "neighbours/neighbourindex.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// Levenshtein distance by the textbook table, one row at a time.
inline int PlainDistance(std::string_view a, std::string_view b) {
    std::vector<int> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = static_cast<int>(j);
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] =
                std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

class ReferenceNeighbours {
public:
    explicit ReferenceNeighbours(const EntryTable& list) : list_(list) {
        std::unordered_set<std::string_view> seen;
        for (int slot = 0; slot < list.Count(); ++slot) {
            if (!list[slot].empty() && seen.insert(list[slot]).second) {
                firsts_.push_back(slot);
            }
        }
    }

    Neighbours Find(std::string_view word) const {
        Neighbours result;
        std::vector<int> distances;
        for (const int slot : firsts_) {
            const int d = PlainDistance(word, list_[slot]);
            distances.push_back(d);
            if (result.nearest < 0 || d < result.distance) { // slots ascend: first wins ties
                result.nearest = slot;
                result.distance = d;
            }
            result.n += d == 1 ? 1 : 0;
        }
        std::sort(distances.begin(), distances.end());
        for (std::size_t i = 0; i < distances.size() && i < NeighbourIndex::Closest; ++i) {
            result.closestSum += distances[i];
            ++result.closestCount;
        }
        return result;
    }

private:
    const EntryTable& list_;
    std::vector<int> firsts_;
};
