// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The word list reader's byte work in small steps, in two twins with one interface: SSE2
// (every x86-64 machine) and portable (every other machine, and the runs with the portable
// twins forced). `LineScan` is the one the program uses, chosen once at run time: a reader
// takes a copy of it before its loop (`const LineScan scan = LineScan::Chosen();`).
//
//   Marks          where the LFs, CRs and Ctrl-Zs of a 64-byte block stand, a bit a byte;
//   UpCaseBlock    upper-cases the Cyrillic letters а..я of a 64-byte block in place;
//   CountLineEnds  the LFs of a stretch of bytes;
//   LengthMatches  of eight lines (from their starts), which are n + 1 or n + 2 bytes long
//                  (an entry of n bytes with an LF, or with a CR LF), a bit a line;
//   Masked16       the first n (at most 16) of 16 readable bytes, the rest zero, as two
//                  64-bit halves.
//
// Both twins give the same answers for every input; the typed test runs both.

#include "text/processor.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct BlockMarks {
    std::uint64_t lfs = 0;
    std::uint64_t crs = 0;
    std::uint64_t ctrlZs = 0;
};

struct PortableLineScan {
    static BlockMarks Marks(const char* block) {
        BlockMarks marks;
        for (int i = 0; i < 64; ++i) {
            const std::uint64_t bit = std::uint64_t{1} << i;
            marks.lfs |= block[i] == '\n' ? bit : 0;
            marks.crs |= block[i] == '\r' ? bit : 0;
            marks.ctrlZs |= block[i] == '\x1A' ? bit : 0;
        }
        return marks;
    }

    static void UpCaseBlock(char* block) {
        for (int i = 0; i < 64; ++i) {
            const auto c = static_cast<unsigned char>(block[i]);
            // а..я (their three high bits set) lose 32.
            block[i] = static_cast<char>((c & 0xE0) == 0xE0 ? c - 0x20 : c);
        }
    }

    static std::size_t CountLineEnds(const char* begin, const char* end) {
        return static_cast<std::size_t>(std::count(begin, end, '\n'));
    }

    static unsigned LengthMatches(const std::uint32_t* starts, std::uint32_t n) {
        unsigned matches = 0;
        for (int k = 0; k < 8; ++k) {
            const std::uint32_t length = starts[k + 1] - starts[k];
            matches |= length == n + 1 || length == n + 2 ? 1u << k : 0u;
        }
        return matches;
    }

    static void Masked16(const char* p, std::size_t n, std::uint64_t& low, std::uint64_t& high) {
        unsigned char bytes[16] = {};
        std::memcpy(bytes, p, n);
        std::memcpy(&low, bytes, 8);
        std::memcpy(&high, bytes + 8, 8);
    }
};

#if defined(__SSE2__)
struct Sse2LineScan {
    static BlockMarks Marks(const char* block) {
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i ctrlZ = _mm_set1_epi8('\x1A');
        BlockMarks marks;
        for (int j = 0; j < 4; ++j) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block) + j);
            const auto mask = [&](__m128i byte) {
                return std::uint64_t{static_cast<std::uint16_t>(
                           _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, byte)))}
                       << (16 * j);
            };
            marks.lfs |= mask(lf);
            marks.crs |= mask(cr);
            marks.ctrlZs |= mask(ctrlZ);
        }
        return marks;
    }

    static void UpCaseBlock(char* block) {
        const __m128i high3 = _mm_set1_epi8(static_cast<char>(0xE0));
        const __m128i caseBit = _mm_set1_epi8(0x20);
        for (int j = 0; j < 4; ++j) {
            auto* at = reinterpret_cast<__m128i*>(block) + j;
            const __m128i bytes = _mm_loadu_si128(at);
            const __m128i lower = _mm_cmpeq_epi8(_mm_and_si128(bytes, high3), high3);
            _mm_storeu_si128(at, _mm_sub_epi8(bytes, _mm_and_si128(lower, caseBit)));
        }
    }

    static std::size_t CountLineEnds(const char* begin, const char* end) {
        std::size_t count = 0;
        // Sixteen bytes at a time: each LF adds 1 to its lane (cmpeq gives -1, subtracted);
        // the lanes are summed before any of them can pass 255.
        const __m128i lf = _mm_set1_epi8('\n');
        while (end - begin >= 16) {
            const std::size_t blocks =
                std::min<std::size_t>(static_cast<std::size_t>(end - begin) / 16, 255);
            __m128i lanes = _mm_setzero_si128();
            for (std::size_t b = 0; b < blocks; ++b, begin += 16) {
                const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin));
                lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(chunk, lf));
            }
            const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
            count += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
                     static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
        }
        return count + PortableLineScan::CountLineEnds(begin, end);
    }

    static unsigned LengthMatches(const std::uint32_t* starts, std::uint32_t n) {
        const __m128i withLf = _mm_set1_epi32(static_cast<int>(n + 1));
        const __m128i withCrLf = _mm_set1_epi32(static_cast<int>(n + 2));
        const auto matches = [&](int at) {
            const auto load = [&](int k) {
                return _mm_loadu_si128(reinterpret_cast<const __m128i*>(starts + k));
            };
            const __m128i lengths = _mm_sub_epi32(load(at + 1), load(at));
            return _mm_movemask_ps(_mm_castsi128_ps(_mm_or_si128(
                _mm_cmpeq_epi32(lengths, withLf), _mm_cmpeq_epi32(lengths, withCrLf))));
        };
        return static_cast<unsigned>(matches(0) | (matches(4) << 4));
    }

    static void Masked16(const char* p, std::size_t n, std::uint64_t& low, std::uint64_t& high) {
        // Sixteen bytes of 0xFF, then sixteen of 0: from 16 - n on, n bytes of 0xFF.
        alignas(16) static constexpr unsigned char Ones[32] = {
            255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
        const __m128i bytes =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(Ones + 16 - n)));
        low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(bytes));
        high = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(bytes, bytes)));
    }
};
#endif

inline constexpr Twin LineScanTwins[] = {Twin::Portable, Twin::Sse2};

class LineScan {
public:
    explicit LineScan(Twin twin) : sse2_(twin == Twin::Sse2) {}
    // The widest twin the processor runs, asked once.
    static LineScan Chosen() {
        static const LineScan chosen(Widest(Twin::Sse2));
        return chosen;
    }

#if defined(__SSE2__)
#define MURMELI_SCAN(call) (sse2_ ? Sse2LineScan::call : PortableLineScan::call)
#else
#define MURMELI_SCAN(call) PortableLineScan::call
#endif
    BlockMarks Marks(const char* block) const {
        return MURMELI_SCAN(Marks(block));
    }
    void UpCaseBlock(char* block) const {
        MURMELI_SCAN(UpCaseBlock(block));
    }
    std::size_t CountLineEnds(const char* begin, const char* end) const {
        return MURMELI_SCAN(CountLineEnds(begin, end));
    }
    unsigned LengthMatches(const std::uint32_t* starts, std::uint32_t n) const {
        return MURMELI_SCAN(LengthMatches(starts, n));
    }
    void Masked16(const char* p, std::size_t n, std::uint64_t& low, std::uint64_t& high) const {
        MURMELI_SCAN(Masked16(p, n, low, high));
    }
#undef MURMELI_SCAN

private:
    [[maybe_unused]] bool sse2_; // unread where there is no SSE2 twin
};
