// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The checks a load of the index cache makes over the whole of a file's line starts and
// hash cells before it trusts them: megabytes at every load, written as plain loops that the
// compiler turns into vector code in each twin (portable, AVX2, AVX-512). The twins give the
// same answers; CheckTwin is the widest one the processor runs.

#include "text/processor.h"

#include <cstddef>
#include <cstdint>

namespace CacheChecks {

inline constexpr Twin CheckTwins[] = {Twin::Portable, Twin::Avx2, Twin::Avx512};
Twin CheckTwin();

// Whether starts (count + 1 of them) rise by one at least from 0 and end inside the text
// (the last one at most one past its end).
bool StartsHold(const std::uint32_t* starts, std::size_t count, std::size_t textSize);
bool StartsHold(const std::uint32_t* starts, std::size_t count, std::size_t textSize, Twin twin);
bool StartsHold(const std::uint64_t* starts, std::size_t count, std::size_t textSize);

// Whether every one of the size cells names a held slot (from 1 to count; a cell naming
// none is free and wholly 0), and one of them is free.
bool CellsHold(const std::uint32_t* cells, std::size_t size, std::uint32_t entryMask,
               std::size_t count);
bool CellsHold(const std::uint32_t* cells, std::size_t size, std::uint32_t entryMask,
               std::size_t count, Twin twin);

} // namespace CacheChecks
