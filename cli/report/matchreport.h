// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report of match: the counts of all words and of the distinct ones, matched and their
// share, then the same per word length. Text opens with the counts of all words; csv has
// them as its row "all", json as its members.

#include "cli/report/reporttable.h"
#include "measure/texttally.h"

#include <string>

std::string MatchReport(const TextTally& tally, ReportFormat format);
