// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The word list statistic of one text, with what the window does not show.
//
// The text is split with the window's own splitter (TextWordSplitter), each word looked
// up in the held list; total and matched are what the window counts (every occurrence),
// the share is the window's MatchShare. Beside them: the distinct words, and both counts
// per word length in letters. The text may come in pieces (Add, then Finish), so that a
// long input is never held whole: what grows is the set of distinct words.

#include "dictionary/entrytable.h"
#include "measure/distinctwords.h"
#include "measure/matchshare.h"
#include "text/textwords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct LengthTally {
    MatchCounts occurrences;
    MatchCounts distinct;
};

class TextTally {
public:
    // An empty tally; countDistinct false leaves the distinct counts at 0 (the experiment
    // needs none). dictionary must outlive the tally.
    explicit TextTally(const EntryTable& dictionary, bool countDistinct = true);
    // The tally of a whole text.
    TextTally(std::string_view text, const EntryTable& dictionary, bool countDistinct = true);

    // The next piece of the text (Windows-1251).
    void Add(std::string_view piece);
    // The end of the text: counts a word that runs to it.
    void Finish();

    const MatchCounts& Occurrences() const { return occurrences_; }
    const MatchCounts& Distinct() const { return distinct_; }
    // Indexed by word length; lengths without words have zero counts. Empty when the
    // text has no words.
    const std::vector<LengthTally>& ByLength() const { return byLength_; }

private:
    void Count(const std::string& word);

    const EntryTable& dictionary_;
    bool countDistinct_;
    TextWordSplitter splitter_;
    DistinctWords seen_;
    MatchCounts occurrences_;
    MatchCounts distinct_;
    std::vector<LengthTally> byLength_;
};
