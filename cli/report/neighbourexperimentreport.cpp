// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/report/neighbourexperimentreport.h"

#include "cli/report/experimentreport.h"

namespace {

// Length, the number of texts, and the summed words, then SummaryValues' mean, sd and interval
// ends. These fill the seven columns of NeighbourExperimentReport in order.
ReportRow Row(ReportValue length, const NeighbourExperiment::Row& r) {
    ReportRow row{
        .values = {std::move(length), ReportValue::Of(r.old20.Count()), ReportValue::Of(r.words)}};
    for (ReportValue& value : SummaryValues(r.old20)) {
        row.values.push_back(std::move(value));
    }
    return row;
}

} // namespace

std::string NeighbourExperimentReport(const NeighbourExperiment& experiment, bool verse, int runs,
                                      std::uint64_t seed, ReportFormat format) {
    ReportTable table;
    table.columns = {
        {.heading = "length", .csv = "length", .json = "length", .width = 6, .before = ""},
        {.heading = "texts", .csv = "texts", .json = "texts", .width = 7},
        {.heading = "words", .csv = "words", .json = "words", .width = 10},
        {.heading = "mean", .csv = "mean", .json = "mean", .width = 7, .decimals = 3},
        {.heading = "sd", .csv = "sd", .json = "sd", .width = 7, .decimals = 3},
        // The interval's heading spans both its columns.
        {.heading = " 95% interval",
         .csv = "ci95_low",
         .json = "ci95Low",
         .width = 7,
         .decimals = 3},
        {.csv = "ci95_high", .json = "ci95High", .decimals = 3, .before = " .. "}};
    table.json = "byLength";
    // In text and CSV the summary is the first row, labelled "all". In JSON it is a separate
    // object named "all" beside the byLength array.
    ReportRow all = Row(ReportValue::RowLabel("all"), experiment.All());
    all.json = ReportRow::Json::Named;
    all.jsonName = "all";
    table.rows.push_back(std::move(all));
    const auto& byLength = experiment.ByLength();
    // Index 0 is skipped. A length is reported only when at least one text gave it an OLD20
    // figure.
    for (std::size_t length = 1; length < byLength.size(); ++length) {
        if (byLength[length].old20.Count() > 0) {
            table.rows.push_back(Row(ReportValue::Of(length), byLength[length]));
        }
    }
    // The head parts come first, so every format opens with the run's description before the
    // table.
    Report report{.parts = ExperimentHead(verse, runs, seed, "old20",
                                          "mean OLD20 of a text's distinct words")};
    report.parts.push_back(std::move(table));
    return Render(report, format);
}
