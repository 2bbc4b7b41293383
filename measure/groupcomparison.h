// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two groups of figures compared: each group's mean and standard deviation, the difference
// of the means, Welch's t test and Cohen's d.
//
// Welch's t is the difference of the means over its standard error, each group with its own
// variance; its degrees of freedom are Welch and Satterthwaite's, and its two-sided p comes
// from Student's t distribution of Boost.Math. Cohen's d is the difference over the pooled
// standard deviation. The difference, t and d are the second group's less the first's. A
// figure that cannot be worked out (fewer than two figures in a group, no variance at all)
// is left out.

#include <optional>
#include <vector>

struct GroupSummary {
    int count = 0;
    double mean = 0;                 // meaningful when count > 0
    std::optional<double> deviation; // the sample standard deviation; two figures or more
};

struct GroupComparison {
    GroupSummary first;
    GroupSummary second;
    std::optional<double> difference; // second.mean - first.mean
    std::optional<double> t;
    std::optional<double> df;
    std::optional<double> p; // two-sided
    std::optional<double> d; // Cohen's d
};

GroupSummary Summarise(const std::vector<double>& figures);

GroupComparison CompareGroups(const std::vector<double>& first, const std::vector<double>& second);

// The two-sided p of t under Student's t distribution with df degrees of freedom.
double TwoSidedP(double t, double df);
