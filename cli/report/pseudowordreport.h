// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report of pseudowords: every pseudo-word with its measures, and for matched words
// their template's measures and the differences.
//
// Per word: length, syllables (vowels), the nearest entry of the list and its distance,
// N and OLD20 as match --neighbours names them, and the mean positional bigram frequency.
// Matched words add the template, the letters changed and the differences of OLD20 and
// of the bigram frequency (the word's less the template's). text is aligned columns (a
// block per template), csv one row per word, json one object.

#include "cli/report/reporttable.h"
#include "dictionary/entrytable.h"
#include "measure/pseudowords.h"

#include <string>
#include <vector>

std::string ChainedReport(const std::vector<MeasuredWord>& words, const EntryTable& list,
                          ReportFormat format);

std::string MatchedReport(const std::vector<TemplateMatch>& matches, const EntryTable& list,
                          ReportFormat format);
