// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The match statistics of a text against the word list.
//
// The main window hands over the whole text of its text view (Windows-1251). The text is
// split into words of the letters А..я (every other byte separates words), each word is
// upper-cased and looked up in the word list, every word found is listed in the results
// view, and the heading lines get the number of words and the share of real words.

#include "dictionary/dictionarystore.h"
#include "output/messages.h"
#include "output/resultsview.h"

#include <cstdint>
#include <string_view>

// The share of matched words in whole percent: 100 / total, times matched, both in the
// 80-bit extended format, rounded to the nearest whole number (a half to the even one).
// total must be greater than 0.
std::int64_t MatchShare(int matched, int total);

// Empty text: the box "Вы ещё не сгенерили псевдотекст который желаете проверить"
// (warning) and nothing else. Otherwise loads the word list when nothing is held (a
// DictionaryError then ends it before the view is touched), fills the view (three
// heading lines, then one body line per word found) and shows it.
void MatchStatistics(std::string_view text, DictionaryStore& store, ResultsView& view,
                     MessageSink& messages);
