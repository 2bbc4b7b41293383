// SPDX-License-Identifier: GPL-3.0-or-later
// The verdict line of a stimulus set's check, from made-up figures: the measures that differ
// with their d, the largest first, before what LD1NN shows; too few items a side to tell.

#include "measure/stimulusverdict.h"

#include <gtest/gtest.h>

namespace {

// A measure's comparison: p and d when given; no p means no spread on either side.
struct Figures {
    std::optional<double> p;
    std::optional<double> d;
    double difference = 0;
};

StimulusEvaluation Evaluation(std::size_t perSide, const std::vector<Figures>& measures, double auc,
                              double low, double high) {
    StimulusEvaluation e;
    e.words.resize(perSide);
    e.nonwords.resize(perSide);
    for (std::size_t m = 0; m < measures.size(); ++m) {
        GroupComparison c;
        c.first.count = static_cast<int>(perSide);
        c.second.count = static_cast<int>(perSide);
        c.difference = measures[m].difference;
        c.p = measures[m].p;
        c.d = measures[m].d;
        e.table.push_back({MeasureNames[m], c});
    }
    e.ld1nn.auc = auc;
    e.ld1nn.low = low;
    e.ld1nn.high = high;
    return e;
}

TEST(VerdictLine, NamesWhatTheTableAndLd1nnShow) {
    const Figures same{0.9, 0.01};
    struct Case {
        const char* name;
        StimulusEvaluation evaluation;
        const char* line;
    };
    const Case cases[] = {
        {"matched and not told apart",
         Evaluation(60, {same, same, same, same, same, same}, 0.5, 0.4, 0.6),
         "matched on length, syllables, OLD20, N, distance and bigram frequency; the non-words "
         "cannot be told from the words by their neighbours (AUC 0.50, 95% interval "
         "0.40\u20130.60)"},
        {"two measures differ: the larger d first",
         Evaluation(60, {same, same, {0.048, 0.38}, {0.005, -1.08}, same, same}, 0.5, 0.4, 0.6),
         "matched on length, syllables, distance and bigram frequency; differs on N (d = -1.08) "
         "and OLD20 (d = 0.38); the non-words cannot be told from the words by their "
         "neighbours (AUC 0.50, 95% interval 0.40\u20130.60)"},
        {"biased, and a measure without spread that differs",
         Evaluation(20,
                    {{std::nullopt, std::nullopt, 1},
                     {std::nullopt, std::nullopt, 0},
                     same,
                     same,
                     {0.001, 0.004},
                     same},
                    0.8, 0.7, 0.9),
         "matched on syllables, OLD20, N and bigram frequency; differs on length (no spread "
         "within either side) and distance (d = 0.00); the non-words can be told from the words "
         "by their neighbours (AUC 0.80, 95% interval 0.70\u20130.90): the set is biased"},
        {"too few a side: nothing called matched, the difference named",
         Evaluation(2, {same, same, {0.01, 1.5}, same, same, same}, 1, 1, 1),
         "differs on OLD20 (d = 1.50); too few stimuli to tell whether the non-words can be told "
         "from the words by their neighbours (2 words and 2 non-words, fewer than 20 a side; AUC "
         "1.00, 95% interval 1.00\u20131.00)"},
        {"one fewer than enough on one side",
         Evaluation(19, {same, same, same, same, same, same}, 0.5, 0.3, 0.7),
         "too few stimuli to tell whether the non-words can be told from the words by their "
         "neighbours (19 words and 19 non-words, fewer than 20 a side; AUC 0.50, 95% interval "
         "0.30\u20130.70)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VerdictLine(c.evaluation), c.line);
    }
    // A negative d that rounds to zero is written without its sign.
    EXPECT_NE(
        VerdictLine(Evaluation(30, {same, same, same, same, {0.01, -0.004}, same}, 0.5, 0.4, 0.6))
            .find("distance (d = 0.00)"),
        std::string::npos);
    // Too few items a side: no verdict of bias either way.
    EXPECT_FALSE(Evaluation(19, {}, 1, 1, 1).Biased());
    EXPECT_EQ(Evaluation(20, {}, 1, 0.9, 1).Biased(), true);
}

} // namespace
