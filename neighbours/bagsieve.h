// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bag bound of the neighbour search, sifted a chunk of entries at a time.
//
// An entry's bag (LetterBag: its letters counted up to two, in 64 bits) against the word's
// gives a lower bound on their Levenshtein distance: the letters of its bag that the word's
// lacks, plus the length the word has over the entries, or those of the word's bag that the
// entry's lacks, plus the length the entries have over the word. Both are a side less the
// letters in common, so the common count is all it takes. NearMask answers for up to
// BagChunk entries at once with a mask of those whose bound is within the limit.
//
// It is the search's sieve on a processor without the vector byte instructions of the reach
// sieve (reachsieve.h), which elsewhere takes its place.

#include "text/processor.h"

#include <cstddef>
#include <cstdint>

struct BagBound {
    std::uint64_t wordBag;
    int wordSide; // the word's letters plus the length the entries have over it
    int longer;   // the length the word has over the entries
};

constexpr std::size_t BagChunk = 64;

// The letters a bag counts (each letter once or twice).
int BagSize(std::uint64_t bag);

// The entries of bags[0 .. count) (count at most BagChunk) whose bound is at most limit, as
// the bits of a mask (bit i for bags[i]).
std::uint64_t NearMask(const BagBound& bound, const std::uint64_t* bags, std::size_t count,
                       int limit);

// The same with a twin of BagTwins: portable, or with the processor's bit count instruction.
// SieveTwin is the one NearMask takes.
inline constexpr Twin BagTwins[] = {Twin::Portable, Twin::Popcnt};
Twin SieveTwin();
std::uint64_t NearMask(const BagBound& bound, const std::uint64_t* bags, std::size_t count,
                       int limit, Twin twin);
