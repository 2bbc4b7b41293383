// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real-word share over many texts: mean, standard deviation and the 95% confidence
// interval of the mean.
//
// Each text adds its share in percent (matched / total x 100, not rounded). The standard
// deviation is the sample one (n - 1); the interval is mean +- t x sd / sqrt(n) with
// Student's t for n - 1 degrees of freedom. Both need at least two texts.

#include <optional>
#include <utility>

class ShareSummary {
public:
    void Add(double share);

    int Count() const { return count_; }
    double Mean() const { return mean_; }
    std::optional<double> StandardDeviation() const;
    std::optional<std::pair<double, double>> Interval95() const;

private:
    int count_ = 0;
    double mean_ = 0;
    double squares_ = 0; // sum of squared deviations from the mean (Welford)
};

// The 95% interval of a mean share in percent (summary: one share per text, each in 0..100;
// words: the words of those texts), always within 0..100: Wilson's score interval for the
// mean share with the effective number of words of Korn and Graubard (1998), the mean's
// p(1 - p) over its variance (sd^2 / texts), at most the words themselves (all of them
// when the texts do not vary), and Student's t for texts - 1 degrees of freedom in place of
// the normal quantile. Far from 0 and 100 it is the mean +- t x sd / sqrt(n) of Interval95;
// near them it narrows on the side of the bound instead of crossing it. Needs two texts.
std::optional<std::pair<double, double>> ShareInterval95(const ShareSummary& summary,
                                                         long long words);

// The two-sided 95% quantile of Student's t distribution (its 0.975 point).
double StudentT975(int degreesOfFreedom);
