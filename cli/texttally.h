#pragma once
// The word list statistic of one text, with what the window does not show.
//
// The text is split with the window's own splitter (ForEachTextWord), each word looked up
// in the held list; total and matched are what the window counts (every occurrence), the
// share is the window's MatchShare. Beside them: the distinct words, and both counts per
// word length in letters.

#include "dictionary/entrytable.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct MatchCounts {
    int total = 0;
    int matched = 0;

    // The window's share in whole percent; nothing when there are no words.
    std::optional<std::int64_t> Share() const;
};

struct LengthTally {
    MatchCounts occurrences;
    MatchCounts distinct;
};

class TextTally {
public:
    // countDistinct false leaves the distinct counts at 0 (the experiment needs none).
    TextTally(std::string_view text, const EntryTable& dictionary, bool countDistinct = true);

    const MatchCounts& Occurrences() const { return occurrences_; }
    const MatchCounts& Distinct() const { return distinct_; }
    // Indexed by word length; lengths without words have zero counts. Empty when the
    // text has no words.
    const std::vector<LengthTally>& ByLength() const { return byLength_; }

private:
    MatchCounts occurrences_;
    MatchCounts distinct_;
    std::vector<LengthTally> byLength_;
};
