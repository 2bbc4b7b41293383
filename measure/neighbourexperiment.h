// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// experiment --neighbours: the mean OLD20 of each text's distinct words, over many texts.
//
// The word list is indexed once (each length when first needed); each text added is split as the
// word-list statistic splits it, its distinct words looked up (a word met in an earlier text
// answered from the run's NeighbourCache, so a run costs what its distinct words cost), and its
// mean OLD20 (over all its words and over its words of each length) added to a ShareSummary of that
// row. The report gives per row how many texts counted, the distinct words summed over them, and
// the mean, standard deviation and 95% confidence interval of the texts' mean OLD20
// (the tool writes it as its report).

#include "measure/neighbourcache.h"
#include "measure/sharesummary.h"
#include "neighbours/neighbourindex.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class NeighbourExperiment {
public:
    explicit NeighbourExperiment(const EntryTable& list);
    // With an index made elsewhere (one kept in the cache), of the list the texts meet.
    explicit NeighbourExperiment(std::unique_ptr<NeighbourIndex> index);

    void AddText(std::string_view text);

    // One row of the report: the texts' mean OLD20 over all their words, or over their
    // words of one length.
    struct Row {
        ShareSummary old20; // one mean OLD20 per text that has such words
        long long words = 0;
    };
    const Row& All() const { return all_; }
    // Indexed by length; rows of lengths no text had have no texts.
    const std::vector<Row>& ByLength() const { return byLength_; }

private:
    std::unique_ptr<NeighbourIndex> index_;
    NeighbourCache cache_;
    Row all_;
    std::vector<Row> byLength_;
};
