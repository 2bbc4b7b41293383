// SPDX-License-Identifier: GPL-3.0-or-later
#include "neighbours/reachsieve.h"

#include "neighbours/bagsieve.h"

#include <algorithm>
#if MURMELI_X86_TWINS
#include <immintrin.h>
#endif

namespace {

// Only the low six bits of a byte pick its bit, so two bytes that agree in those bits count as the
// same letter here (upper-case 'A', byte 65, gives bit 1).
std::uint64_t LetterBit(char letter) {
    return std::uint64_t{1} << (static_cast<unsigned char>(letter) & 63u);
}

} // namespace

LetterReach::LetterReach(std::string_view word) : word_(word) {}

// Rebuilt only when the length or limit changes, so that a run of chunks of one length under one
// limit reuses the same reach.
void LetterReach::Set(std::size_t length, int limit) {
    if (length == length_ && limit == limit_) {
        return;
    }
    length_ = length;
    limit_ = limit;
    // For a word of 5 letters, an entry of 4 and limit 3: surplus 1, up to 2 deletions and 1
    // insertion, so the letter at entry place 0 may match word places 0 to 2, and 3 - 1 = 2
    // letters may be out of reach.
    const long long m = static_cast<long long>(word_.size());
    const long long surplus = m - static_cast<long long>(length);
    const long long deleted = (limit + surplus) / 2;
    const long long inserted = (limit - surplus) / 2;
    // The length difference alone already spends max(surplus, 0) of the limit; a negative
    // remainder marks every entry as far in the FarMask paths.
    allowed_ = limit - std::max<long long>(surplus, 0);
    // Reset to length zeros first, so that the reach matches length_ even when no reach is built.
    reach_.assign(length, 0);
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

// Bit e is set when entry e of the chunk has more than allowed_ letters that no letter of the word
// near their place can match; byte j of entry e lies at j * BagChunk + e.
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

#if MURMELI_X86_TWINS
// For each letter place, VPSHUFBITQMB picks for each of the 64 entries' bytes the bit its
// low six bits name from the place's reach; the entries whose bit is clear count one more
// letter out of reach (in bytes, which stop at 255).
MURMELI_AVX512_BITALG std::uint64_t LetterReach::FarMaskWide(const char* chunk) const {
    if (allowed_ < 0) {
        return ~std::uint64_t{0};
    }
    const __m512i one = _mm512_set1_epi8(1);
    __m512i out = _mm512_setzero_si512();
    for (std::size_t j = 0; j < length_; ++j) {
        const __m512i letters = _mm512_loadu_si512(chunk + j * BagChunk);
        const __m512i reach = _mm512_set1_epi64(static_cast<long long>(reach_[j]));
        const __mmask64 in = _mm512_bitshuffle_epi64_mask(reach, letters);
        // Saturating add: a count stops at 255 and never wraps back below the allowance.
        out = _mm512_mask_adds_epu8(out, ~in, out, one);
    }
    // Clamped to 255, so the unsigned byte compare still holds when the allowance exceeds a byte.
    const auto allowed = static_cast<char>(std::min<long long>(allowed_, 255));
    return _mm512_cmpgt_epu8_mask(out, _mm512_set1_epi8(allowed));
}

bool LetterReach::Wide() {
    return ReachTwin() == Twin::Avx512Bitalg;
}
// The same, 32 entries at a step: the upper three of each letter's six bits
// pick a byte of the place's reach (VPSHUFB), the lower three a bit of it; the entries
// whose bit is clear count one more letter out of reach (in bytes, which stop at 255).
MURMELI_AVX2 std::uint64_t LetterReach::FarMaskHalfWide(const char* chunk) const {
    if (allowed_ < 0) {
        return ~std::uint64_t{0};
    }
    const __m256i seven = _mm256_set1_epi8(7);
    const __m256i one = _mm256_set1_epi8(1);
    // The bit for each value 0 to 7, repeated per 128-bit lane, since VPSHUFB looks up only within
    // its own lane.
    const __m256i bits =
        _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16,
                         32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    // AVX2 has no unsigned byte greater-than, so out > allowed is tested as max(out, allowed + 1)
    // == out.
    const __m256i beyond =
        _mm256_set1_epi8(static_cast<char>(std::min<long long>(allowed_, 254) + 1));
    std::uint64_t mask = 0;
    for (std::size_t half = 0; half < BagChunk; half += 32) {
        __m256i out = _mm256_setzero_si256();
        for (std::size_t j = 0; j < length_; ++j) {
            const __m256i letters =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk + j * BagChunk + half));
            const __m256i reach = _mm256_set1_epi64x(static_cast<long long>(reach_[j]));
            // The 16-bit shift pulls bits of the neighbouring byte in; the mask with seven keeps
            // only this byte's bits 3 to 5, which also keeps the index below 8.
            const __m256i byte =
                _mm256_shuffle_epi8(reach, _mm256_and_si256(_mm256_srli_epi16(letters, 3), seven));
            const __m256i bit = _mm256_shuffle_epi8(bits, _mm256_and_si256(letters, seven));
            const __m256i missing =
                _mm256_cmpeq_epi8(_mm256_and_si256(byte, bit), _mm256_setzero_si256());
            out = _mm256_adds_epu8(out, _mm256_and_si256(missing, one));
        }
        const __m256i far = _mm256_cmpeq_epi8(_mm256_max_epu8(out, beyond), out);
        // The 32 far flags of this half go to bits half to half + 31 of the mask.
        mask |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(far)))
                << half;
    }
    return mask;
}

bool LetterReach::HalfWide() {
    return ReachTwin() == Twin::Avx2;
}
#else
// Without the x86 paths both vector variants fall back to the plain loop, and Wide and HalfWide
// report false.
std::uint64_t LetterReach::FarMaskWide(const char* chunk) const {
    return FarMaskPlain(chunk);
}

std::uint64_t LetterReach::FarMaskHalfWide(const char* chunk) const {
    return FarMaskPlain(chunk);
}

bool LetterReach::Wide() {
    return false;
}

bool LetterReach::HalfWide() {
    return false;
}
#endif

Twin ReachTwin() {
    // Worked out once, on the first call; every later call returns the same choice.
    static const Twin chosen = Widest(Twin::Avx2, Twin::Avx512Bitalg);
    return chosen;
}

// Any twin other than the two vector ones takes the plain loop.
std::uint64_t LetterReach::FarMask(const char* chunk, Twin twin) const {
    switch (twin) {
    case Twin::Avx512Bitalg:
        return FarMaskWide(chunk);
    case Twin::Avx2:
        return FarMaskHalfWide(chunk);
    default:
        return FarMaskPlain(chunk);
    }
}

bool LetterReach::Fast() {
    return Wide() || HalfWide();
}

std::uint64_t LetterReach::FarMask(const char* chunk) const {
    if (Wide()) {
        return FarMaskWide(chunk);
    }
    return HalfWide() ? FarMaskHalfWide(chunk) : FarMaskPlain(chunk);
}
