// SPDX-License-Identifier: GPL-3.0-or-later
// LD1NN's bootstrap interval and permutation test against a plain reference that draws the
// samples and shuffles one after another and sorts the scores of every shuffle: the same
// figures to the last bit on every number of threads, the generator left where the reference
// leaves it, with draws taken ahead, taken for another order or taken for no draws at all.

#include "measure/auc.h"
#include "measure/ld1nn.h"
#include "support/texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The AUC, the bounds of the bootstrap interval and the permutation p of one order. Each stays
// empty where Plain returns before it.
struct Figures {
    std::optional<double> auc, low, high, p;
};

// Interpolates linearly between the order statistics at q(n - 1); the vector must not be empty.
// With 300 values and q = 0.025, at is 7.475, giving sorted[7] plus 0.475 of the step to
// sorted[8]. The min keeps above inside the vector when at falls on the last value.
double Percentile(const std::vector<double>& sorted, double q) {
    const double at = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (at - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

// The AUC of (score, word) pairs sorted ascending, over the groups of equal scores.
std::optional<double> SortedAuc(const std::vector<std::pair<double, bool>>& sorted) {
    // Equal scores form one group, so the order of labels within a run of ties does not change the
    // result. The tally may give no AUC, and that shuffle then does not count as being as far.
    AucTally tally;
    for (std::size_t start = 0; start < sorted.size();) {
        double positives = 0;
        double negatives = 0;
        std::size_t end = start;
        for (; end < sorted.size() && sorted[end].first == sorted[start].first; ++end) {
            (sorted[end].second ? positives : negatives) += 1;
        }
        tally.AddGroup(positives, negatives);
        start = end;
    }
    return tally.Auc();
}

// The figures of an order worked out plainly, on one thread.
Figures Plain(const std::vector<std::string>& stimuli, const std::vector<bool>& word,
              const std::vector<int>& order, const Ld1nnSettings& settings, RandomSource& random) {
    // Stimuli and labels are laid out in the order under test, and neighbours are looked for among
    // the stimuli earlier in it.
    std::vector<std::string> ordered;
    std::vector<bool> labels;
    for (const int i : order) {
        ordered.push_back(stimuli[static_cast<std::size_t>(i)]);
        labels.push_back(word[static_cast<std::size_t>(i)]);
    }
    const auto nearest = NearestEarlier(ordered, settings.k, 1);
    const auto scores = WordLikeness(nearest, labels);
    std::vector<double> values;
    std::vector<bool> positive;
    // Only scored stimuli take part, and positive stays index for index with values.
    for (std::size_t i = 0; i < scores.size(); ++i) {
        if (scores[i]) {
            values.push_back(*scores[i]);
            positive.push_back(labels[i]);
        }
    }
    Figures f;
    // With none scored, as with a single stimulus, every figure stays empty and no draw is taken.
    if (values.empty()) {
        return f;
    }
    const RankedScores ranked(values, positive);
    f.auc = ranked.Auc();
    // With no AUC, as when all stimuli are words, Plain also returns before any draw. So
    // EvaluateOrder must leave the generator untouched here too.
    if (!f.auc) {
        return f;
    }
    // In the bootstrap, each try draws size stimuli with replacement, counting in weights how
    // often each one is drawn. A try whose weighted AUC is empty is taken again. There are at most
    // 100 tries per resample asked for, 30,000 for 300, so a side of nearly one label cannot loop
    // forever and may end with fewer AUCs.
    std::vector<double> aucs;
    std::vector<int> weights(values.size());
    const int size = static_cast<int>(values.size());
    for (int tries = 0; static_cast<int>(aucs.size()) < settings.resamples &&
                        tries < 100 * std::max(settings.resamples, 1);
         ++tries) {
        std::fill(weights.begin(), weights.end(), 0);
        for (int n = 0; n < size; ++n) {
            ++weights[static_cast<std::size_t>(random.Random(size))];
        }
        if (const auto auc = ranked.Auc(weights)) {
            aucs.push_back(*auc);
        }
    }
    // The interval runs from the 2.5th to the 97.5th percentile of the AUCs got, and stays empty
    // if no try gave one.
    if (!aucs.empty()) {
        std::sort(aucs.begin(), aucs.end());
        f.low = Percentile(aucs, 0.025);
        f.high = Percentile(aucs, 0.975);
    }
    // The permutation draws come only after every bootstrap draw, and EvaluateOrder must keep that
    // order to end where this generator ends. Each pass shuffles the labels of all ordered
    // stimuli, scored or not, from the last one down, taking n - 1 draws. It starts from the
    // previous pass's shuffle, not from the true labels.
    int asFar = 0;
    std::vector<bool> shuffled = labels;
    for (int n = 0; n < settings.resamples; ++n) {
        for (std::size_t i = shuffled.size(); i > 1; --i) {
            const auto j = static_cast<std::size_t>(random.Random(static_cast<int>(i)));
            const bool held = shuffled[i - 1];
            shuffled[i - 1] = shuffled[j];
            shuffled[j] = held;
        }
        std::vector<std::pair<double, bool>> scored;
        // The neighbours do not depend on labels, so they are reused. A score is the share of
        // words among them, so 2 of 3 gives 2/3, paired with the stimulus's own shuffled label.
        for (std::size_t i = 0; i < nearest.size(); ++i) {
            if (!nearest[i].empty()) {
                int words = 0;
                for (const int j : nearest[i]) {
                    words += shuffled[static_cast<std::size_t>(j)] ? 1 : 0;
                }
                scored.emplace_back(words / static_cast<double>(nearest[i].size()), shuffled[i]);
            }
        }
        std::sort(scored.begin(), scored.end());
        // The test is two-sided: a shuffle counts when its AUC lies at least as far from 0.5 as
        // the observed one. The 1e-12 lets an equal distance that differs only by rounding count.
        if (const auto auc = SortedAuc(scored);
            auc && std::fabs(*auc - 0.5) >= std::fabs(*f.auc - 0.5) - 1e-12) {
            ++asFar;
        }
    }
    // With 100 shuffles of which 4 are as far, p is 5/101, so p is never 0.
    f.p = static_cast<double>(asFar + 1) / static_cast<double>(settings.resamples + 1);
    return f;
}

// Stimuli of letters from a small alphabet (many ties among the nearest), of 1 to 6 letters;
// the first words of them words.
std::vector<std::string> Stimuli(int count, RandomSource& random) {
    // Six letters and lengths of 1 to 6 make repeats and equal distances common.
    const std::string letters = W("АБВГДЕ");
    std::vector<std::string> stimuli;
    for (int i = 0; i < count; ++i) {
        std::string s;
        for (int n = 1 + random.Random(6); n > 0; --n) {
            s += letters[static_cast<std::size_t>(random.Random(static_cast<int>(letters.size())))];
        }
        stimuli.push_back(s);
    }
    return stimuli;
}

// An empty figure on one side against a set one on the other fails too.
void ExpectSame(const Ld1nnResult& got, const Figures& expected) {
    // Bit for bit: the report prints them.
    EXPECT_EQ(got.auc, expected.auc);
    EXPECT_EQ(got.low, expected.low);
    EXPECT_EQ(got.high, expected.high);
    EXPECT_EQ(got.p, expected.p);
}

TEST(Ld1nnResampling, TheReferencesFiguresOnEveryNumberOfThreads) {
    const struct {
        int count;
        int words;
        int k;
        int resamples;
    } cases[] = {
        {300, 150, 1, 300}, {301, 40, 3, 200}, {120, 119, 1, 150}, // one non-word
        {2, 1, 1, 100},                                            // one stimulus scored
        {50, 50, 1, 100},                                          // words alone: no AUC
        {1, 1, 1, 100},                                            // none scored
    };
    for (const auto& c : cases) {
        // The stimuli and the order come from one generator. The reference and each run under test
        // then start a fresh one from the same seed, so all begin from the same draws.
        for (const std::uint64_t seed : {1u, 9u}) {
            SCOPED_TRACE(::testing::Message() << c.count << " stimuli, " << c.words << " words, k "
                                              << c.k << ", seed " << seed);
            RandomSource making(seed);
            const std::vector<std::string> stimuli = Stimuli(c.count, making);
            std::vector<bool> word(stimuli.size(), false);
            std::fill(word.begin(), word.begin() + c.words, true);
            const std::vector<int> order = RandomOrder(c.count, making);
            Ld1nnSettings settings;
            settings.k = c.k;
            settings.resamples = c.resamples;
            RandomSource plain(seed);
            const Figures expected = Plain(stimuli, word, order, settings, plain);
            for (const int threads : {1, 2, 7}) {
                SCOPED_TRACE("threads " + std::to_string(threads));
                settings.threads = threads;
                RandomSource random(seed);
                ExpectSame(EvaluateOrder(stimuli, word, order, settings, random), expected);
                // The next draw after EvaluateOrder must equal the next draw after the reference,
                // so both took the same draws.
                EXPECT_EQ(random.Random(1 << 30), RandomSource(plain).Random(1 << 30));

                // Draws taken ahead, and draws taken for another order, which are taken again.
                RandomSource ahead(seed);
                // The draws are planned ahead and then used; the figures and the generator's end
                // state must match the reference's.
                const Ld1nnDraws draws = PlanDraws(word, order, settings.resamples, ahead);
                ExpectSame(EvaluateOrder(stimuli, word, order, settings, draws, ahead), expected);
                EXPECT_EQ(ahead.Random(1 << 30), RandomSource(plain).Random(1 << 30));
                // Draws planned for the reversed order do not fit this one. EvaluateOrder given
                // them must still give the reference's figures and leave the generator where the
                // reference does.
                std::vector<int> other = order;
                std::reverse(other.begin(), other.end());
                RandomSource elsewhere(seed);
                const Ld1nnDraws wrong = PlanDraws(word, other, settings.resamples, elsewhere);
                ExpectSame(EvaluateOrder(stimuli, word, order, settings, wrong, elsewhere),
                           expected);
                EXPECT_EQ(elsewhere.Random(1 << 30), RandomSource(plain).Random(1 << 30));
            }
        }
    }
}

} // namespace
