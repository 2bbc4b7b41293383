// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reach bound of the neighbour search, sifted a chunk of entries at a time.
//
// A path through the table of distances that costs at most the limit deletes at most
// (limit + m - n) / 2 letters of the word (m letters) and inserts at most
// (limit - m + n) / 2 letters of the entry (n letters), so letter j of the entry can only
// be matched with letters j - inserted .. j + deleted of the word: its reach. Each letter
// of the entry with no equal letter in its reach is substituted or inserted, so their
// count, plus the letters the word has over the entry (each deleted), bounds the distance
// from below; for an entry longer than the word the count alone does. Where the bag bound
// (bagsieve.h) only asks whether the word holds a letter at all, this one asks whether it
// holds it near the same place, which rules out most entries that the bag leaves in for a
// long word. Letters are told apart by their low six bits.
//
// FarMask answers for BagChunk entries of one length at once, stored as the index stores
// them: a chunk at a time, byte j of the chunk's entries side by side. Three twins do the
// work: FarMaskPlain, a loop that runs anywhere; FarMaskWide, all 64 entries at a step on a
// processor that picks the bits of a 64-bit lane by bytes (AVX-512 BITALG); and
// FarMaskHalfWide, 32 entries at a step with byte shuffles (AVX2). All give the same
// masks, which a test checks for those this machine runs. The search sifts with a vector
// twin only: the plain one costs about what it saves.

#include "text/processor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class LetterReach {
public:
    explicit LetterReach(std::string_view word);

    // The reach of each letter of entries of length bytes under limit (set again only when
    // either changes).
    void Set(std::size_t length, int limit);
    // Whether the bound can rule out any entry: false when the limit leaves so much room
    // that even an entry of no letter in reach stays within it.
    bool Sifts() const { return allowed_ < static_cast<long long>(length_) && allowed_ < 255; }

    // The entries of a chunk (BagChunk entries, byte j of entry e at chunk[j * BagChunk + e])
    // whose bound passes the limit, as the bits of a mask (bit e for entry e), by the
    // fastest twin this processor runs.
    std::uint64_t FarMask(const char* chunk) const;
    // Whether this processor runs a twin that pays for itself (Wide or HalfWide).
    static bool Fast();

    // The twins, which answer the same; FarMaskWide only where the processor has AVX-512
    // BITALG, FarMaskHalfWide only where it has AVX2. Wide() and HalfWide() say which one
    // FarMask takes.
    std::uint64_t FarMaskPlain(const char* chunk) const;
    std::uint64_t FarMaskWide(const char* chunk) const;
    std::uint64_t FarMaskHalfWide(const char* chunk) const;
    static bool Wide();
    static bool HalfWide();
    // The twin of ReachTwins named (one the processor runs).
    std::uint64_t FarMask(const char* chunk, Twin twin) const;

private:
    std::string word_;
    // For each letter of an entry, bit (byte & 63) for each letter of the word in its reach.
    std::vector<std::uint64_t> reach_;
    std::size_t length_ = 0;
    int limit_ = -1;
    // How many letters of an entry may lie out of reach before the bound passes the limit.
    long long allowed_ = 0;
};

// The reach sieve's twins, and the widest one the processor runs (the one FarMask takes).
inline constexpr Twin ReachTwins[] = {Twin::Portable, Twin::Avx2, Twin::Avx512Bitalg};
Twin ReachTwin();
