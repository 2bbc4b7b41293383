// SPDX-License-Identifier: GPL-3.0-or-later
// The summary of shares over texts: mean, sample standard deviation and the 95% interval
// of the mean with Student's t, worked out by hand; nothing where a figure needs more texts.

#include "measure/sharesummary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

TEST(ShareSummary, MeanDeviationAndInterval) {
    const struct {
        std::vector<double> shares;
        double mean;
        std::optional<double> sd;
        std::optional<double> half; // of the interval
    } cases[] = {
        {{}, 0, std::nullopt, std::nullopt},
        {{42.5}, 42.5, std::nullopt, std::nullopt},
        // sd 0: the interval is the mean alone.
        {{30, 30, 30}, 30, 0.0, 0.0},
        // Squares 2.25 + 0.25 + 0.25 + 2.25 = 5 over 3; t(3) = 3.1824.
        {{1, 2, 3, 4}, 2.5, std::sqrt(5.0 / 3), 3.1824 * std::sqrt(5.0 / 3) / 2},
        // sd sqrt(2); t(1) = 12.7062.
        {{10, 12}, 11, std::sqrt(2.0), 12.7062 * std::sqrt(2.0) / std::sqrt(2.0)},
        // Large values: no cancellation in the running sums.
        {{1e9 + 1, 1e9 + 3}, 1e9 + 2, std::sqrt(2.0), 12.7062},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.shares));
        ShareSummary summary;
        for (const double share : c.shares) {
            summary.Add(share);
        }
        EXPECT_EQ(summary.Count(), static_cast<int>(c.shares.size()));
        EXPECT_NEAR(summary.Mean(), c.mean, 1e-9);
        ASSERT_EQ(summary.StandardDeviation().has_value(), c.sd.has_value());
        ASSERT_EQ(summary.Interval95().has_value(), c.half.has_value());
        if (c.sd) {
            EXPECT_NEAR(*summary.StandardDeviation(), *c.sd, 1e-9);
            EXPECT_NEAR(summary.Interval95()->first, c.mean - *c.half, 1e-7);
            EXPECT_NEAR(summary.Interval95()->second, c.mean + *c.half, 1e-7);
        }
    }
}

TEST(ShareSummary, TheShareIntervalStaysWithin0To100) {
    // Figures worked out by hand: the effective words p(1 - p) / (sd^2 / n), at most the
    // words, and Wilson's interval with Student's t.
    const struct {
        const char* name;
        std::vector<double> shares;
        long long words;
        std::optional<std::pair<double, double>> interval;
    } cases[] = {
        {"one text", {40}, 100, std::nullopt},
        {"no words", {0, 0}, 0, std::nullopt},
        {"symmetric about a half (25 effective words)", {40, 60}, 1000, {{3.47275, 96.52725}}},
        {"near 0: the t interval would reach -11.7", {0, 2}, 100, {{0.006058, 62.74267}}},
        {"near 100: the t interval would reach 113.7", {98, 100}, 100, {{37.25733, 99.99394}}},
        {"no word matched in any text: from 0, as wide as the words allow",
         {0, 0, 0},
         300,
         {{0, 5.812389}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShareSummary summary;
        for (const double share : c.shares) {
            summary.Add(share);
        }
        const auto interval = ShareInterval95(summary, c.words);
        ASSERT_EQ(interval.has_value(), c.interval.has_value());
        if (c.interval) {
            EXPECT_NEAR(interval->first, c.interval->first, 1e-4);
            EXPECT_NEAR(interval->second, c.interval->second, 1e-4);
        }
    }
    // Many texts far from the bounds, of more words than their spread asks: the t interval
    // of the mean.
    ShareSummary many;
    for (int i = 0; i < 200; ++i) {
        many.Add(30 + (i % 7));
    }
    const auto wilson = ShareInterval95(many, 200 * 10000);
    ASSERT_TRUE(wilson);
    EXPECT_NEAR(wilson->first, many.Interval95()->first, 0.01);
    EXPECT_NEAR(wilson->second, many.Interval95()->second, 0.01);
}

TEST(ShareSummary, StudentQuantileTabledAndExpanded) {
    // The 0.975 points of Student's t as statistical tables give them.
    const struct {
        int df;
        double t;
    } cases[] = {{1, 12.7062},  {2, 4.3027},    {10, 2.2281},       {29, 2.0452},
                 {30, 2.0423},  {31, 2.0395},   {40, 2.0211},       {60, 2.0003},
                 {100, 1.9840}, {1000, 1.9623}, {1'000'000, 1.9600}};
    for (const auto& c : cases) {
        EXPECT_NEAR(StudentT975(c.df), c.t, 1e-4) << "df " << c.df;
    }
    EXPECT_TRUE(std::isnan(StudentT975(0)));
    EXPECT_TRUE(std::isnan(StudentT975(-3)));
}

} // namespace
