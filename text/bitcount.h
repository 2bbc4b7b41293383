// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The number of bits set, by hand. Code compiled for every x86-64 processor has no bit count
// instruction to use: there the compiler's own (std::popcount, __builtin_popcountll) is a
// call into its support library, which costs more than these few steps. Twins compiled with
// POPCNT use the instruction instead.

#include <cstdint>

constexpr int BitCount(std::uint64_t x) {
    x = x - ((x >> 1) & 0x5555'5555'5555'5555u);
    x = (x & 0x3333'3333'3333'3333u) + ((x >> 2) & 0x3333'3333'3333'3333u);
    x = (x + (x >> 4)) & 0x0F0F'0F0F'0F0F'0F0Fu;
    return static_cast<int>((x * 0x0101'0101'0101'0101u) >> 56);
}
