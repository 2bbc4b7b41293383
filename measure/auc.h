// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The area under the ROC curve of a score that tells positives from negatives.
//
// The AUC is the chance that a positive drawn at random scores above a negative drawn at
// random, a tie counting half: the Mann-Whitney U over the product of the two counts. The
// scores are sorted once; each AUC is then one pass over the groups of equal scores, with
// a weight for every item (how many times a bootstrap sample drew it), so that thousands of
// resamples cost a pass each.

#include <optional>
#include <vector>

class RankedScores {
public:
    // positive[i]: whether item i is a positive.
    RankedScores(const std::vector<double>& scores, const std::vector<bool>& positive);

    // The AUC with item i counted weights[i] times; nothing when either side weighs 0.
    std::optional<double> Auc(const std::vector<int>& weights) const;
    // The AUC with every item counted once.
    std::optional<double> Auc() const;

    std::size_t Size() const { return order_.size(); }

private:
    std::vector<int> order_;     // the items by ascending score
    std::vector<int> groupEnds_; // the end (in order_) of each run of equal scores
    std::vector<bool> positive_;
};
