// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a search engine's result page: did it find the word, and with how many results.
//
// The page is the root element's inner mark-up in the legacy form (upper-case element
// names, bare attribute values), as Windows-1251 text. Three fixed markers are looked for,
// byte for byte: the results marker, a count marker (the approximate one wins whenever it
// occurs, else the exact one) and the query marker followed directly by the word. The
// word counts as found when the results marker and a count marker both occur; the count
// text is what stands between the count marker's end and the query marker.

#include <cstdint>
#include <string>
#include <string_view>

struct ResultPage {
    bool found = false;
    // The count as the page wrote it, separators and all ("1,230"); empty when the query
    // marker is missing or stands before the count marker's end.
    std::string raw;
    // The value of raw's decimal digits, other characters dropped; 0 without digits. A
    // count beyond the 64-bit range is held at its largest value.
    std::int64_t count = 0;
};

ResultPage ReadResultPage(std::string_view page, std::string_view word);
