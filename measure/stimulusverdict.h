// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one plain line that sums up a stimulus set's evaluation (stimulusevaluation.h): what
// the matching table shows, then what LD1NN shows.
//
// The matching part names the measures whose words and non-words differ (Welch's p below
// .05, the largest Cohen's d first, with its d) and those they are matched on. The LD1NN
// part says whether the non-words can be told from the words by their neighbours, with
// the AUC and its 95% interval, unless a side holds fewer than LeastItemsASide items
// (stimulusevaluation.h): then the interval is too wide to tell, and the line says so (and names no
// measure as matched, since so few items hide most differences).

#include "measure/stimulusevaluation.h"

#include <string>

// The line (UTF-8, no line end).
std::string VerdictLine(const StimulusEvaluation& evaluation);
