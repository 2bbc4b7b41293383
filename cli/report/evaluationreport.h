// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report of evaluate: the matching table of a stimulus set and its LD1NN figures.
//
// Text: the counts, a table with a row per measure (the words' and non-words' mean and
// standard deviation, the difference, Welch's t, its degrees of freedom and two-sided p,
// Cohen's d), the LD1NN figures and the verdict line; with the stimuli's scores, a table of
// them in presentation order. csv: one table whose kind column says what a row is
// ("measure", "ld1nn", "item"); json: one object with measures, ld1nn and items.

#include "cli/report/reporttable.h"
#include "measure/stimulusevaluation.h"

#include <cstdint>
#include <string>

struct EvaluationFacts {
    int wordRepeats = 0;    // items left out as repeats within the words
    int nonwordRepeats = 0; // the same within the non-words
    std::uint64_t seed = 0;
    EvaluationSettings settings;
};

std::string EvaluationReport(const StimulusEvaluation& evaluation, const EvaluationFacts& facts,
                             bool perItem, ReportFormat format);
