// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/sharesummary.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// Welford's update keeps the mean and squares_ without storing the shares. With 10 then 20: the
// first share gives mean 10 and squares 0; the second gives delta 10, mean 15, and squares 10 x
// (20 - 15) = 50.
void ShareSummary::Add(double share) {
    ++count_;
    const double delta = share - mean_;
    mean_ += delta / count_;
    squares_ += delta * (share - mean_);
}

std::optional<double> ShareSummary::StandardDeviation() const {
    // A single share has no sample deviation. Shares of 10 and 20 give sqrt(50 / 1), about 7.07.
    if (count_ < 2) {
        return std::nullopt;
    }
    return std::sqrt(squares_ / (count_ - 1));
}

std::optional<std::pair<double, double>> ShareSummary::Interval95() const {
    const auto sd = StandardDeviation();
    if (!sd) {
        return std::nullopt;
    }
    const double half = StudentT975(count_ - 1) * *sd / std::sqrt(static_cast<double>(count_));
    return std::pair{mean_ - half, mean_ + half};
}

std::optional<std::pair<double, double>> ShareInterval95(const ShareSummary& summary,
                                                         long long words) {
    const auto sd = summary.StandardDeviation();
    if (!sd || words <= 0) {
        return std::nullopt;
    }
    // The shares are percents, so the mean is turned back into a proportion. Clamping it keeps p(1
    // - p) from going negative.
    const double p = std::clamp(summary.Mean() / 100, 0.0, 1.0);
    const double variance = *sd / 100 * (*sd / 100) / summary.Count();
    const auto all = static_cast<double>(words);
    // With mean 50 and sd 10 over 4 texts: p = 0.5, variance = 0.01 / 4 = 0.0025, and n = 0.25 /
    // 0.0025 = 100, or the word count if that is smaller. When there is no variance, or p is 0 or
    // 1, n is the word count.
    const double n = variance > 0 && p * (1 - p) > 0 ? std::min(p * (1 - p) / variance, all) : all;
    const double z = StudentT975(summary.Count() - 1);
    const double z2 = z * z;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    return std::pair{std::max(centre - half, 0.0) * 100, std::min(centre + half, 1.0) * 100};
}

double StudentT975(int degreesOfFreedom) {
    // Tabled values for few degrees of freedom, where the expansion below is poor.
    static constexpr double Table[] = {
        12.7062, 4.3027, 3.1824, 2.7764, 2.5706, 2.4469, 2.3646, 2.3060, 2.2622, 2.2281,
        2.2010,  2.1788, 2.1604, 2.1448, 2.1314, 2.1199, 2.1098, 2.1009, 2.0930, 2.0860,
        2.0796,  2.0739, 2.0687, 2.0639, 2.0595, 2.0555, 2.0518, 2.0484, 2.0452, 2.0423};
    constexpr int Tabled = static_cast<int>(std::size(Table));
    // Zero or negative degrees of freedom (fewer than two texts) have no quantile. Degrees 1 to 30
    // read the table at index degrees - 1.
    if (degreesOfFreedom <= 0) {
        return NAN;
    }
    if (degreesOfFreedom <= Tabled) {
        return Table[degreesOfFreedom - 1];
    }
    // Cornish-Fisher expansion around the normal quantile; off by less than 1e-5 here.
    const double z = 1.959963984540054;
    const double n = degreesOfFreedom;
    const double z3 = z * z * z;
    const double z5 = z3 * z * z;
    const double z7 = z5 * z * z;
    return z + (z3 + z) / (4 * n) + (5 * z5 + 16 * z3 + 3 * z) / (96 * n * n) +
           (3 * z7 + 19 * z5 + 17 * z3 - 15 * z) / (384 * n * n * n);
}
