// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/shareexperiment.h"

void ShareFigures::Add(const MatchCounts& counts) {
    // Skipping a text without such words keeps the division from zero; 30 matched of 40 adds a
    // share of 75 and adds 40 and 30 to the sums.
    if (counts.total > 0) {
        shares.Add(100.0 * counts.matched / counts.total);
        words += counts.total;
        matched += counts.matched;
    }
}

void ShareExperiment::AddText(const TextTally& tally) {
    all_.Add(tally.Occurrences());
    if (byLength_.size() < tally.ByLength().size()) {
        byLength_.resize(tally.ByLength().size());
    }
    // Index 0 holds no word length. Lengths this text lacks have a zero total, so Add ignores
    // them.
    for (std::size_t length = 1; length < tally.ByLength().size(); ++length) {
        byLength_[length].Add(tally.ByLength()[length].occurrences);
    }
}
