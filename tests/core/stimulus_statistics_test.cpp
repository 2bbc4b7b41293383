// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics of a stimulus set's check: Welch's t test and Cohen's d against reference
// figures, the AUC against a plain count of pairs, LD1NN on a set whose neighbours are known,
// and the bootstrap and permutation figures of an order.

#include "measure/auc.h"
#include "measure/groupcomparison.h"
#include "measure/ld1nn.h"
#include "support/texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

struct WelchCase {
    const char* name;
    std::vector<double> first;
    std::vector<double> second;
    double difference, t, df, p, d;
};

// The sleep data is R's own example: t.test(extra ~ group, data = sleep) prints t = -1.8608,
// df = 17.776, p-value = 0.07939 (here the second group less the first, so t is positive).
// Every figure is worked out independently at 30 digits (mpmath; p as the regularised
// incomplete beta I_{df/(df+t^2)}(df/2, 1/2)).
const WelchCase WelchCases[] = {
    {"sleep",
     {0.7, -1.6, -0.2, -1.2, -0.1, 3.4, 3.7, 0.8, 0.0, 2.0},
     {1.9, 0.8, 1.1, 0.1, -0.1, 4.4, 5.5, 1.6, 4.6, 3.4},
     1.58,
     1.86081346748685,
     17.7764735161785,
     0.0793941401873581,
     0.83218108134954},
    {"equal sizes, unequal variances",
     {27.5, 21.0, 19.0, 23.6, 17.0, 17.9, 16.9, 20.1, 21.9, 22.6, 23.1, 19.6, 19.0, 21.7, 21.4},
     {27.1, 22.0, 20.8, 23.4, 23.4, 23.5, 25.8, 22.0, 24.8, 20.2, 21.9, 22.1, 22.9, 20.5, 24.4},
     2.16666666666667,
     2.455356398286,
     24.9885292902314,
     0.0213780014628671,
     0.896569390703922},
    {"unequal sizes",
     {17.2, 20.9, 22.6, 18.1, 21.7, 21.4, 23.5, 24.2, 14.7, 21.8},
     {21.5, 22.8, 21.0, 23.0, 21.6, 23.6, 22.5, 20.7, 23.4, 21.8,
      20.7, 21.7, 21.5, 22.5, 23.6, 21.5, 22.5, 23.5, 21.5, 21.8},
     1.525,
     1.56543352359851,
     9.90474124865083,
     0.148841696605328,
     0.813345727267418},
    {"far apart, a tiny p",
     {1, 2, 3},
     {101, 102, 104, 99},
     99.5,
     83.5967210164722,
     4.49222797927461,
     2.40874084197548e-8,
     57.4463517843678},
};

TEST(WelchTest, MatchesReferenceFigures) {
    for (const WelchCase& c : WelchCases) {
        SCOPED_TRACE(c.name);
        const GroupComparison g = CompareGroups(c.first, c.second);
        ASSERT_TRUE(g.t && g.df && g.p && g.d && g.difference);
        EXPECT_NEAR(*g.difference, c.difference, 1e-9);
        EXPECT_NEAR(*g.t, c.t, 1e-9);
        EXPECT_NEAR(*g.df, c.df, 1e-9);
        EXPECT_NEAR(*g.p, c.p, c.p * 1e-8);
        EXPECT_NEAR(*g.d, c.d, 1e-9);
        // The other way round: the same figures, the signs turned.
        const GroupComparison back = CompareGroups(c.second, c.first);
        EXPECT_NEAR(*back.t, -c.t, 1e-9);
        EXPECT_NEAR(*back.p, c.p, c.p * 1e-8);
    }
}

TEST(WelchTest, LeavesOutWhatCannotBeWorkedOut) {
    // One figure on a side: no deviation, no test.
    const GroupComparison one = CompareGroups({1.0}, {2.0, 3.0});
    EXPECT_FALSE(one.first.deviation);
    EXPECT_FALSE(one.t || one.df || one.p || one.d);
    ASSERT_TRUE(one.difference);
    EXPECT_DOUBLE_EQ(*one.difference, 1.5);
    // No variance at all: no t, no d.
    const GroupComparison flat = CompareGroups({4, 4, 4}, {4, 4});
    EXPECT_FALSE(flat.t || flat.p || flat.d);
    EXPECT_DOUBLE_EQ(*flat.difference, 0);
    // An empty side: nothing compared.
    const GroupComparison empty = CompareGroups({}, {1, 2});
    EXPECT_EQ(empty.first.count, 0);
    EXPECT_FALSE(empty.difference || empty.t);
}

