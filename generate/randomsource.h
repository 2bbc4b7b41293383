// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one source of random numbers.
//
// Random(n) is one draw: a whole number from 0 to n - 1, each equally likely, and 0 when
// n is 0 or less. The generators take a RandomSource by reference; the window reseeds it
// from the clock at every click, tests seed it with a fixed number.

#include <cstdint>

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 0) { Seed(seed); }

    void Seed(std::uint64_t seed);
    // Seeds from the system clock and returns the seed used.
    std::uint64_t SeedFromClock();

    // 0 .. n - 1, uniform; 0 when n <= 0 (no state is consumed then).
    int Random(int n) {
        if (n <= 0) {
            return 0;
        }
        // Lemire's multiply-and-reject: unbiased, usually without a division.
        const auto range = static_cast<std::uint32_t>(n);
        std::uint64_t product = std::uint64_t{Next32()} * range;
        auto low = static_cast<std::uint32_t>(product);
        if (low < range) {
            const std::uint32_t threshold = (0u - range) % range;
            while (low < threshold) {
                product = std::uint64_t{Next32()} * range;
                low = static_cast<std::uint32_t>(product);
            }
        }
        return static_cast<int>(product >> 32);
    }

private:
    // xoshiro256**; a 32-bit draw takes the upper half of one output.
    std::uint32_t Next32() { return static_cast<std::uint32_t>(Next64() >> 32); }
    std::uint64_t Next64() {
        const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = Rotl(state_[3], 45);
        return result;
    }
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t state_[4]{};
};
