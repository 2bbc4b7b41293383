// SPDX-License-Identifier: GPL-3.0-or-later
// The bag sieve of the neighbour search: it never leaves out an entry within the limit.

#include "neighbours/bagsieve.h"
#include "neighbours/neighbourindex.h"

#include "support/neighbourreference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Letters from a small alphabet, so that words share many of them; two of them share the
// low five bits (as Е and Ё, or А and а, do), which the bags cannot tell apart.
std::string RandomWord(std::mt19937& random, std::size_t length) {
    static const std::string letters = "\xC0\xC1\xC2\xC5\xC8\xCE\xD2\xE0\xA8";
    std::string word;
    for (std::size_t i = 0; i < length; ++i) {
        word += letters[random() % letters.size()];
    }
    return word;
}

BagBound BoundFor(std::string_view word, std::size_t length) {
    const int m = static_cast<int>(word.size());
    const int n = static_cast<int>(length);
    const std::uint64_t bag = LetterBag(word);
    return {bag, BagSize(bag) + std::max(n - m, 0), std::max(m - n, 0)};
}

TEST(BagSieve, NeverLeavesOutAnEntryWithinTheLimit) {
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        const std::string word = RandomWord(random, 1 + random() % 12);
        const std::size_t length = 1 + random() % 12;
        const std::size_t count = 1 + random() % BagChunk;
        std::vector<std::string> entries;
        std::vector<std::uint64_t> bags;
        for (std::size_t i = 0; i < count; ++i) {
            entries.push_back(RandomWord(random, length));
            bags.push_back(LetterBag(entries.back()));
        }
        const int limit = static_cast<int>(random() % 10);
        const std::uint64_t mask = NearMask(BoundFor(word, length), bags.data(), count, limit);
        for (std::size_t i = 0; i < count; ++i) {
            if (PlainDistance(word, entries[i]) <= limit) {
                EXPECT_NE(mask >> i & 1, 0u) << "round " << round << ", entry " << i;
            }
        }
    }
}

} // namespace
