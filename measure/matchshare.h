// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's match statistic of one text, without its output.
//
// The text (Windows-1251) is split into words of the letters А..я (every other byte
// separates words), each word is upper-cased and looked up in the held word list: every
// word counts, every word found counts as matched and is kept in the order it comes, and
// the share of matched words is given in whole percent. The window's statistic
// (MatchStatistics) writes this into its results view; TextTally counts the same with
// what the window does not show.

#include "dictionary/entrytable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The share of matched words in whole percent: 100 / total, times matched, both in the
// 80-bit extended format, rounded to the nearest whole number (a half to the even one).
// total must be greater than 0.
std::int64_t MatchShare(int matched, int total);

struct MatchCounts {
    int total = 0;
    int matched = 0;

    // The window's share in whole percent; nothing when there are no words.
    std::optional<std::int64_t> Share() const;
};

// What the window's statistic finds in a text.
struct TextMatches {
    MatchCounts counts;
    // The words found, upper-cased, each time it comes, in the order of the text.
    std::vector<std::string> found;
};

// The words of text looked up in dictionary.
TextMatches MatchText(std::string_view text, const EntryTable& dictionary);