// The AUC as its definition counts it: every pair of a positive and a negative, a win 1,
// a tie a half.
double PairCount(const std::vector<double>& scores, const std::vector<bool>& positive,
                 const std::vector<int>& weights) {
    double wins = 0;
    double pairs = 0;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        for (std::size_t j = 0; j < scores.size(); ++j) {
            if (positive[i] && !positive[j]) {
                const double w = static_cast<double>(weights[i]) * weights[j];
                pairs += w;
                wins += w * (scores[i] > scores[j] ? 1 : scores[i] == scores[j] ? 0.5 : 0);
            }
        }
    }
    return wins / pairs;
}

TEST(AucTest, EqualsAPlainCountOfPairsOnRandomScores) {
    RandomSource random(7);
    // Few distinct scores (many ties) and many.
    for (const int levels : {2, 5, 1000}) {
        for (int trial = 0; trial < 20; ++trial) {
            const int size = 2 + random.Random(60);
            std::vector<double> scores;
            std::vector<bool> positive;
            std::vector<int> weights;
            for (int i = 0; i < size; ++i) {
                scores.push_back(random.Random(levels) / static_cast<double>(levels));
                positive.push_back(i == 0 || (i > 1 && random.Random(2) == 1));
                weights.push_back(1 + random.Random(3));
            }
            const RankedScores ranked(scores, positive);
            EXPECT_NEAR(*ranked.Auc(), PairCount(scores, positive, std::vector<int>(size, 1)),
                        1e-12);
            EXPECT_NEAR(*ranked.Auc(weights), PairCount(scores, positive, weights), 1e-12);
        }
    }
}

TEST(AucTest, NothingWithoutBothKinds) {
    EXPECT_FALSE(RankedScores({0.1, 0.2}, {true, true}).Auc());
    EXPECT_FALSE(RankedScores({}, {}).Auc());
    // Weighed to nothing on one side.
    EXPECT_FALSE(RankedScores({0.1, 0.2}, {true, false}).Auc({1, 0}));
    EXPECT_DOUBLE_EQ(*RankedScores({0.1, 0.2}, {false, true}).Auc(), 1.0);
    EXPECT_DOUBLE_EQ(*RankedScores({0.3, 0.3}, {false, true}).Auc(), 0.5);
}

