// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hash index of an entry table's entries: built once from the table, then asked for
// the first slot that holds a word.
//
// Build hashes every entry (with a seed drawn for each index, so that no list can be
// written to make its entries collide) and files each entry's slot in a cell of the hash
// table, skipping repeats; Find hashes the word, probes the cells from the word's home
// cell on and compares the entries of the cells whose hash bits match with the word.
//
// The table of cells is open addressing with linear probing, in two halves (the hash's top
// bit picks one), each sized for the entries whose hash falls in it. A cell holds slot + 1
// in its low entryBits bits (0: a free cell) and low bits of the hash above them, so that
// most unequal entries are passed over without reading their bytes.

#include "dictionary/pagebuffer.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>

class EntryTable;

class EntryIndex {
public:
    // An index not built yet, with a fresh seed.
    EntryIndex();

    // Whether Build has ended, so that Find can be asked. Safe to ask from any thread.
    bool Built() const { return built_.load(std::memory_order_acquire); }

    // Builds the index of the entries of table, once: a call while the first one runs, from
    // another thread, waits for it to end; a later one returns at once. text: the bytes
    // the entries stand in, every one readable. twoThreads: whether to hash and fill the
    // halves on two threads.
    void Build(const EntryTable& table, std::string_view text, bool twoThreads);

    // The first slot of table whose entry equals word byte for byte, or -1. Only once
    // Built(), for the table it was built of; safe to call from several threads at once.
    int Find(const EntryTable& table, std::string_view word) const;

    // The parts of a built index, as a cache file keeps them: its seed, the cells of each
    // half (the first half's, then the second's), the bits of a cell that hold a slot, and
    // the most cells a look-up reads (SIZE_MAX: no bound but the table's).
    struct Parts {
        std::uint64_t seed = 0;
        const std::uint32_t* cells = nullptr;
        std::size_t halfSize[2] = {};
        int entryBits = 0;
        std::uint32_t entryMask = 0;
        std::size_t probeLimit = SIZE_MAX;
    };
    // The parts of this index; only once Built().
    Parts View() const;
    // Takes the parts of an index built before as this one, built from then on: its cells
    // are read where they stand (kept alive by the table's owner). Only on an index that is
    // not built yet.
    void Adopt(const Parts& parts);

private:
    std::uint64_t seed_ = 0;
    std::once_flag once_;
    std::atomic<bool> built_{false};
    PageBuffer<std::uint32_t> cells_;          // the first half's cells, then the second half's
    const std::uint32_t* cellsView_ = nullptr; // cells_, or the cells of a mapped cache file
    std::size_t halfSize_[2] = {};             // cells in each half
    int entryBits_ = 0;
    std::uint32_t entryMask_ = 0;
    // The most cells a look-up reads: a mapped cache file's longest run of taken cells and
    // the free one after it, so that cells written over while a run reads them cannot
    // make a look-up sweep the table.
    std::size_t probeLimit_ = SIZE_MAX;
};
