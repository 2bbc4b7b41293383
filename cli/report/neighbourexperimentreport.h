// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report of experiment --neighbours: per row (all words, then each length) how many
// texts counted, their distinct words summed, and the mean, standard deviation and 95%
// confidence interval of the texts' mean OLD20.

#include "cli/report/reporttable.h"
#include "measure/neighbourexperiment.h"

#include <cstdint>
#include <string>

std::string NeighbourExperimentReport(const NeighbourExperiment& experiment, bool verse, int runs,
                                      std::uint64_t seed, ReportFormat format);
