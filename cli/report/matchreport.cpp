// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/report/matchreport.h"

namespace {

// Converts Share's result to a whole number for ReportValue::Of. When Share gives none, the result
// stays empty, so the cell is written as "-", an empty CSV field or JSON null.
std::optional<long long> ShareOf(const MatchCounts& counts) {
    const auto share = counts.Share();
    return share ? std::optional<long long>(*share) : std::nullopt;
}

// " (50%)" after a count of matched words, when there are words.
std::string ShareAfter(const MatchCounts& counts) {
    // Share is dereferenced only when total is above zero. With no words the unit is empty, so the
    // heading carries no share.
    return counts.total > 0 ? " (" + std::to_string(*counts.Share()) + "%)" : "";
}

// One row of the table: all words (a row label) or the words of one length.
ReportRow Row(ReportValue length, const LengthTally& tally) {
    // The seven values follow the seven columns of MatchReport's table in order: length, words,
    // matched, share, then distinct, matched, share.
    const MatchCounts& o = tally.occurrences;
    const MatchCounts& d = tally.distinct;
    return {.values = {std::move(length), ReportValue::Of(o.total), ReportValue::Of(o.matched),
                       ReportValue::Of(ShareOf(o)), ReportValue::Of(d.total),
                       ReportValue::Of(d.matched), ReportValue::Of(ShareOf(d))}};
}

} // namespace

std::string MatchReport(const TextTally& tally, ReportFormat format) {
    // Built from the whole text's counts, so Row can format the row "all" the same way as a single
    // length.
    const LengthTally all{tally.Occurrences(), tally.Distinct()};
    const auto& byLength = tally.ByLength();

    // Text opens with the counts of all words; csv has them as its row "all", json as its
    // members.
    ReportTable counts;
    // A text-only Lines part: each column with a heading becomes a "heading: value" line. The
    // matched columns carry the share as their unit.
    counts.shape = ReportTable::Shape::Lines;
    counts.formats = ReportTable::Text;
    counts.columns = {{.heading = "words"},
                      {.heading = "matched", .unit = ShareAfter(all.occurrences)},
                      {.heading = "distinct words"},
                      {.heading = "distinct matched", .unit = ShareAfter(all.distinct)}};
    counts.rows = {
        {.values = {ReportValue::Of(all.occurrences.total),
                    ReportValue::Of(all.occurrences.matched), ReportValue::Of(all.distinct.total),
                    ReportValue::Of(all.distinct.matched)}}};

    ReportTable table;
    table.columns = {
        {.heading = "length", .csv = "length", .json = "length", .width = 6, .before = ""},
        {.heading = "words", .csv = "words", .json = "words", .width = 9},
        {.heading = "matched", .csv = "matched", .json = "matched", .width = 9},
        {.heading = "share", .csv = "share", .json = "share", .width = 6, .unit = "%"},
        {.heading = "distinct", .csv = "distinct_words", .json = "distinctWords", .width = 9},
        {.heading = "matched", .csv = "distinct_matched", .json = "distinctMatched", .width = 9},
        {.heading = "share",
         .csv = "distinct_share",
         .json = "distinctShare",
         .width = 6,
         .unit = "%"}};
    table.json = "byLength";
    // The row "all" is hidden from text, where the counts part already shows it. In JSON its
    // values become members of the top object. In CSV it stays a row whose length cell is the
    // label "all".
    ReportRow allRow = Row(ReportValue::RowLabel("all"), all);
    allRow.text = false;
    allRow.json = ReportRow::Json::Members;
    table.rows.push_back(std::move(allRow));
    // Index 0 is never read. Lengths with no occurrences get no row.
    for (std::size_t length = 1; length < byLength.size(); ++length) {
        if (byLength[length].occurrences.total > 0) {
            table.rows.push_back(Row(ReportValue::Of(length), byLength[length]));
        }
    }
    Report report{.parts = {counts}};
    // With no words the table would be headings alone, so it is dropped from text but kept for CSV
    // and JSON. The blank separator line is added only when the table will follow it.
    if (all.occurrences.total > 0) {
        report.parts.push_back(ReportLine(""));
    } else {
        table.formats &= ~ReportTable::Text;
    }
    report.parts.push_back(std::move(table));
    return Render(report, format);
}
