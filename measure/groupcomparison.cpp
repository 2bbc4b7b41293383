// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/groupcomparison.h"

#include <boost/math/distributions/students_t.hpp>

#include <cmath>

GroupSummary Summarise(const std::vector<double>& figures) {
    GroupSummary summary;
    summary.count = static_cast<int>(figures.size());
    // With no figures, count is 0, mean stays 0 and deviation is left out.
    if (figures.empty()) {
        return summary;
    }
    double sum = 0;
    for (const double x : figures) {
        sum += x;
    }
    summary.mean = sum / static_cast<double>(figures.size());
    if (figures.size() >= 2) {
        double squares = 0;
        for (const double x : figures) {
            squares += (x - summary.mean) * (x - summary.mean);
        }
        // Divides by n - 1 for the sample deviation; for figures 1 and 3, the mean is 2, the
        // squares sum to 2, and the deviation is sqrt(2 / 1) ≈ 1.41.
        summary.deviation = std::sqrt(squares / static_cast<double>(figures.size() - 1));
    }
    return summary;
}

double TwoSidedP(double t, double df) {
    const boost::math::students_t distribution(df);
    // complement gives the upper tail beyond |t|, which is doubled for both sides.
    return 2 * boost::math::cdf(boost::math::complement(distribution, std::fabs(t)));
}

GroupComparison CompareGroups(const std::vector<double>& first, const std::vector<double>& second) {
    GroupComparison c;
    c.first = Summarise(first);
    c.second = Summarise(second);
    if (c.first.count > 0 && c.second.count > 0) {
        c.difference = c.second.mean - c.first.mean;
    }
    // Both deviations exist only when each group has two or more figures, so difference is set and
    // n1 + n2 - 2 is at least 2.
    if (!c.first.deviation || !c.second.deviation) {
        return c;
    }
    const double n1 = c.first.count;
    const double n2 = c.second.count;
    const double v1 = *c.first.deviation * *c.first.deviation / n1;
    const double v2 = *c.second.deviation * *c.second.deviation / n2;
    const double pooled = std::sqrt(((n1 - 1) * *c.first.deviation * *c.first.deviation +
                                     (n2 - 1) * *c.second.deviation * *c.second.deviation) /
                                    (n1 + n2 - 2));
    if (pooled > 0) {
        c.d = *c.difference / pooled;
    }
    if (v1 + v2 > 0) {
        c.t = *c.difference / std::sqrt(v1 + v2);
        // For n1 = n2 = 2 with deviations 1, v1 = v2 = 0.5 and df = 1 / (0.25 + 0.25) = 2.
        c.df = (v1 + v2) * (v1 + v2) / (v1 * v1 / (n1 - 1) + v2 * v2 / (n2 - 1));
        c.p = TwoSidedP(*c.t, *c.df);
    }
    return c;
}
