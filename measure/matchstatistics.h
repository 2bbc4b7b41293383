// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The match statistics of a text against the word list, as the main window shows them.
//
// The main window hands over the whole text of its text view (Windows-1251). The words are
// counted and looked up as MatchText does (matchshare.h); every word found is listed in the
// results view, and the heading lines get the number of words and the share of real words.

#include "dictionary/dictionarystore.h"
#include "measure/matchshare.h"
#include "output/messages.h"
#include "output/resultsview.h"

#include <string_view>

// Empty text: the box "Вы ещё не сгенерили псевдотекст который желаете проверить"
// (warning) and nothing else. Otherwise loads the word list when nothing is held (a
// DictionaryError then ends it before the view is touched), fills the view (three
// heading lines, then one body line per word found) and shows it.
void MatchStatistics(std::string_view text, DictionaryStore& store, ResultsView& view,
                     MessageSink& messages);
