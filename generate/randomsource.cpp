// SPDX-License-Identifier: GPL-3.0-or-later
#include "generate/randomsource.h"

#include <chrono>

namespace {
// splitmix64: spreads one 64-bit seed over the generator's state.
std::uint64_t SplitMix64(std::uint64_t& x) {
    // Each call moves x on by a fixed step and scrambles the result, so successive calls fill the
    // four state words with different values.
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
} // namespace

void RandomSource::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (auto& word : state_) {
        word = SplitMix64(x);
    }
}

// The seed is returned so that seeding with it again repeats the same sequence.
std::uint64_t RandomSource::SeedFromClock() {
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    const auto seed = static_cast<std::uint64_t>(now);
    Seed(seed);
    return seed;
}
