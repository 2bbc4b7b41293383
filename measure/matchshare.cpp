// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/matchshare.h"

#include "text/textwords.h"

#include <cmath>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "the share is computed in the 80-bit extended format");

std::int64_t MatchShare(int matched, int total) {
    // Dividing first and then multiplying fixes the result: 1 of 8 gives 100/8 = 12.5 exactly, and
    // the half goes to the even 12; 1 of 3 gives 33.33…, so 33.
    const long double quotient = 100.0L / static_cast<long double>(total);
    const long double product = quotient * static_cast<long double>(matched);
    // Nearest whole number, an exact half to the even neighbour, whatever the rounding
    // mode of the moment.
    const long double floor = std::floor(product);
    const long double fraction = product - floor;
    auto share = static_cast<std::int64_t>(floor);
    // std::floor and these comparisons do not depend on the current rounding mode. An odd whole
    // part takes the half upward: 3 of 8 is 37.5, which becomes 38.
    if (fraction > 0.5L || (fraction == 0.5L && share % 2 != 0)) {
        ++share;
    }
    return share;
}

std::optional<std::int64_t> MatchCounts::Share() const {
    // A zero or negative total gives no share, so MatchShare never divides by zero.
    if (total <= 0) {
        return std::nullopt;
    }
    return MatchShare(matched, total);
}

TextMatches MatchText(std::string_view text, const EntryTable& dictionary) {
    TextMatches matches;
    // Every occurrence counts, so a word found twice is pushed twice and stays in the order of the
    // text.
    ForEachTextWord(text, [&](const std::string& word) {
        ++matches.counts.total;
        if (dictionary.Contains(word)) {
            ++matches.counts.matched;
            matches.found.push_back(word);
        }
    });
    return matches;
}
