// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/texttally.h"

TextTally::TextTally(const EntryTable& dictionary, bool countDistinct)
    : dictionary_(dictionary), countDistinct_(countDistinct) {}

TextTally::TextTally(std::string_view text, const EntryTable& dictionary, bool countDistinct)
    : TextTally(dictionary, countDistinct) {
    // Finish is called right after Add, so a word that runs to the end of the text is also
    // counted.
    Add(text);
    Finish();
}

void TextTally::Add(std::string_view piece) {
    // A word cut by the end of a piece waits in the splitter until the next piece arrives or
    // Finish is called.
    splitter_.Feed(piece, [this](const std::string& word) { Count(word); });
}

void TextTally::Finish() {
    splitter_.Finish([this](const std::string& word) { Count(word); });
}

void TextTally::Count(const std::string& word) {
    const auto holds = [this](std::string_view w) { return dictionary_.Contains(w); };
    // Without countDistinct, added is false, so the distinct counts stay at 0. held then comes
    // from a direct look-up in the list.
    const DistinctWords::Answer answer =
        countDistinct_ ? seen_.Add(word, holds) : DistinctWords::Answer{false, holds(word)};
    const bool found = answer.held;
    if (byLength_.size() <= word.size()) {
        byLength_.resize(word.size() + 1);
    }
    LengthTally& length = byLength_[word.size()];
    for (MatchCounts* counts : {&occurrences_, &length.occurrences}) {
        ++counts->total;
        counts->matched += found ? 1 : 0;
    }
    // Only a word's first occurrence counts toward the distinct totals, both overall and for its
    // length.
    if (answer.added) {
        for (MatchCounts* counts : {&distinct_, &length.distinct}) {
            ++counts->total;
            counts->matched += found ? 1 : 0;
        }
    }
}
