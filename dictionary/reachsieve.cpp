// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/reachsieve.h"

#include "dictionary/bagsieve.h"

#include <algorithm>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

// Folds a byte onto one of 64 bits by its low six bits, so bytes 64 apart share a bit; 'A' (65)
// lands on bit 1, as 'A' + 64 would.
std::uint64_t LetterBit(char letter) {
    return std::uint64_t{1} << (static_cast<unsigned char>(letter) & 63u);
}

} // namespace

LetterReach::LetterReach(std::string_view word) : word_(word) {}

// Does nothing when both length and limit are unchanged. With m the word's size, surplus = m −
// length; for m = 5, length = 4 and limit = 3 this gives deleted = 2, inserted = 1 and allowed_ =
// 2, and place j may then take any letter of the word from position j − 1 to j + 2, clipped to the
// word.
void LetterReach::Set(std::size_t length, int limit) {
    if (length == length_ && limit == limit_) {
        return;
    }
    length_ = length;
    limit_ = limit;
    const long long m = static_cast<long long>(word_.size());
    const long long surplus = m - static_cast<long long>(length);
    const long long deleted = (limit + surplus) / 2;
    const long long inserted = (limit - surplus) / 2;
    // Negative when surplus exceeds limit; both FarMask functions then flag every entry at once.
    allowed_ = limit - std::max<long long>(surplus, 0);
    reach_.assign(length, 0);
    // When Sifts() is false, reach_ is left all zero.
    if (!Sifts()) {
        return;
    }
    for (std::size_t j = 0; j < length; ++j) {
        const long long at = static_cast<long long>(j);
        const long long last = std::min(m - 1, at + deleted);
        for (long long i = std::max<long long>(0, at - inserted); i <= last; ++i) {
            reach_[j] |= LetterBit(word_[static_cast<std::size_t>(i)]);
        }
    }
}

// Entry e's letter at place j is chunk[j * BagChunk + e]. Bit e of the mask is set when more than
// allowed_ of the entry's places hold a letter outside that place's reach.
std::uint64_t LetterReach::FarMaskPlain(const char* chunk) const {
    if (allowed_ < 0) {
        return ~std::uint64_t{0};
    }
    std::uint64_t mask = 0;
    for (std::size_t e = 0; e < BagChunk; ++e) {
        long long out = 0;
        for (std::size_t j = 0; j < length_; ++j) {
            out += (reach_[j] & LetterBit(chunk[j * BagChunk + e])) == 0 ? 1 : 0;
        }
        mask |= static_cast<std::uint64_t>(out > allowed_ ? 1 : 0) << e;
    }
    return mask;
}

#if defined(__x86_64__) && defined(__GNUC__)
// For each letter place, VPSHUFBITQMB picks for each of the 64 entries' bytes the bit its
// low six bits name from the place's reach; the entries whose bit is clear count one more
// letter out of reach (in bytes, which stop at 255).
__attribute__((target("avx512f,avx512bw,avx512bitalg"))) std::uint64_t
LetterReach::FarMaskWide(const char* chunk) const {
    if (allowed_ < 0) {
        return ~std::uint64_t{0};
    }
    const __m512i one = _mm512_set1_epi8(1);
    __m512i out = _mm512_setzero_si512();
    for (std::size_t j = 0; j < length_; ++j) {
        const __m512i letters = _mm512_loadu_si512(chunk + j * BagChunk);
        const __m512i reach = _mm512_set1_epi64(static_cast<long long>(reach_[j]));
        const __mmask64 in = _mm512_bitshuffle_epi64_mask(reach, letters);
        out = _mm512_mask_adds_epu8(out, ~in, out, one);
    }
    // Clamped to 255 to match the saturated byte counts; the cast to char only carries the bit
    // pattern, since the compare is unsigned.
    const auto allowed = static_cast<char>(std::min<long long>(allowed_, 255));
    return _mm512_cmpgt_epu8_mask(out, _mm512_set1_epi8(allowed));
}

// The CPU is asked once, on the first call; the static's initialization is thread-safe in C++11.
bool LetterReach::Wide() {
    static const bool wide = __builtin_cpu_supports("avx512f") &&
                             __builtin_cpu_supports("avx512bw") &&
                             __builtin_cpu_supports("avx512bitalg");
    return wide;
}
#else
std::uint64_t LetterReach::FarMaskWide(const char* chunk) const {
    return FarMaskPlain(chunk);
}

bool LetterReach::Wide() {
    return false;
}
#endif
