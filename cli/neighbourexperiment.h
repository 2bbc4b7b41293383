// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// experiment --neighbours: the mean OLD20 of each text's distinct words, over many texts.
//
// The word list is indexed once (each length when first needed); each text added is split as the
// word-list statistic splits it, its distinct words looked up (a word met in an earlier text
// answered from the run's NeighbourCache, so a run costs what its distinct words cost), and its
// mean OLD20 (over all its words and over its words of each length) added to a ShareSummary of that
// row. The report gives per row how many texts counted, the distinct words summed over them, and
// the mean, standard deviation and 95% confidence interval of the texts' mean OLD20.

#include "cli/neighbourcache.h"
#include "cli/reportformat.h"
#include "cli/sharesummary.h"
#include "dictionary/neighbourindex.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class NeighbourExperiment {
public:
    explicit NeighbourExperiment(const EntryTable& list);

    void AddText(std::string_view text);

    std::string Report(bool verse, int runs, std::uint64_t seed, ReportFormat format) const;

private:
    struct Row {
        ShareSummary old20; // one mean OLD20 per text that has such words
        long long words = 0;
    };

    NeighbourIndex index_;
    NeighbourCache cache_;
    Row all_;
    std::vector<Row> byLength_;
};
