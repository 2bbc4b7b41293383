// SPDX-License-Identifier: GPL-3.0-or-later
// The word list statistic of one text: every occurrence and every distinct word counted,
// matched against the list, per word length too; the same whether the text comes whole or
// in pieces split anywhere; the share in whole percent as the window rounds it.

#include "measure/texttally.h"

#include "support/tablefrombytes.h"
#include "support/texts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// These are the expected totals and matches for one kind of count.
struct Counts {
    int total, matched;
};

// This holds the expected counts for one word length in bytes. Lengths that are left out are
// expected to be zero.
struct LengthCounts {
    std::size_t length;
    Counts occurrences, distinct;
};

void ExpectCounts(const MatchCounts& counts, Counts expected) {
    EXPECT_EQ(counts.total, expected.total);
    EXPECT_EQ(counts.matched, expected.matched);
}

// The expected per-length vector is built from the sparse list and indexed by length, so its size
// must equal ByLength's. When distinct words are not counted, every distinct figure, overall and
// per length, is expected to be zero.
void ExpectTally(const TextTally& tally, Counts occurrences, Counts distinct,
                 const std::vector<LengthCounts>& byLength, bool countDistinct) {
    ExpectCounts(tally.Occurrences(), occurrences);
    ExpectCounts(tally.Distinct(), countDistinct ? distinct : Counts{0, 0});
    std::vector<LengthTally> expected;
    for (const LengthCounts& l : byLength) {
        if (expected.size() <= l.length) {
            expected.resize(l.length + 1);
        }
        expected[l.length].occurrences = {l.occurrences.total, l.occurrences.matched};
        if (countDistinct) {
            expected[l.length].distinct = {l.distinct.total, l.distinct.matched};
        }
    }
    ASSERT_EQ(tally.ByLength().size(), expected.size());
    for (std::size_t length = 0; length < expected.size(); ++length) {
        SCOPED_TRACE("length " + std::to_string(length));
        const LengthTally& got = tally.ByLength()[length];
        ExpectCounts(got.occurrences,
                     {expected[length].occurrences.total, expected[length].occurrences.matched});
        ExpectCounts(got.distinct,
                     {expected[length].distinct.total, expected[length].distinct.matched});
    }
}

TEST(TextTally, CountsOccurrencesDistinctWordsAndLengths) {
    const EntryTable list = TableOf(W("КОТ\nДОМ\nЛЕС\nКОТЫ\nЯ\n"));
    const struct {
        const char* text;
        Counts occurrences, distinct;
        std::vector<LengthCounts> byLength;
    } cases[] = {
        {"", {0, 0}, {0, 0}, {}},
        {"12, abc!", {0, 0}, {0, 0}, {}},
        {"кот", {1, 1}, {1, 1}, {{3, {1, 1}, {1, 1}}}},
        // Repeats count as occurrences, once as distinct words; case does not matter.
        {"Кот кот КОТ жук", {4, 3}, {2, 1}, {{3, {4, 3}, {2, 1}}}},
        // Ё separates words: ёлка is ЛКА.
        {"ёлка я коты дом",
         {4, 3},
         {4, 3},
         {{1, {1, 1}, {1, 1}}, {3, {2, 1}, {2, 1}}, {4, {1, 1}, {1, 1}}}},
        {"лес\r\nлесок, лес-лес", {4, 3}, {2, 1}, {{3, {3, 3}, {1, 1}}, {5, {1, 0}, {1, 0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = W(c.text);
        // Each text is first tallied whole, once with distinct counting and once without.
        for (const bool countDistinct : {true, false}) {
            SCOPED_TRACE(countDistinct ? "distinct counted" : "distinct not counted");
            ExpectTally(TextTally(text, list, countDistinct), c.occurrences, c.distinct, c.byLength,
                        countDistinct);
        }
        // Every cut from 0 to the text's size is tried, including an empty first or last piece and
        // cuts inside a word. The cut-up text must give the same counts as the whole one, with
        // distinct words counted.
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            SCOPED_TRACE("cut at " + std::to_string(cut));
            TextTally tally(list);
            tally.Add(std::string_view(text).substr(0, cut));
            tally.Add(std::string_view(text).substr(cut));
            tally.Finish();
            ExpectTally(tally, c.occurrences, c.distinct, c.byLength, true);
        }
    }
}

// Shares are rounded half to even: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38, and 2
// of 3 gives 67. A total of zero gives no share.
TEST(TextTally, ShareInWholePercentHalvesToEven) {
    const struct {
        int total, matched;
        std::optional<std::int64_t> share;
    } cases[] = {{0, 0, std::nullopt}, {8, 1, 12},  {8, 3, 38}, {3, 1, 33},
                 {3, 2, 67},           {1, 1, 100}, {5, 0, 0}};
    for (const auto& c : cases) {
        // The extra parentheses keep the commas in the braced initialiser from splitting the
        // macro's arguments.
        EXPECT_EQ((MatchCounts{c.total, c.matched}.Share()), c.share)
            << c.matched << " of " << c.total;
    }
}

} // namespace
