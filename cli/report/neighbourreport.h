// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report of match --neighbours: for every distinct word of a text its nearest entry of
// the word list, that distance, N and OLD20; and the summary over all words and per word
// length: how many, the share with N > 0, the mean OLD20. Formats as for match: text, csv
// (one table, a kind column telling summary rows from word rows), json.

#include "cli/report/reporttable.h"
#include "dictionary/entrytable.h"
#include "measure/textneighbours.h"

#include <string>
#include <string_view>

// The report of words already looked up; list is the list the index was built from.
std::string NeighbourReport(const TextNeighbours& neighbours, const EntryTable& list,
                            ReportFormat format);
