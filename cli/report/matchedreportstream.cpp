// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/report/matchedreportstream.h"

#include "cli/report/pseudowordreport.h"

#include <vector>

namespace {

// The report of one template in JSON is the array's opening, its object, and the closing
// of the array and the report.
constexpr std::string_view JsonOpening = "{\"templates\": [\n  ";
constexpr std::string_view JsonSeparator = ",\n  ";
constexpr std::string_view JsonClosing = "]}\n";

} // namespace

MatchedReportStream::MatchedReportStream(const EntryTable& list, ReportFormat format)
    : list_(list), format_(format) {}

std::string MatchedReportStream::Add(const TemplateMatch& match) {
    const bool first = first_;
    first_ = false;
    std::string bytes = MatchedReport(std::vector<TemplateMatch>{match}, list_, format_);
    switch (format_) {
    case ReportFormat::Text:
        // Blocks are parted by an empty line.
        return first ? bytes : "\n" + bytes;
    case ReportFormat::Csv:
        // The header once, above the first template's rows.
        return first ? bytes : bytes.substr(bytes.find('\n') + 1);
    case ReportFormat::Json: {
        const std::string_view object(bytes.data() + JsonOpening.size(),
                                      bytes.size() - JsonOpening.size() - JsonClosing.size());
        return std::string(first ? JsonOpening : JsonSeparator) + std::string(object);
    }
    }
    return bytes;
}

std::string MatchedReportStream::Finish() const {
    return format_ == ReportFormat::Json ? std::string(JsonClosing) : std::string();
}
