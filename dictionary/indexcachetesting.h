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
    // Stamps key's cache file as it is now as checked whole, so that a load checks its
    // header alone.
    static void StampAsChecked(const IndexCache& cache, const CacheKey& key) {
        cache.StampAsChecked(key);
    }
    // The table that bytes hold for key when their content is taken unchecked, as a stamped
    // file's is: whatever the bytes, its entries and look-ups stay within them.
    static std::optional<CachedList>
    Unchecked(std::string_view bytes, std::shared_ptr<const void> owner, const CacheKey& key) {
        return IndexCache::Over(bytes, std::move(owner), key, false);
    }
    // Where each section of a whole cache file lies (offset, length): the table's numbers,
    // the text, the line starts, the index's numbers, the cells; of a neighbour file, the
    // entries of each length from 0 on.
    static std::vector<std::pair<std::size_t, std::size_t>> SectionSpans(std::string_view bytes) {
        return IndexCache::SectionSpans(bytes);
    }
};
