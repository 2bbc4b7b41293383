// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/cachechecks.h"

#include <climits>

namespace CacheChecks {

namespace {

// Positions below 2^31 compare as signed numbers, which every vector unit compares.
[[gnu::always_inline]] inline bool StartsBody(const std::uint32_t* starts, std::size_t count,
                                              std::size_t textSize) {
    // Reads starts[count], so count + 1 values are needed. The size limit keeps every accepted
    // position below 2^31, which is what makes the signed comparison below valid.
    if (starts[0] != 0 || starts[count] > textSize + 1 || textSize + 1 > INT32_MAX) {
        return false;
    }
    const auto* signedStarts = reinterpret_cast<const std::int32_t*>(starts);
    // Falls are ORed together with no early exit so that the loop stays branch-free and
    // vectorises. For example, starts 0, 3, 3 sets falls because 3 <= 3.
    int falls = 0;
    for (std::size_t i = 0; i < count; ++i) {
        falls |= signedStarts[i + 1] <= signedStarts[i] ? 1 : 0;
    }
    return falls == 0;
}

[[gnu::always_inline]] inline bool CellsBody(const std::uint32_t* cells, std::size_t size,
                                             std::uint32_t entryMask, std::size_t count) {
    // count and the mask are taken as signed so that the whole loop compares signed 32-bit lanes.
    const auto most = static_cast<std::int32_t>(count);
    const auto mask = static_cast<std::int32_t>(entryMask);
    int beyond = 0;
    int free = 0;
    const auto* signedCells = reinterpret_cast<const std::int32_t*>(cells);
    for (std::size_t i = 0; i < size; ++i) {
        const std::int32_t slot = signedCells[i] & mask;
        // The masked slot must not exceed count, and it must be zero exactly when the whole cell
        // is zero. With mask 0xFF, a cell 0x100 has slot 0 but is not wholly 0, so it fails.
        beyond |= (slot > most || (slot == 0) != (signedCells[i] == 0)) ? 1 : 0;
        free |= signedCells[i] == 0 ? 1 : 0;
    }
    // A table with no wholly zero cell fails even when every slot is in range.
    return beyond == 0 && free != 0;
}

#if MURMELI_X86_TWINS
MURMELI_AVX2 bool StartsAvx2(const std::uint32_t* starts, std::size_t count, std::size_t textSize) {
    return StartsBody(starts, count, textSize);
}

MURMELI_AVX512 bool StartsAvx512(const std::uint32_t* starts, std::size_t count,
                                 std::size_t textSize) {
    return StartsBody(starts, count, textSize);
}

MURMELI_AVX2 bool CellsAvx2(const std::uint32_t* cells, std::size_t size, std::uint32_t entryMask,
                            std::size_t count) {
    return CellsBody(cells, size, entryMask, count);
}

MURMELI_AVX512 bool CellsAvx512(const std::uint32_t* cells, std::size_t size,
                                std::uint32_t entryMask, std::size_t count) {
    return CellsBody(cells, size, entryMask, count);
}
#endif

} // namespace

Twin CheckTwin() {
    // Decided on the first call and kept in a function-local static, so later calls skip the
    // processor test.
    static const Twin chosen = Widest(Twin::Avx2, Twin::Avx512);
    return chosen;
}

bool StartsHold(const std::uint32_t* starts, std::size_t count, std::size_t textSize, Twin twin) {
    switch (twin) {
#if MURMELI_X86_TWINS
    case Twin::Avx2:
        return StartsAvx2(starts, count, textSize);
    case Twin::Avx512:
        return StartsAvx512(starts, count, textSize);
#endif
    default:
        // Covers Twin::Portable, and every twin when the x86 twins are not compiled in.
        return StartsBody(starts, count, textSize);
    }
}

bool StartsHold(const std::uint32_t* starts, std::size_t count, std::size_t textSize) {
    return StartsHold(starts, count, textSize, CheckTwin());
}

// The 64-bit form has no signed-range limit and no twins, and it stops at the first fall.
bool StartsHold(const std::uint64_t* starts, std::size_t count, std::size_t textSize) {
    if (starts[0] != 0 || starts[count] > textSize + 1) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (starts[i + 1] <= starts[i]) {
            return false;
        }
    }
    return true;
}

bool CellsHold(const std::uint32_t* cells, std::size_t size, std::uint32_t entryMask,
               std::size_t count, Twin twin) {
    switch (twin) {
#if MURMELI_X86_TWINS
    case Twin::Avx2:
        return CellsAvx2(cells, size, entryMask, count);
    case Twin::Avx512:
        return CellsAvx512(cells, size, entryMask, count);
#endif
    default:
        return CellsBody(cells, size, entryMask, count);
    }
}

bool CellsHold(const std::uint32_t* cells, std::size_t size, std::uint32_t entryMask,
               std::size_t count) {
    return CellsHold(cells, size, entryMask, count, CheckTwin());
}

} // namespace CacheChecks