TEST(Ld1nnTest, NearestEarlierOnAKnownSet) {
    // Distances: КОТ-КИТ 1, КОТ-ДОМ 2, КИТ-ДОМ 3, КОД-КОТ 1, КОД-ДОМ 2, КОД-КИТ 2,
    // СЛОН-КОТ 3, СЛОН-ДОМ 3, СЛОН-КОД 3, СЛОН-КИТ 4.
    const std::vector<std::string> ordered = {W("КОТ"), W("КИТ"), W("ДОМ"), W("КОД"), W("СЛОН")};
    struct Case {
        int k;
        std::vector<std::vector<int>> nearest;
    };
    const Case cases[] = {
        {1, {{}, {0}, {0}, {0}, {0, 2, 3}}},
        // k 2: the two nearest, and every one that ties with the second.
        {2, {{}, {0}, {0, 1}, {0, 1, 2}, {0, 2, 3}}},
        // КИТ, at 4, is not among СЛОН's three nearest.
        {3, {{}, {0}, {0, 1}, {0, 1, 2}, {0, 2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        for (const int threads : {1, 2}) {
            EXPECT_EQ(NearestEarlier(ordered, c.k, threads), c.nearest);
        }
    }
    // КОТ word, КИТ non-word, ДОМ word, КОД non-word, СЛОН word.
    const std::vector<bool> word = {true, false, true, false, true};
    const auto scores = WordLikeness(NearestEarlier(ordered, 1, 1), word);
    ASSERT_EQ(scores.size(), 5u);
    EXPECT_FALSE(scores[0]);
    EXPECT_DOUBLE_EQ(*scores[1], 1.0);
    EXPECT_DOUBLE_EQ(*scores[2], 1.0);
    EXPECT_DOUBLE_EQ(*scores[3], 1.0);
    EXPECT_DOUBLE_EQ(*scores[4], 2.0 / 3);
}

TEST(Ld1nnTest, AnOrdersFiguresFromItsScores) {
    // Presented ПАПА ПАПЫ МАМА МАМЫ ЛАМА ЛАМЫ (words end in А). Each one's nearest earlier
    // stimuli: ПАПЫ ПАПА (1); МАМА ПАПА (2); МАМЫ МАМА (1); ЛАМА МАМА (1); ЛАМЫ ЛАМА and
    // МАМЫ (1 each). Scores: -, 1, 1, 1, 1, 0.5.
    const std::vector<std::string> stimuli = {W("ПАПА"), W("МАМА"), W("ЛАМА"),
                                              W("ПАПЫ"), W("МАМЫ"), W("ЛАМЫ")};
    const std::vector<bool> word = {true, true, true, false, false, false};
    const std::vector<int> order = {0, 3, 1, 4, 2, 5};
    Ld1nnSettings settings;
    settings.resamples = 500;
    RandomSource random(3);
    const Ld1nnResult r = EvaluateOrder(stimuli, word, order, settings, random);
    ASSERT_EQ(r.scores.size(), 6u);
    EXPECT_FALSE(r.scores[0]);
    EXPECT_EQ(r.scored, 5);
    const double expected[] = {1, 1, 1, 1, 0.5};
    for (std::size_t i = 1; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(*r.scores[i], expected[i - 1]) << i;
    }
    EXPECT_EQ(r.order, order);
    // Right: МАМА, ЛАМА; wrong: ПАПЫ, МАМЫ; ЛАМЫ a half.
    EXPECT_DOUBLE_EQ(*r.correct, 2.5 / 5);
    // Words 1, 1 against non-words 1, 1, 0.5: each word ties twice and wins once.
    EXPECT_DOUBLE_EQ(*r.auc, 4.0 / 6);
    ASSERT_TRUE(r.low && r.high && r.p);
    EXPECT_LE(*r.low, *r.auc);
    EXPECT_GE(*r.high, *r.auc);
    EXPECT_GE(*r.p, 1.0 / 501);
    EXPECT_LE(*r.p, 1.0);

    // The same seed, the same figures; another seed draws other samples.
    RandomSource again(3);
    const Ld1nnResult same = EvaluateOrder(stimuli, word, order, settings, again);
    EXPECT_EQ(same.low, r.low);
    EXPECT_EQ(same.high, r.high);
    EXPECT_EQ(same.p, r.p);
}

TEST(Ld1nnTest, RandomLettersAreToldFromWordsAndASetFromItself) {
    // Words of a small vocabulary of shared parts against strings of random letters.
    const std::vector<std::string> stems = {W("ДОМ"), W("КОТ"), W("ЛЕС"), W("СОК"), W("МОСТ"),
                                            W("ПОЛ"), W("НОС"), W("РОТ"), W("ЛУГ"), W("ДУБ")};
    const std::vector<std::string> endings = {std::string(), W("А"), W("У"),   W("ОМ"),
                                              W("Е"),        W("Ы"), W("АМИ"), W("АХ")};
    std::vector<std::string> stimuli;
    for (const std::string& stem : stems) {
        for (const std::string& ending : endings) {
            stimuli.push_back(stem + ending);
        }
    }
    const std::size_t words = stimuli.size();
    RandomSource random(11);
    const std::string letters = W("АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЩЫЭЮЯ");
    for (std::size_t i = 0; i < words; ++i) {
        std::string item;
        for (std::size_t j = 0; j < stimuli[i].size(); ++j) {
            item +=
                letters[static_cast<std::size_t>(random.Random(static_cast<int>(letters.size())))];
        }
        stimuli.push_back(item);
    }
    std::vector<bool> word(stimuli.size(), false);
    std::fill(word.begin(), word.begin() + static_cast<long>(words), true);
    Ld1nnSettings settings;
    settings.resamples = 1000;
    const Ld1nnResult biased = EvaluateOrder(
        stimuli, word, RandomOrder(static_cast<int>(stimuli.size()), random), settings, random);
    EXPECT_GT(*biased.auc, 0.85);
    EXPECT_GT(*biased.low, 0.5);
    EXPECT_LT(*biased.p, 0.01);

    // Words against words: the words split at random into two halves, one of them called
    // non-words. Nothing tells them apart.
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        RandomSource draws(seed);
        std::vector<std::string> halves;
        for (const int i : RandomOrder(static_cast<int>(words), draws)) {
            halves.push_back(stimuli[static_cast<std::size_t>(i)]);
        }
        std::vector<bool> half(halves.size(), false);
        std::fill(half.begin(), half.begin() + static_cast<long>(words / 2), true);
        const Ld1nnResult self = EvaluateOrder(
            halves, half, RandomOrder(static_cast<int>(halves.size()), draws), settings, draws);
        EXPECT_LE(*self.low, 0.5) << seed;
        EXPECT_GE(*self.high, 0.5) << seed;
    }
}

TEST(Ld1nnTest, Orders) {
    EXPECT_EQ(InterleavedOrder(3, 1), (std::vector<int>{0, 3, 1, 2}));
    EXPECT_EQ(InterleavedOrder(1, 3), (std::vector<int>{0, 1, 2, 3}));
    RandomSource random(5);
    std::vector<int> order = RandomOrder(50, random);
    std::sort(order.begin(), order.end());
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    }
}

} // namespace
