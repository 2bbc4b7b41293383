// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/bagsieve.h"

#include <algorithm>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

// The number of bits set, without the processor's own instruction (which the baseline
// x86-64 lacks).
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

namespace {

// With the processor's own bit count where it has one (chosen when the program is loaded).
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("popcnt", "default")))
#endif
std::uint64_t
SiftPlain(const BagBound& b, const std::uint64_t* bags, std::size_t count, int limit) {
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int common = __builtin_popcountll(bags[i] & b.wordBag);
        const int lower = std::max(__builtin_popcountll(bags[i]) + b.longer, b.wordSide) - common;
        mask |= static_cast<std::uint64_t>(lower <= limit ? 1 : 0) << i;
    }
    return mask;
}

} // namespace

std::uint64_t NearMaskPlain(const BagBound& b, const std::uint64_t* bags, std::size_t count,
                            int limit) {
    return SiftPlain(b, bags, count, limit);
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same for a whole chunk, eight bags at a time, on a processor that counts the bits of
// each 64-bit lane of a 512-bit vector.
__attribute__((target("avx512f,avx512vpopcntdq"))) std::uint64_t
NearMaskWide(const BagBound& b, const std::uint64_t* bags, int limit) {
    // The bound is at most limit when both sides less the common letters are: the entry's
    // letters the word lacks at most limit - longer, the common ones at least
    // wordSide - limit.
    const __m512i wordBag = _mm512_set1_epi64(static_cast<long long>(b.wordBag));
    const __m512i notWordBag = _mm512_set1_epi64(static_cast<long long>(~b.wordBag));
    const __m512i entrySide = _mm512_set1_epi64(static_cast<long long>(limit) - b.longer);
    const __m512i wordSide = _mm512_set1_epi64(static_cast<long long>(b.wordSide) - limit);
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < BagChunk; i += 8) {
        const __m512i bag = _mm512_loadu_si512(bags + i);
        const __m512i lacking = _mm512_popcnt_epi64(bag & notWordBag);
        const __m512i common = _mm512_popcnt_epi64(bag & wordBag);
        const __mmask8 near =
            _mm512_cmple_epi64_mask(lacking, entrySide) & _mm512_cmpge_epi64_mask(common, wordSide);
        mask |= static_cast<std::uint64_t>(near) << i;
    }
    return mask;
}

bool WideNearMask() {
    static const bool wide =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq");
    return wide;
}
#else
bool WideNearMask() {
    return false;
}

std::uint64_t NearMaskWide(const BagBound& b, const std::uint64_t* bags, int limit) {
    return NearMaskPlain(b, bags, BagChunk, limit);
}
#endif

std::uint64_t NearMask(const BagBound& b, const std::uint64_t* bags, std::size_t count, int limit) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (count == BagChunk && WideNearMask()) {
        return NearMaskWide(b, bags, limit);
    }
#endif
    return NearMaskPlain(b, bags, count, limit);
}
