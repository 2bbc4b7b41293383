// SPDX-License-Identifier: GPL-3.0-or-later
#include "neighbours/neighbourindex.h"
#include "neighbours/neighbourindextesting.h"
#include "support/neighbourreference.h"
#include "support/tablefrombytes.h"
#include "support/wordlistfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <thread>

namespace {

std::string Describe(const Neighbours& n) {
    return "nearest " + std::to_string(n.nearest) + ", distance " + std::to_string(n.distance) +
           ", N " + std::to_string(n.n) + ", closest " + std::to_string(n.closestSum) + "/" +
           std::to_string(n.closestCount);
}

// Slots: КОТ 0, КИТ 1, КОД 2, ТОК 3, КОТЫ 4, ОТ 5, К 6, кот 7 (a repeat of 0 once
// upper-cased), an empty line 8, ДОМ 9, СКОТИНА 10, ТО 11.
const std::string SmallList = W("КОТ\nКИТ\nКОД\nТОК\nКОТЫ\nОТ\nК\nкот\n\nДОМ\nСКОТИНА\nТО\n");

TEST(NeighbourIndex, HandCasesAgreeWithTheReference) {
    struct Case {
        const char* name;
        std::string list;
        std::string word;
        int nearest;
        int distance;
        int n;
        long long closestSum;
        int closestCount;
    };
    // Twenty-five entries one substitution from ААА, and ААА itself last.
    std::string oneAway;
    for (int i = 0; i < 25; ++i) {
        std::string entry = W("ААА");
        entry[static_cast<std::size_t>(i % 3)] = static_cast<char>(0xC1 + i); // Б, В, ...
        oneAway += entry + "\n";
    }
    // Nineteen at distance 1 from ААА, then three at distance 2: the 20th closest is one of
    // three tied at 2.
    std::string tiedAtTwenty;
    for (int i = 0; i < 19; ++i) {
        tiedAtTwenty += W("АА") + std::string(1, static_cast<char>(0xC1 + i)) + "\n";
    }
    tiedAtTwenty += W("ААББ\nАБББ\nАББ\n");
    const Case cases[] = {
        // The word itself at 0; КИТ, КОД, КОТЫ, ОТ at 1; ТОК, К, ДОМ, ТО at 2; СКОТИНА at 4.
        // Fewer than twenty distinct entries: the mean is over all ten.
        {"a word of the list", SmallList, W("КОТ"), 0, 0, 4, 16, 10},
        // Distance = length of the entry; К (one letter) is nearest.
        {"empty word", SmallList, "", 6, 1, 1, 31, 10},
        // ОТ, К and ТО at 1: ОТ comes first in the list.
        {"one letter", SmallList, W("Т"), 5, 1, 3, 24, 10},
        // КОТ and КИТ both at 1: the first in list order wins.
        {"tie for the nearest", SmallList, W("КАТ"), 0, 1, 2, 24, 10},
        // Seven letters more than СКОТИНА; every other entry is farther.
        {"longer than every entry", SmallList, W("СКОТИНАСКОТИНА"), 10, 7, 0, 114, 10},
        {"no entry at all", "", W("КОТ"), -1, -1, 0, 0, 0},
        {"only empty lines", "\n\n", W("КОТ"), -1, -1, 0, 0, 0},
        {"twenty of twenty-five at 1", oneAway + W("ААА\n"), W("ААА"), 25, 0, 25, 19, 20},
        {"ties at the twentieth", tiedAtTwenty, W("ААА"), 0, 1, 19, 21, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EntryTable table = TableOf(c.list);
        const NeighbourIndex index(table);
        const Neighbours found = index.Find(c.word);
        EXPECT_EQ(found, ReferenceNeighbours(table).Find(c.word)) << Describe(found);
        EXPECT_EQ(found.nearest, c.nearest);
        EXPECT_EQ(found.distance, c.distance);
        EXPECT_EQ(found.n, c.n);
        EXPECT_EQ(found.closestSum, c.closestSum);
        EXPECT_EQ(found.closestCount, c.closestCount);
    }
}

TEST(NeighbourIndex, CountsDistinctNonEmptyEntries) {
    const EntryTable table = TableOf(SmallList);
    EXPECT_EQ(NeighbourIndex(table).EntryCount(), 10);
    EXPECT_EQ(NeighbourIndex(table, NeighbourIndex::OnDemand{}).EntryCount(), 10);
    EXPECT_EQ(NeighbourIndex().EntryCount(), 0);
    EXPECT_EQ(NeighbourIndex().Find(W("КОТ")), Neighbours());
}

// A random string of length bytes drawn from alphabet.
std::string RandomString(std::mt19937& random, std::size_t length, const std::string& alphabet) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += alphabet[random() % alphabet.size()];
    }
    return text;
}

