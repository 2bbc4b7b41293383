// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/report/neighbourreport.h"

#include "cli/report/neighbourfigures.h"

namespace {

// The CSV column telling summary rows from word rows.
const ReportColumn KindColumn{.csv = "kind", .text = false};

// The columns of a summary (all words, or the words of one length), before the count
// columns; kind is the CSV kind of its rows.
ReportRow CountsRow(std::string_view kind, ReportValue length, const NeighbourCounts& c) {
    return {.values = {ReportValue::Of(kind), std::move(length), ReportValue::Of(c.words),
                       ReportValue::Of(c.MeanOld20()), ReportValue::Of(c.withNeighbours),
                       ReportValue::Of(c.ShareWithNeighbours())}};
}

// All words: lines in text, the row "all" in csv, the object's first members in json.
ReportTable SummaryPart(const NeighbourCounts& all) {
    ReportTable summary;
    summary.shape = ReportTable::Shape::Lines;
    summary.columns = {
        KindColumn,
        {.csv = "length", .text = false},
        {.heading = "distinct words", .csv = "words", .json = "distinctWords"},
        {.heading = "mean OLD20", .csv = "old20", .json = "meanOld20"},
        {.heading = "words with N > 0",
         .csv = "with_neighbours",
         .json = "withNeighbours",
         .unit = all.words > 0 ? " (" + Decimals(*all.ShareWithNeighbours(), 2) + "%)" : ""},
        {.csv = "share_with_neighbours", .json = "shareWithNeighbours", .text = false}};
    summary.rows.push_back(CountsRow("all", ReportValue::None(), all));
    return summary;
}

// The same per word length, a row for each length that has words.
ReportTable LengthsPart(const TextNeighbours& neighbours) {
    ReportTable lengths;
    lengths.columns = {
        KindColumn,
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
    return lengths;
}

// A row for every distinct word: its nearest entry, that distance, N and OLD20.
ReportTable WordsPart(const TextNeighbours& neighbours, const EntryTable& list) {
    ReportTable words;
    words.columns = {
        KindColumn,
        {.csv = "length", .text = false}, // CSV has the length before the word, JSON after it
        {.heading = "word", .csv = "word", .json = "word", .before = "", .left = true},
        {.json = "length", .text = false},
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
            {.values = {ReportValue::Of("word"), ReportValue::Of(word.size()),
                        ReportValue::Of(word), ReportValue::Of(word.size()),
                        f.nearest >= 0 ? ReportValue::Of(NearestOf(f, list)) : ReportValue::None(),
                        ReportValue::Of(DistanceOf(f)), ReportValue::Of(f.n),
                        ReportValue::Of(Old20Of(f))}});
    }
    return words;
}

} // namespace

std::string NeighbourReport(const TextNeighbours& neighbours, const EntryTable& list,
                            ReportFormat format) {
    const NeighbourCounts all = neighbours.All();
    ReportTable lengths = LengthsPart(neighbours);
    ReportTable words = WordsPart(neighbours, list);
    // The word rows' columns lead the CSV header, the summaries' own follow.
    Report report{.parts = {SummaryPart(all)}, .csvColumns = CsvHeader({&words, &lengths})};
    if (all.words > 0) {
        report.parts.push_back(ReportLine(""));
        report.parts.push_back(std::move(lengths));
        report.parts.push_back(ReportLine(""));
        report.parts.push_back(std::move(words));
    } else {
        lengths.formats = words.formats = ReportTable::Csv | ReportTable::Json;
        report.parts.push_back(std::move(lengths));
        report.parts.push_back(std::move(words));
    }
    return Render(report, format);
}
