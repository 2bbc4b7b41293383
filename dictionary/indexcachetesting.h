// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For the tests of the index cache alone: the way into IndexCache that the program does
// not take.

#include "dictionary/indexcache.h"

#include <string>

struct IndexCacheTesting {
    // Writes the checksums of a cache file's bytes anew, so that a change made to them
    // meets the checks of the content rather than the checksums.
    static void Reseal(std::string& bytes) { IndexCache::Reseal(bytes); }
    // Where each section of a whole cache file lies (offset, length): the table's numbers,
    // the text, the line starts, the index's numbers, the cells; of a neighbour file, the
    // entries of each length from 0 on.
    static std::vector<std::pair<std::size_t, std::size_t>> SectionSpans(std::string_view bytes) {
        return IndexCache::SectionSpans(bytes);
    }
};
