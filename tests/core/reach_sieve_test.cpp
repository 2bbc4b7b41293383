// SPDX-License-Identifier: GPL-3.0-or-later
// The reach sieve of the neighbour search: it never rules out an entry within the limit,
// it rules out what lies far in letter places though the bag leaves it in, and its three
// twins (the plain loop, AVX2 and AVX-512) give the same masks.

#include "neighbours/bagsieve.h"
#include "neighbours/reachsieve.h"
#include "support/twins.h"

#include "support/neighbourreference.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

namespace {

// Letters from a small alphabet, so that words share many of them; А (C0) and @ (40) share
// their low six bits, which the sieve cannot tell apart.
std::string RandomWord(std::mt19937& random, std::size_t length) {
    static const std::string letters = "\xC0\xC1\xC2\xC5\xC8\xCE\xD2\x40";
    std::string word;
    for (std::size_t i = 0; i < length; ++i) {
        word += letters[random() % letters.size()];
    }
    return word;
}

// The entries as the index stores a chunk of them: byte j of entry e at j * BagChunk + e.
std::string Chunk(const std::vector<std::string>& entries, std::size_t length) {
    std::string chunk(BagChunk * length, '\0');
    for (std::size_t e = 0; e < entries.size(); ++e) {
        for (std::size_t j = 0; j < length; ++j) {
            chunk[j * BagChunk + e] = entries[e][j];
        }
    }
    return chunk;
}

// Each twin that runs here, for the masks of one chunk.
std::vector<std::uint64_t> Masks(const LetterReach& reach, const std::string& chunk) {
    static const std::vector<Twin> twins = RunnableTwins(ReachTwins, "reach sieve");
    std::vector<std::uint64_t> masks;
    for (const Twin twin : twins) {
        masks.push_back(reach.FarMask(chunk.data(), twin));
    }
    return masks;
}

TEST(ReachSieve, NeverRulesOutAnEntryWithinTheLimit) {
    std::mt19937 random(5);
    for (int round = 0; round < 600; ++round) {
        const std::string word = RandomWord(random, 1 + random() % 20);
        const std::size_t length = 1 + random() % 20;
        std::vector<std::string> entries;
        for (std::size_t e = 0; e < BagChunk; ++e) {
            // Half of them edits of the word, so that many lie within the limit.
            std::string entry = e % 2 == 0 ? word : RandomWord(random, length);
            entry.resize(length, word.empty() ? '\xC0' : word.back());
            for (int edit = 0; edit < static_cast<int>(random() % 4); ++edit) {
                entry[random() % length] = RandomWord(random, 1)[0];
            }
            entries.push_back(entry);
        }
        const int limit = static_cast<int>(random() % 12);
        LetterReach reach(word);
        reach.Set(length, limit);
        const std::string chunk = Chunk(entries, length);
        for (const std::uint64_t far : Masks(reach, chunk)) {
            for (std::size_t e = 0; e < BagChunk; ++e) {
                if (PlainDistance(word, entries[e]) <= limit) {
                    EXPECT_EQ(far >> e & 1, 0u) << "round " << round << ", entry " << e;
                }
            }
        }
    }
}

TEST(ReachSieve, RulesOutEntriesFarInLetterPlaces) {
    const struct {
        std::string word;
        std::string entry;
        int limit;
        bool far;
    } cases[] = {
        // The same letters backwards: the bag sees no difference, the places do.
        {"\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7", "\xC7\xC6\xC5\xC4\xC3\xC2\xC1\xC0", 2, true},
        {"\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7", "\xC7\xC6\xC5\xC4\xC3\xC2\xC1\xC0", 8, false},
        // Two letters swapped: distance 2.
        {"\xC0\xC1\xC2\xC3", "\xC1\xC0\xC2\xC3", 2, false},
        {"\xC0\xC1\xC2\xC3", "\xC1\xC0\xC2\xC3", 1, true}, // no room to move a letter
        // A shorter entry: the letters the word has over it count as well.
        {"\xC0\xC1\xC2\xC3\xC4\xC5", "\xC3\xC4\xC5", 3, false},
        {"\xC0\xC1\xC2\xC3\xC4\xC5", "\xC5\xC4\xC3", 3, true},
        // A longer entry: its letters out of reach alone.
        {"\xC0\xC1", "\xC5\xC5\xC5\xC0\xC1", 3, false},
        {"\xC0\xC1", "\xC5\xC5\xC5\xC5\xC5", 4, true},
        // A limit too small for the length difference rules out everything.
        {"\xC0\xC1\xC2\xC3", "\xC0", 2, true},
    };
    for (const auto& c : cases) {
        LetterReach reach(c.word);
        reach.Set(c.entry.size(), c.limit);
        const std::vector<std::string> entries(BagChunk, c.entry);
        for (const std::uint64_t far : Masks(reach, Chunk(entries, c.entry.size()))) {
            EXPECT_EQ(far, c.far ? ~std::uint64_t{0} : 0)
                << "word " << c.word << ", entry " << c.entry << ", limit " << c.limit;
        }
    }
}

TEST(ReachSieve, LeavesEverythingInUnderAWideLimit) {
    LetterReach reach("\xC0\xC1");
    reach.Set(5, INT_MAX);
    EXPECT_FALSE(reach.Sifts());
    reach.Set(300, 400);
    EXPECT_FALSE(reach.Sifts()); // more letters out of reach than a byte counts
    reach.Set(5, 3);
    EXPECT_TRUE(reach.Sifts());
}

TEST(ReachSieve, TwinsGiveTheSameMasks) {
    const std::vector<Twin> twins = RunnableTwins(ReachTwins, "reach sieve");
    if (twins.size() < 2) {
        GTEST_SKIP() << "this processor has neither AVX-512 BITALG nor AVX2: the plain twin "
                        "alone runs";
    }
    std::mt19937 random(9);
    for (int round = 0; round < 2000; ++round) {
        std::string word;
        for (std::size_t i = 0, size = random() % 70; i < size; ++i) {
            word += static_cast<char>(random());
        }
        const std::size_t length = 1 + random() % 40;
        std::string chunk(BagChunk * length, '\0');
        for (char& byte : chunk) {
            byte = word.empty() || random() % 2 == 0 ? static_cast<char>(random())
                                                     : word[random() % word.size()];
        }
        LetterReach reach(word);
        reach.Set(length, static_cast<int>(random() % 30));
        const std::uint64_t plain = reach.FarMaskPlain(chunk.data());
        for (const Twin twin : twins) {
            EXPECT_EQ(reach.FarMask(chunk.data(), twin), plain)
                << TwinName(twin) << ", round " << round;
        }
    }
}

} // namespace
