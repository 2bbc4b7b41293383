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

// The AUC counted over groups of equal scores, taken from the lowest score up: each
// positive of a group is above every negative of the groups below and ties with those of
// its own.
class AucTally {
public:
    void AddGroup(double groupPositives, double groupNegatives) {
        above_ += groupPositives * (negativesBelow_ + 0.5 * groupNegatives);
        negativesBelow_ += groupNegatives;
        positives_ += groupPositives;
    }
    // Nothing when either side weighs 0.
    std::optional<double> Auc() const {
        if (positives_ == 0 || negativesBelow_ == 0) {
            return std::nullopt;
        }
        return above_ / (positives_ * negativesBelow_);
    }

private:
    double negativesBelow_ = 0;
    double positives_ = 0;
    double above_ = 0; // pairs with the positive above, ties counting half
};

class RankedScores {
public:
    // positive[i]: whether item i is a positive.
    RankedScores(const std::vector<double>& scores, const std::vector<bool>& positive);

    // The AUC with item i counted weights[i] times; nothing when either side weighs 0.
    std::optional<double> Auc(const std::vector<int>& weights) const;
    // The AUC with every item counted once.
    std::optional<double> Auc() const;

    std::size_t Size() const { return order_.size(); }
    // The runs of equal scores, from the lowest, and the run of each item: a sample's AUC is
    // its positives and negatives counted by run, added up from the lowest run
    // (AucTally::AddGroup), as Auc(weights) adds them.
    std::size_t Groups() const { return groupEnds_.size(); }
    std::vector<int> GroupOfEach() const;

private:
    std::vector<int> order_;     // the items by ascending score
    std::vector<int> groupEnds_; // the end (in order_) of each run of equal scores
    std::vector<bool> positive_;
};
