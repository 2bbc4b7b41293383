// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/neighbourexperiment.h"

#include "measure/textneighbours.h"

namespace {

// A text with no words for this row gives no mean. It then counts neither as a text nor toward the
// row's words.
void Add(ShareSummary& summary, long long& words, const NeighbourCounts& counts) {
    if (const auto mean = counts.MeanOld20()) {
        summary.Add(*mean);
        words += counts.words;
    }
}

} // namespace

NeighbourExperiment::NeighbourExperiment(const EntryTable& list)
    : NeighbourExperiment(std::make_unique<NeighbourIndex>(list, NeighbourIndex::OnDemand{})) {}

// cache_ is declared after index_, so it is built on the index already moved in.
NeighbourExperiment::NeighbourExperiment(std::unique_ptr<NeighbourIndex> index)
    : index_(std::move(index)), cache_(*index_) {}

void NeighbourExperiment::AddText(std::string_view text) {
    TextNeighbours neighbours;
    neighbours.AddText(text);
    neighbours.Find(cache_);
    Add(all_.old20, all_.words, neighbours.All());
    const auto byLength = neighbours.ByLength();
    // byLength_ only grows, so the rows of longer lengths from earlier texts are kept.
    if (byLength_.size() < byLength.size()) {
        byLength_.resize(byLength.size());
    }
    // Row 0 is never added to, so it always stays without texts.
    for (std::size_t length = 1; length < byLength.size(); ++length) {
        Add(byLength_[length].old20, byLength_[length].words, byLength[length]);
    }
}
