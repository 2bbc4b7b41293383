// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/auc.h"

#include <algorithm>
#include <numeric>

// The stable sort keeps equal scores in item order; a run ends where the next score differs.
// Example: scores {0.2, 0.1, 0.2} give order_ {1, 0, 2} and groupEnds_ {1, 3}.
RankedScores::RankedScores(const std::vector<double>& scores, const std::vector<bool>& positive)
    : order_(scores.size()), positive_(positive) {
    std::iota(order_.begin(), order_.end(), 0);
    std::stable_sort(order_.begin(), order_.end(),
                     [&](int a, int b) { return scores[a] < scores[b]; });
    for (std::size_t i = 0; i < order_.size(); ++i) {
        if (i + 1 == order_.size() || scores[order_[i]] != scores[order_[i + 1]]) {
            groupEnds_.push_back(static_cast<int>(i + 1));
        }
    }
}

// weights needs one value per item, indexed by item number; each run's weighted positives and
// negatives go to the tally from the lowest score up.
std::optional<double> RankedScores::Auc(const std::vector<int>& weights) const {
    AucTally tally;
    int start = 0;
    for (const int end : groupEnds_) {
        double groupPositives = 0;
        double groupNegatives = 0;
        for (int i = start; i < end; ++i) {
            const int item = order_[static_cast<std::size_t>(i)];
            const double weight = weights[static_cast<std::size_t>(item)];
            (positive_[static_cast<std::size_t>(item)] ? groupPositives : groupNegatives) += weight;
        }
        tally.AddGroup(groupPositives, groupNegatives);
        start = end;
    }
    return tally.Auc();
}

std::optional<double> RankedScores::Auc() const {
    return Auc(std::vector<int>(order_.size(), 1));
}

// Items of the same run get the same index, counting from 0 at the lowest score, matching the
// order Auc passes runs to AucTally.
std::vector<int> RankedScores::GroupOfEach() const {
    std::vector<int> group(order_.size());
    int start = 0;
    for (std::size_t g = 0; g < groupEnds_.size(); ++g) {
        for (int i = start; i < groupEnds_[g]; ++i) {
            group[static_cast<std::size_t>(order_[static_cast<std::size_t>(i)])] =
                static_cast<int>(g);
        }
        start = groupEnds_[g];
    }
    return group;
}
