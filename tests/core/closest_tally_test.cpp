// SPDX-License-Identifier: GPL-3.0-or-later
#include "neighbours/closesttally.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace {

struct Met {
    int distance;
    int slot;
};

ClosestTally TallyOf(const std::vector<Met>& met) {
    ClosestTally tally;
    for (const Met& m : met) {
        tally.Take(m.distance, m.slot);
    }
    return tally;
}

// Twenty entries at the given distances, slots 100, 101, ...
std::vector<Met> Twenty(int distance, int last) {
    std::vector<Met> met;
    for (int i = 0; i < 19; ++i) {
        met.push_back({distance, 100 + i});
    }
    met.push_back({last, 119});
    return met;
}

// How far an entry may lie and still change anything, once twenty are met: the 20th
// closest distance, or one less where only the mean could change (an entry at that
// distance would replace one just as far) and neither N nor the nearest entry can.
TEST(ClosestTally, NeededAsTheTwentyClosestTighten) {
    const struct {
        const char* name;
        std::vector<Met> met;
        int needed;
        int neededForSlot50;  // an earlier slot than every one met
        int neededForSlot500; // a later one
    } cases[] = {
        {"nothing met: everything counts", {}, INT_MAX, INT_MAX, INT_MAX},
        {"two met: everything counts (one short of the most there is)",
         {{3, 1}, {3, 2}},
         INT_MAX - 1,
         INT_MAX - 1,
         INT_MAX - 1},
        {"the nearest closer than the 20th", Twenty(4, 2), 3, 3, 3},
        {"all twenty as far: a tie for the nearest goes to an earlier slot", Twenty(4, 4), 4, 4, 3},
        {"all twenty at 1: N still counts every one at 1", Twenty(1, 1), 1, 1, 1},
        {"the word itself and nineteen at 1", Twenty(1, 0), 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ClosestTally tally = TallyOf(c.met);
        EXPECT_EQ(tally.Needed(), c.needed);
        EXPECT_EQ(tally.NeededFor(50), c.neededForSlot50);
        EXPECT_EQ(tally.NeededFor(500), c.neededForSlot500);
        // Where the slot cannot matter the search skips looking it up.
        if (c.neededForSlot50 != c.neededForSlot500) {
            EXPECT_TRUE(tally.SlotCounts());
        }
        if (!tally.SlotCounts()) {
            EXPECT_EQ(tally.NeededFor(50), tally.Needed());
            EXPECT_EQ(tally.NeededFor(500), tally.Needed());
        }
    }
}

// The result is the same whatever order the entries come in: the nearest is the first slot
// at the least distance, N counts the ones at 1, and the sum is over the twenty closest.
TEST(ClosestTally, ResultDoesNotDependOnTheOrder) {
    std::vector<Met> met;
    for (int slot = 0; slot < 40; ++slot) {
        met.push_back({1 + (slot * 7) % 5, 40 - slot}); // distances 1..5, slots 40 down to 1
    }
    Neighbours expected;
    expected.nearest = 5; // distance 1 at slots 40, 35, ..., 5
    expected.distance = 1;
    expected.n = 8;
    expected.closestSum = 8 * 1 + 8 * 2 + 4 * 3; // eight each at 1 and 2, then four at 3
    expected.closestCount = 20;
    std::mt19937 random(3);
    for (int round = 0; round < 20; ++round) {
        std::shuffle(met.begin(), met.end(), random);
        EXPECT_EQ(TallyOf(met).Result(), expected) << "round " << round;
    }
    EXPECT_EQ(TallyOf({}).Result(), Neighbours());
}

} // namespace
