// SPDX-License-Identifier: GPL-3.0-or-later
#include "neighbours/bagsieve.h"

#include <algorithm>

namespace {

// The number of bits set, by hand. BagSize runs once a search, outside the clones below:
// there, for a processor without its own bit count, the compiler's __builtin_popcountll
// would be a call into its support library.
int Bits(std::uint32_t x) {
    x = x - ((x >> 1) & 0x5555'5555u);
    x = (x & 0x3333'3333u) + ((x >> 2) & 0x3333'3333u);
    x = (x + (x >> 4)) & 0x0F0F'0F0Fu;
    x += x >> 8;
    x += x >> 16;
    return static_cast<int>(x & 0x3Fu);
}

} // namespace

int BagSize(std::uint64_t bag) {
    return Bits(static_cast<std::uint32_t>(bag)) + Bits(static_cast<std::uint32_t>(bag >> 32));
}

// With the processor's own bit count where it has one (chosen when the program is loaded).
// Kept internal: clang does not link an external function that has clones.
namespace {

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("popcnt", "default")))
#endif
std::uint64_t
Sift(const BagBound& b, const std::uint64_t* bags, std::size_t count, int limit) {
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int common = __builtin_popcountll(bags[i] & b.wordBag);
        const int lower = std::max(__builtin_popcountll(bags[i]) + b.longer, b.wordSide) - common;
        mask |= static_cast<std::uint64_t>(lower <= limit ? 1 : 0) << i;
    }
    return mask;
}

} // namespace

std::uint64_t NearMask(const BagBound& b, const std::uint64_t* bags, std::size_t count, int limit) {
    return Sift(b, bags, count, limit);
}