// Random lists and words over small alphabets (many ties and near neighbours), some with
// bytes that share a letter bit (A, a, Б and Ё share bit 1 and 8), words past 64 and
// 128 bytes (several blocks of the bit-parallel distance) and entries as long.
TEST(NeighbourIndex, RandomListsAgreeWithTheReference) {
    std::mt19937 random(15);
    const std::string alphabets[] = {W("АБ"), W("КОТА"),
                                     "Aa" + W("Б") +
                                         "\xA8"
                                         "H(",
                                     W("АБВГДЕЖЗ")};
    for (int round = 0; round < 300; ++round) {
        const std::string& alphabet = alphabets[static_cast<std::size_t>(round) % 4];
        const std::size_t longest = round % 5 == 0 ? 150 : 8;
        std::string list;
        const int entries = static_cast<int>(random() % 60);
        for (int i = 0; i < entries; ++i) {
            list += RandomString(random, random() % (longest + 1), alphabet) + "\n";
        }
        const EntryTable table = TableOf(list);
        const NeighbourIndex index(table, 1 + round % 3);
        const ReferenceNeighbours reference(table);
        std::vector<std::string> words;
        for (int k = 0; k < 6; ++k) {
            const std::size_t length = k == 0 ? random() % 3 : random() % (k < 4 ? 12 : 200);
            words.push_back(k == 5 && table.Count() > 0 ? std::string(table[0])
                                                        : RandomString(random, length, alphabet));
        }
        const std::vector<Neighbours> all = index.FindAll(words, 3);
        // Indexed on demand, from three threads at once.
        const std::vector<Neighbours> onDemand =
            NeighbourIndex(table, NeighbourIndex::OnDemand{}).FindAll(words, 3);
        for (std::size_t k = 0; k < words.size(); ++k) {
            SCOPED_TRACE("round " + std::to_string(round) + ", word " + std::to_string(k) +
                         " of length " + std::to_string(words[k].size()));
            const Neighbours expected = reference.Find(words[k]);
            EXPECT_EQ(index.Find(words[k]), expected) << Describe(index.Find(words[k]));
            EXPECT_EQ(NeighbourIndexTesting::FindByBags(index, words[k]), expected);
            EXPECT_EQ(all[k], expected);
            EXPECT_EQ(onDemand[k], expected);
        }
    }
}

// Lists of some thousands of entries over few lengths, so that a length holds many whole
// chunks of entries that a sieve sifts together, runs of entries share long beginnings
// (roots with endings, as in the shipped list), and the closest twenty tighten while a
// length is searched; with this processor's sieve and with the bags that others use.
TEST(NeighbourIndex, LongListsAgreeWithTheReference) {
    std::mt19937 random(31);
    const std::string alphabet = W("АБВГДЕКОТ");
    for (int round = 0; round < 4; ++round) {
        std::vector<std::string> entries;
        for (int root = 0; root < 300; ++root) {
            const std::string stem = RandomString(random, 3 + random() % 5, alphabet);
            for (int ending = 0; ending < 8; ++ending) {
                entries.push_back(stem + RandomString(random, random() % 4, alphabet));
            }
        }
        if (round % 2 == 1) {
            std::sort(entries.begin(), entries.end());
        }
        std::string list;
        for (const std::string& entry : entries) {
            list += entry + "\n";
        }
        const EntryTable table = TableOf(list);
        const NeighbourIndex index(table);
        const ReferenceNeighbours reference(table);
        for (int k = 0; k < 40; ++k) {
            const std::string word = k % 4 == 0 ? entries[random() % entries.size()]
                                                : RandomString(random, 1 + random() % 16, alphabet);
            SCOPED_TRACE("round " + std::to_string(round) + ", word " + word);
            const Neighbours expected = reference.Find(word);
            EXPECT_EQ(index.Find(word), expected);
            EXPECT_EQ(NeighbourIndexTesting::FindByBags(index, word), expected);
        }
    }
}

