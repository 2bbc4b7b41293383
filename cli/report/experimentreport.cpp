// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/report/experimentreport.h"

// Builds a JSON-only head row with kind, optional measure, runs and seed, followed by three report
// lines. The measure column is added only together with its value, so columns and values stay
// aligned.
std::vector<ReportTable> ExperimentHead(bool verse, int runs, std::uint64_t seed,
                                        const std::string& measure, const std::string& figures,
                                        const std::string& interval) {
    const char* kind = verse ? "verse" : "prose";
    ReportTable head;
    head.shape = ReportTable::Shape::Lines;
    head.formats = ReportTable::Json;
    head.columns.push_back({.json = "kind"});
    ReportRow row{.values = {ReportValue::Of(kind)}};
    if (!measure.empty()) {
        head.columns.push_back({.json = "measure"});
        row.values.push_back(ReportValue::Of(measure));
    }
    head.columns.push_back({.json = "runs"});
    head.columns.push_back({.json = "seed"});
    row.values.push_back(ReportValue::Of(runs));
    // The seed as a string: a JSON number may not hold 64 bits whole.
    row.values.push_back(ReportValue::Of(std::to_string(seed)));
    head.rows.push_back(std::move(row));
    return {
        head,
        ReportLine(std::to_string(runs) + " " + kind + " texts from seed " + std::to_string(seed)),
        ReportLine(figures + ": mean, standard deviation, " + interval), ReportLine("")};
}

// Returns the mean, standard deviation and interval ends. An interval passed in by the caller
// takes the place of Interval95; if neither exists, both ends are None.
std::vector<ReportValue> SummaryValues(const ShareSummary& summary,
                                       std::optional<std::pair<double, double>> interval) {
    if (!interval) {
        interval = summary.Interval95();
    }
    return {summary.Count() > 0 ? ReportValue::Of(summary.Mean()) : ReportValue::None(),
            ReportValue::Of(summary.StandardDeviation()),
            interval ? ReportValue::Of(interval->first) : ReportValue::None(),
            interval ? ReportValue::Of(interval->second) : ReportValue::None()};
}
