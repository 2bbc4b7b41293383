// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/reportformat.h"

#include "text/cp1251.h"

#include <cstdio>

ReportFormat ReadReportFormat(const Arguments& arguments) {
    // Choice returns the index of the value in the list, defaulting to 0, so the cast relies on
    // ReportFormat listing Text, Csv and Json in that same order: "csv" gives 1, which is Csv.
    return static_cast<ReportFormat>(arguments.Choice("--format", {"text", "csv", "json"}, 0));
}

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    for (const QChar c : FromCp1251(text)) {
        const char16_t code = c.unicode();
        if (code == '"' || code == '\\') {
            json += '\\';
            json += static_cast<char>(code);
        } else if (code >= 0x20 && code < 0x7F) {
            json += static_cast<char>(code);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(code));
            json += escape;
        }
    }
    return json + "\"";
}

std::string CsvField(std::string_view text) {
    // A field without a comma, quote, CR or LF is copied as it is. Otherwise it is quoted and each
    // quote is doubled: a"b,c becomes "a""b,c".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string field = "\"";
    for (const char c : text) {
        field += c;
        if (c == '"') {
            field += '"';
        }
    }
    return field + "\"";
}

namespace {
// Json leaves the switch and reaches the final return, so it gives "null".
std::string Nothing(ReportFormat format) {
    switch (format) {
    case ReportFormat::Text:
        return "-";
    case ReportFormat::Csv:
        return "";
    case ReportFormat::Json:
        break;
    }
    return "null";
}
} // namespace

std::string Figure(std::optional<double> value, int decimals, ReportFormat format) {
    if (!value) {
        return Nothing(format);
    }
    char text[64];
    // Fixed-point with exactly the given decimals: 12.5 with 2 gives "12.50".
    std::snprintf(text, sizeof text, "%.*f", decimals, *value);
    return text;
}

std::string Figure(std::optional<long long> value, ReportFormat format) {
    return value ? std::to_string(*value) : Nothing(format);
}
