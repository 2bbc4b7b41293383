// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/report/neighbourreport.h"

#include "cli/report/neighbourfigures.h"

namespace {

// The columns of a summary (all words, or the words of one length), before the count
// columns; kind is the CSV kind of its rows.
ReportRow CountsRow(std::string_view kind, ReportValue length, const NeighbourCounts& c) {
    return {.values = {ReportValue::Of(kind), std::move(length), ReportValue::Of(c.words),
                       ReportValue::Of(c.MeanOld20()), ReportValue::Of(c.withNeighbours),
                       ReportValue::Of(c.ShareWithNeighbours())}};
}

} // namespace

std::string NeighbourReport(const TextNeighbours& neighbours, const EntryTable& list,
                            ReportFormat format) {
    const NeighbourCounts all = neighbours.All();
    const ReportColumn kind{.csv = "kind", .text = false};

    // All words: lines in text, the row "all" in csv, the object's first members in json.
    ReportTable summary;
    summary.shape = ReportTable::Shape::Lines;
    summary.columns = {
        kind,
        {.csv = "length", .text = false},
        {.heading = "distinct words", .csv = "words", .json = "distinctWords"},
        {.heading = "mean OLD20", .csv = "old20", .json = "meanOld20"},
        {.heading = "words with N > 0",
         .csv = "with_neighbours",
         .json = "withNeighbours",
         .unit = all.words > 0 ? " (" + Decimals(*all.ShareWithNeighbours(), 2) + "%)" : ""},
        {.csv = "share_with_neighbours", .json = "shareWithNeighbours", .text = false}};
    summary.rows.push_back(CountsRow("all", ReportValue::None(), all));

    ReportTable lengths;
    lengths.columns = {
        kind,
        {.heading = "length", .csv = "length", .json = "length", .width = 6, .before = ""},
        {.heading = "words", .csv = "words", .json = "distinctWords", .width = 8},
        {.heading = "mean OLD20", .csv = "old20", .json = "meanOld20", .width = 11},
        {.heading = "N > 0", .csv = "with_neighbours", .json = "withNeighbours", .width = 8},
        {.heading = "share",
         .csv = "share_with_neighbours",
         .json = "shareWithNeighbours",
         .width = 8,
         .unit = "%"}};
    lengths.json = "byLength";
    const auto byLength = neighbours.ByLength();
    for (std::size_t length = 1; length < byLength.size(); ++length) {
        if (byLength[length].words > 0) {
            lengths.rows.push_back(CountsRow("length", ReportValue::Of(length), byLength[length]));
        }
    }

    ReportTable words;
    words.columns = {
        kind,
        {.heading = "word", .csv = "word", .json = "word", .before = "", .left = true},
        {.csv = "length", .json = "length", .text = false},
        {.heading = "nearest", .csv = "nearest", .json = "nearest", .before = "  ", .left = true},
        {.heading = "distance", .csv = "distance", .json = "distance", .width = 8, .before = "  "},
        {.heading = "N", .csv = "n", .json = "n", .width = 6},
        {.heading = "OLD20", .csv = "old20", .json = "old20", .width = 7}};
    words.json = "words";
    const auto& found = neighbours.Found();
    for (std::size_t i = 0; i < neighbours.Words().size(); ++i) {
        const std::string& word = neighbours.Words()[i];
        const Neighbours& f = found[i];
        words.rows.push_back(
            {.values = {ReportValue::Of("word"), ReportValue::Of(word),
                        ReportValue::Of(word.size()),
                        f.nearest >= 0 ? ReportValue::Of(NearestOf(f, list)) : ReportValue::None(),
                        ReportValue::Of(DistanceOf(f)), ReportValue::Of(f.n),
                        ReportValue::Of(Old20Of(f))}});
    }

    Report report{.parts = {summary}};
    if (all.words > 0) {
        report.parts.push_back(ReportLine(""));
        report.parts.push_back(lengths);
        report.parts.push_back(ReportLine(""));
        report.parts.push_back(words);
    } else {
        lengths.formats = words.formats = ReportTable::Csv | ReportTable::Json;
        report.parts.push_back(lengths);
        report.parts.push_back(words);
    }
    report.csvColumns = {"kind", "length", "word",  "nearest",         "distance",
                         "n",    "old20",  "words", "with_neighbours", "share_with_neighbours"};
    return Render(report, format);
}
