// SPDX-License-Identifier: GPL-3.0-or-later
#include "neighbours/bagsieve.h"

#include "text/bitcount.h"

#include <algorithm>

// Each letter sets one bit, and a second occurrence sets a bit 32 higher, so the bit count is the
// letters counted up to twice: "aab" counts 3.
int BagSize(std::uint64_t bag) {
    return BitCount(bag);
}

namespace {

// The bound of each entry against the limit, with the processor's bit count instruction in
// the twin compiled with it, and by hand in the other.
template <bool Instruction> [[gnu::always_inline]] inline int Bits(std::uint64_t x) {
    if constexpr (Instruction) {
        return __builtin_popcountll(x);
    } else {
        return BitCount(x);
    }
}

template <bool Instruction>
[[gnu::always_inline]] inline std::uint64_t SiftBody(const BagBound& b, const std::uint64_t* bags,
                                                     std::size_t count, int limit) {
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int common = Bits<Instruction>(bags[i] & b.wordBag);
        // The bound is the larger of two sides, less the common letters: the entry's side (its bag
        // plus the word's surplus length) and the word's side. For word "abc" against entry
        // "abcd", wordSide is 3 + 1 = 4, longer is 0 and common is 3, so max(4 + 0, 4) - 3 = 1.
        const int lower = std::max(Bits<Instruction>(bags[i]) + b.longer, b.wordSide) - common;
        // count is at most BagChunk (64), so i always stays a valid shift.
        mask |= static_cast<std::uint64_t>(lower <= limit ? 1 : 0) << i;
    }
    return mask;
}

std::uint64_t SiftPortable(const BagBound& b, const std::uint64_t* bags, std::size_t count,
                           int limit) {
    return SiftBody<false>(b, bags, count, limit);
}

#if MURMELI_X86_TWINS
MURMELI_POPCNT std::uint64_t SiftPopcnt(const BagBound& b, const std::uint64_t* bags,
                                        std::size_t count, int limit) {
    return SiftBody<true>(b, bags, count, limit);
}
#endif

} // namespace

Twin SieveTwin() {
    // The twin is chosen once, on the first call, and returned unchanged after that.
    static const Twin chosen = Widest(Twin::Popcnt);
    return chosen;
}

std::uint64_t NearMask(const BagBound& b, const std::uint64_t* bags, std::size_t count, int limit,
                       Twin twin) {
#if MURMELI_X86_TWINS
    if (twin == Twin::Popcnt) {
        return SiftPopcnt(b, bags, count, limit);
    }
#endif
    (void)twin;
    return SiftPortable(b, bags, count, limit);
}

std::uint64_t NearMask(const BagBound& b, const std::uint64_t* bags, std::size_t count, int limit) {
    return NearMask(b, bags, count, limit, SieveTwin());
}
