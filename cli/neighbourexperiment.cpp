// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/neighbourexperiment.h"

#include "cli/textneighbours.h"

#include <cstdio>

namespace {

// Only counts that have a mean OLD20 are added: the mean becomes one sample and words grows by the
// words behind it. A count with no mean adds neither, so samples and words stay in step.
void Add(ShareSummary& summary, long long& words, const NeighbourCounts& counts) {
    if (const auto mean = counts.MeanOld20()) {
        summary.Add(*mean);
        words += counts.words;
    }
}

} // namespace

// cache_ is built from index_, so it depends on index_ being constructed first.
NeighbourExperiment::NeighbourExperiment(const EntryTable& list)
    : index_(list, NeighbourIndex::OnDemand{}), cache_(index_) {}

// Each text is measured on its own, with its neighbours found through the shared cache; its means
// for all words and for each length each add one sample to the matching row.
void NeighbourExperiment::AddText(std::string_view text) {
    TextNeighbours neighbours;
    neighbours.AddText(text);
    neighbours.Find(cache_);
    Add(all_.old20, all_.words, neighbours.All());
    const auto byLength = neighbours.ByLength();
    // byLength_ grows to the longest length seen in any text and never shrinks; a length that no
    // text had keeps a row with Count 0.
    if (byLength_.size() < byLength.size()) {
        byLength_.resize(byLength.size());
    }
    for (std::size_t length = 1; length < byLength.size(); ++length) {
        Add(byLength_[length].old20, byLength_[length].words, byLength[length]);
    }
}

std::string NeighbourExperiment::Report(bool verse, int runs, std::uint64_t seed,
                                        ReportFormat format) const {
    // row formats one Row: the mean exists only when there are samples, and the standard deviation
    // and the 95% interval come from the summary and may each be empty.
    const auto row = [&](const std::string& length, const Row& r) -> std::string {
        const ShareSummary& s = r.old20;
        const auto interval = s.Interval95();
        const auto mean = s.Count() > 0 ? std::optional<double>(s.Mean()) : std::nullopt;
        const auto low = interval ? std::optional<double>(interval->first) : std::nullopt;
        const auto high = interval ? std::optional<double>(interval->second) : std::nullopt;
        const auto sd = s.StandardDeviation();
        switch (format) {
        case ReportFormat::Text: {
            char line[200];
            // Figure is given 3 for the text table and 6 for CSV and JSON.
            std::snprintf(line, sizeof line, "%6s %7d %10lld %7s %7s %7s .. %s\n", length.c_str(),
                          s.Count(), r.words, Figure(mean, 3, format).c_str(),
                          Figure(sd, 3, format).c_str(), Figure(low, 3, format).c_str(),
                          Figure(high, 3, format).c_str());
            return line;
        }
        case ReportFormat::Csv:
            return length + "," + std::to_string(s.Count()) + "," + std::to_string(r.words) + "," +
                   Figure(mean, 6, format) + "," + Figure(sd, 6, format) + "," +
                   Figure(low, 6, format) + "," + Figure(high, 6, format) + "\n";
        case ReportFormat::Json:
            break;
        }
        return "\"texts\": " + std::to_string(s.Count()) +
               ", \"words\": " + std::to_string(r.words) +
               ", \"mean\": " + Figure(mean, 6, format) + ", \"sd\": " + Figure(sd, 6, format) +
               ", \"ci95Low\": " + Figure(low, 6, format) +
               ", \"ci95High\": " + Figure(high, 6, format);
    };

    std::string report;
    switch (format) {
    case ReportFormat::Text:
        report = std::to_string(runs) + (verse ? " verse" : " prose") + " texts from seed " +
                 std::to_string(seed) + "\n";
        report += "mean OLD20 of a text's distinct words: mean, standard deviation, 95% "
                  "confidence interval of the mean\n\n";
        report += "length   texts      words    mean      sd  95% interval\n";
        // The "all" row is always printed; a length's row is printed only when some text had words
        // of that length.
        report += row("all", all_);
        for (std::size_t length = 1; length < byLength_.size(); ++length) {
            if (byLength_[length].old20.Count() > 0) {
                report += row(std::to_string(length), byLength_[length]);
            }
        }
        return report;
    case ReportFormat::Csv:
        report = "length,texts,words,mean,sd,ci95_low,ci95_high\n" + row("all", all_);
        for (std::size_t length = 1; length < byLength_.size(); ++length) {
            if (byLength_[length].old20.Count() > 0) {
                report += row(std::to_string(length), byLength_[length]);
            }
        }
        return report;
    case ReportFormat::Json:
        break;
    }
    // The seed is written as a JSON string, so a 64-bit seed above 2^53 survives readers that hold
    // numbers as doubles.
    report = std::string("{\"kind\": \"") + (verse ? "verse" : "prose") +
             "\", \"measure\": \"old20\", \"runs\": " + std::to_string(runs) + ", \"seed\": \"" +
             std::to_string(seed) + "\",\n \"all\": {" + row("", all_) + "},\n \"byLength\": [";
    // The rows are gathered apart from the header, so an empty rows string tells the first element
    // to go without a comma.
    std::string rows;
    for (std::size_t length = 1; length < byLength_.size(); ++length) {
        if (byLength_[length].old20.Count() > 0) {
            rows += std::string(rows.empty() ? "\n" : ",\n") +
                    "  {\"length\": " + std::to_string(length) + ", " + row("", byLength_[length]) +
                    "}";
        }
    }
    return report + rows + "]}\n";
}
