// SPDX-License-Identifier: GPL-3.0-or-later
// The neighbours of a text's distinct words: the words kept once in the order of their first
// occurrence, each answered as the plain reference answers, and the summaries (all words and
// per length) worked out from those answers; the same through a run's cache.

#include "measure/textneighbours.h"

#include "support/neighbourreference.h"
#include "support/tablefrombytes.h"
#include "support/texts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The summary of the words' answers, counted the plain way.
NeighbourCounts PlainCounts(const std::vector<Neighbours>& answers) {
    NeighbourCounts counts;
    for (const Neighbours& found : answers) {
        ++counts.words;
        counts.withNeighbours += found.n > 0 ? 1 : 0;
        // Only answers with at least one closest neighbour count as measured, and each adds the
        // mean of its closest distances: closestSum 5 over closestCount 2 adds 2.5 to old20Sum. A
        // word with no answer at all is still counted in words, as the empty-list case expects
        // (words 2, measured 0).
        if (found.closestCount > 0) {
            ++counts.measured;
            counts.old20Sum += static_cast<double>(found.closestSum) / found.closestCount;
        }
    }
    return counts;
}

// old20Sum is a sum of quotients, so it is compared within 1e-9, while the three counts must match
// exactly.
void ExpectCounts(const NeighbourCounts& got, const NeighbourCounts& expected) {
    EXPECT_EQ(got.words, expected.words);
    EXPECT_EQ(got.withNeighbours, expected.withNeighbours);
    EXPECT_EQ(got.measured, expected.measured);
    EXPECT_NEAR(got.old20Sum, expected.old20Sum, 1e-9);
}

TEST(TextNeighbours, DistinctWordsAnsweredAndSummed) {
    const struct {
        const char* list;
        const char* text;
        std::vector<const char*> words;
        int withNeighbours;
    } cases[] = {
        {"КОТ\nКИТ\nКОД\nДОМ\n", "", {}, 0},
        {"КОТ\nКИТ\nКОД\nДОМ\n", "12 abc", {}, 0},
        // КОТ has КИТ and КОД at 1, КИТ has КОТ; ЖУК none.
        {"КОТ\nКИТ\nКОД\nДОМ\n", "кот, Кит! ЖУК кот", {"КОТ", "КИТ", "ЖУК"}, 2},
        {"КОТ\nКИТ\nКОД\nДОМ\nКОТЫ\nЯ\n",
         "я дома коты\nКоТ ёж",
         {"Я", "ДОМА", "КОТЫ", "КОТ", "Ж"},
         4},
        // An empty list: every word counted, none measured.
        {"", "кот дом", {"КОТ", "ДОМ"}, 0},
    };
    // withNeighbours is checked against the hand count as well as against PlainCounts, so a wrong
    // reference answer cannot pass unseen. The expected words are the upper-case forms in
    // first-occurrence order, with repeats dropped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const EntryTable list = TableOf(W(c.list));
        const NeighbourIndex index(list);
        const ReferenceNeighbours reference(list);
        std::vector<std::string> words;
        std::vector<Neighbours> answers;
        for (const char* word : c.words) {
            words.push_back(W(word));
            answers.push_back(reference.Find(words.back()));
        }

        TextNeighbours direct;
        direct.AddText(W(c.text));
        // AddText only gathers the words, so no answers exist until Find is called.
        EXPECT_TRUE(direct.Found().empty());
        direct.Find(index);
        // The cache is built on the same index, and both runs must give the same words, answers
        // and summaries.
        NeighbourCache cache(index);
        TextNeighbours cached;
        cached.AddText(W(c.text));
        cached.Find(cache);
        for (const TextNeighbours* neighbours : {&direct, &cached}) {
            EXPECT_EQ(neighbours->Words(), words);
            EXPECT_EQ(neighbours->Found(), answers);
            const NeighbourCounts all = neighbours->All();
            ExpectCounts(all, PlainCounts(answers));
            EXPECT_EQ(all.withNeighbours, c.withNeighbours);

            // The answers are grouped by word size in bytes and resized so the vector ends at the
            // longest length. For КОТ, КИТ and ЖУК it has size 4, with all three answers at index
            // 3 and empty counts at 0 to 2.
            std::vector<std::vector<Neighbours>> byLength;
            for (std::size_t i = 0; i < words.size(); ++i) {
                if (byLength.size() <= words[i].size()) {
                    byLength.resize(words[i].size() + 1);
                }
                byLength[words[i].size()].push_back(answers[i]);
            }
            const std::vector<NeighbourCounts> got = neighbours->ByLength();
            ASSERT_EQ(got.size(), byLength.size());
            for (std::size_t length = 0; length < got.size(); ++length) {
                SCOPED_TRACE("length " + std::to_string(length));
                ExpectCounts(got[length], PlainCounts(byLength[length]));
            }
        }
    }
}

TEST(TextNeighbours, ShareAndMeanOnlyWhereThereAreWords) {
    const struct {
        NeighbourCounts counts;
        std::optional<double> share;
        std::optional<double> mean;
    } cases[] = {
        {{}, std::nullopt, std::nullopt},
        {{.words = 2, .withNeighbours = 0, .measured = 0, .old20Sum = 0}, 0.0, std::nullopt},
        {{.words = 4, .withNeighbours = 1, .measured = 4, .old20Sum = 7}, 25.0, 1.75},
        {{.words = 3, .withNeighbours = 2, .measured = 3, .old20Sum = 4}, 200.0 / 3, 4.0 / 3},
    };
    // The share is the percentage of words with neighbours (1 of 4 gives 25.0), and the mean is
    // old20Sum over measured (7 over 4 gives 1.75). Each is nullopt when its divisor is zero.
    // EXPECT_EQ compares the doubles exactly.
    for (const auto& c : cases) {
        EXPECT_EQ(c.counts.ShareWithNeighbours(), c.share) << c.counts.words;
        EXPECT_EQ(c.counts.MeanOld20(), c.mean) << c.counts.words;
    }
}

} // namespace