// The bound the search prunes with, from two bags as LetterBag documents it.
int BagBound(std::string_view a, std::string_view b) {
    const std::uint64_t bagA = LetterBag(a);
    const std::uint64_t bagB = LetterBag(b);
    const int longer = static_cast<int>(a.size()) - static_cast<int>(b.size());
    return std::max(std::popcount(bagA & ~bagB) + std::max(-longer, 0),
                    std::popcount(bagB & ~bagA) + std::max(longer, 0));
}

// The bag bound counts repeated letters up to two and never passes the distance, also where
// bytes share a bit (A, a and Б; И and Ё) or a letter comes three times and more.
TEST(NeighbourIndex, BagBoundNeverExceedsTheDistance) {
    const struct {
        std::string a;
        std::string b;
        int bound;
    } cases[] = {
        {W("КОТ"), W("КОТ"), 0},
        {W("КОТ"), W("ТОК"), 0},    // an anagram: the distance (2) is all in the order
        {W("ААБ"), W("АББ"), 1},    // the mask of letters alone sees no difference
        {W("АААА"), W("АА"), 2},    // two more of a letter held twice: the lengths
        {W("ААББ"), W("ВВГГ"), 4},  // every letter twice over
        {W("АААБ"), W("АБББ"), 1},  // a third А or Б is past the count
        {W("ДОМ"), "", 3},          // the empty string
        {W("И"), "\xA8", 0},        // Ё shares И's bit: no difference seen
        {W("КОТ"), W("КОТИНА"), 3}, // the length alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(BagBound(c.a, c.b), c.bound);
        EXPECT_EQ(BagBound(c.b, c.a), c.bound);
        EXPECT_LE(c.bound, PlainDistance(c.a, c.b));
    }
    std::mt19937 random(23);
    const std::string alphabet = "Aa" + W("АБИКОТ") + "\xA8";
    for (int round = 0; round < 5000; ++round) {
        const std::string a = RandomString(random, random() % 12, alphabet);
        const std::string b = RandomString(random, random() % 12, alphabet);
        ASSERT_LE(BagBound(a, b), PlainDistance(a, b)) << a << " / " << b;
    }
}

TEST(NeighbourIndex, FindAllOnAnyNumberOfThreads) {
    const EntryTable table = TableOf(SmallList);
    const NeighbourIndex index(table);
    const std::vector<std::string> words = {W("КОТ"), "", W("Т"), W("КАТ"), W("СКОТИНАСКОТИНА")};
    for (const int threads : {-1, 0, 1, 2, 16}) {
        SCOPED_TRACE(threads);
        const std::vector<Neighbours> all = index.FindAll(words, threads);
        ASSERT_EQ(all.size(), words.size());
        for (std::size_t k = 0; k < words.size(); ++k) {
            EXPECT_EQ(all[k], index.Find(words[k]));
        }
    }
    EXPECT_TRUE(index.FindAll({}, 2).empty());
}

// Progress is told on the calling thread only, in rising counts of words done, ending with
// all of them; on one thread after every word.
TEST(NeighbourIndex, FindAllTellsItsProgressOnTheCallingThread) {
    const EntryTable table = TableOf(SmallList);
    const NeighbourIndex index(table);
    const std::vector<std::string> words(40, W("КОТИНА"));
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        std::vector<std::size_t> told;
        bool elsewhere = false;
        const std::thread::id caller = std::this_thread::get_id();
        index.FindAll(words, threads, [&](std::size_t done) {
            elsewhere = elsewhere || std::this_thread::get_id() != caller;
            told.push_back(done);
        });
        EXPECT_FALSE(elsewhere);
        ASSERT_FALSE(told.empty());
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
        EXPECT_EQ(told.back(), words.size());
        if (threads == 1) {
            EXPECT_EQ(told.size(), words.size() + 1);
        }
    }
}

} // namespace
