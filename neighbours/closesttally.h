// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one neighbour search has met so far: the nearest entry, N (entries at distance 1),
// and the closest distances in a heap with the largest on top. The search hands every
// entry it measures to Take and asks Needed how far an entry may lie and still count; the
// answer is Result.
//
// Once the heap is full its top is the limit: an entry farther away changes neither the
// mean, nor the nearest entry, nor N (the top is at least 1, as only one distinct entry
// equals the word). Until then every entry counts. The result does not depend on the
// order the entries come in.

#include "neighbours/neighbourindex.h"

#include <algorithm>
#include <array>
#include <climits>

class ClosestTally {
public:
    // The largest distance at which an entry can still change anything: the top of the
    // heap when N or the nearest entry could gain from one there, else one less (one more
    // entry as far as the top leaves the mean as it is). NeededFor: for an entry of the
    // given slot (a tie for the nearest entry goes to the earlier slot).
    int Needed() const { return limit_ >= 2 && best_ < limit_ ? limit_ - 1 : limit_; }
    int NeededFor(int slot) const { return NeededPastNearest(slot > bestSlot_); }
    // NeededFor an entry whose slot lies past the nearest entry's, or not.
    int NeededPastNearest(bool past) const {
        return limit_ >= 2 && (best_ < limit_ || past) ? limit_ - 1 : limit_;
    }

    // The slot of the nearest entry so far (INT_MAX before the first).
    int NearestSlot() const { return bestSlot_; }

    // Whether NeededFor answers differently for different slots (a tie for the nearest
    // entry at the limit): otherwise it is Needed, and the slot need not be looked up.
    bool SlotCounts() const { return limit_ >= 2 && best_ >= limit_; }

    void Take(int distance, int slot) {
        if (distance < best_ || (distance == best_ && slot < bestSlot_)) {
            best_ = distance;
            bestSlot_ = slot;
        }
        n_ += distance == 1 ? 1 : 0;
        if (count_ < NeighbourIndex::Closest) {
            closest_[static_cast<std::size_t>(count_++)] = distance;
            std::push_heap(closest_.begin(), closest_.begin() + count_);
        } else if (distance < closest_[0]) {
            std::pop_heap(closest_.begin(), closest_.end());
            closest_.back() = distance;
            std::push_heap(closest_.begin(), closest_.end());
        }
        if (count_ == NeighbourIndex::Closest) {
            limit_ = closest_[0];
        }
    }

    Neighbours Result() const {
        Neighbours result;
        result.n = n_;
        if (count_ > 0) {
            result.nearest = bestSlot_;
            result.distance = best_;
            result.closestCount = count_;
            for (int i = 0; i < count_; ++i) {
                result.closestSum += closest_[static_cast<std::size_t>(i)];
            }
        }
        return result;
    }

private:
    std::array<int, NeighbourIndex::Closest> closest_{};
    int count_ = 0;
    int limit_ = INT_MAX;
    int best_ = INT_MAX;
    int bestSlot_ = INT_MAX;
    int n_ = 0;
};
