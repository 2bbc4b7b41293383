// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The head every experiment report opens with: in text, what the run was and what the
// figures are; in JSON, the run's kind, measure, number of texts and seed.

#include "cli/report/reporttable.h"
#include "measure/sharesummary.h"

#include <cstdint>
#include <string>
#include <vector>

// measure: the JSON name of what was measured, or empty for the real-word share; figures:
// what one text's figure is, and interval what its interval is, for the text's title.
std::vector<ReportTable>
ExperimentHead(bool verse, int runs, std::uint64_t seed, const std::string& measure,
               const std::string& figures,
               const std::string& interval = "95% confidence interval of the mean");

// A summary's mean, standard deviation and the two ends of its 95% interval (Student's t,
// or interval when given), each nothing when there are too few texts for it.
std::vector<ReportValue>
SummaryValues(const ShareSummary& summary,
              std::optional<std::pair<double, double>> interval = std::nullopt);
