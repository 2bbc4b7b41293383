// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real-word share experiment: many texts, each tallied against the word list
// (TextTally), added one after another; for all words and for each word length, the share of
// each text that has such words (ShareSummary), and the words and matched words over all of
// them.

#include "measure/sharesummary.h"
#include "measure/texttally.h"

#include <vector>

// The texts of one row: all words, or the words of one length.
struct ShareFigures {
    ShareSummary shares; // one share per text that has such words
    long long words = 0; // over all texts
    long long matched = 0;

    // A text's counts; one without such words adds nothing.
    void Add(const MatchCounts& counts);
};

class ShareExperiment {
public:
    void AddText(const TextTally& tally);

    const ShareFigures& All() const { return all_; }
    // Indexed by word length (from 1); as long as the longest word of any text added.
    const std::vector<ShareFigures>& ByLength() const { return byLength_; }

private:
    ShareFigures all_;
    std::vector<ShareFigures> byLength_;
};
