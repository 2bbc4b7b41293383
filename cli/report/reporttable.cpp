// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/report/reporttable.h"

#include "text/cp1251.h"

#include <algorithm>
#include <cstdio>

namespace {

// The value as text writes it: "-" for nothing, the unit after a figure that exists.
std::string TextOf(const ReportValue& value, const ReportColumn& column) {
    // For example, the whole value 70 with unit "%" gives "70%". Nothing gives "-" without the
    // unit. Text and labels fall through to their text plus the unit.
    switch (value.kind) {
    case ReportValue::Kind::Nothing:
        return "-";
    case ReportValue::Kind::Whole:
        return std::to_string(value.whole) + column.unit;
    case ReportValue::Kind::Decimal:
        return Decimals(value.decimal, column.decimals) + column.unit;
    case ReportValue::Kind::Text:
    case ReportValue::Kind::Label:
        break;
    }
    return value.text + column.unit;
}

// The value as CSV and JSON write it: nothing as nothing, numbers with the data decimals,
// text quoted as quote quotes it.
std::string DataOf(const ReportValue& value, const ReportColumn& column, const char* nothing,
                   std::string (*quote)(std::string_view)) {
    // The unit is never written here, and decimals use dataDecimals rather than the text column's
    // decimals.
    switch (value.kind) {
    case ReportValue::Kind::Nothing:
        return nothing;
    case ReportValue::Kind::Whole:
        return std::to_string(value.whole);
    case ReportValue::Kind::Decimal:
        return Decimals(value.decimal, column.dataDecimals);
    case ReportValue::Kind::Text:
    case ReportValue::Kind::Label:
        break;
    }
    return quote(value.text);
}

std::string CsvOf(const ReportValue& value, const ReportColumn& column) {
    // CSV writes nothing as an empty field.
    return DataOf(value, column, "", CsvField);
}

std::string JsonOf(const ReportValue& value, const ReportColumn& column) {
    // JSON writes nothing as null and text as an escaped string.
    return DataOf(value, column, "null", JsonString);
}

// A row shorter than the columns reads its missing cells as a default ReportValue, so those cells
// are written like any other value of that kind.
const ReportValue& ValueOf(const ReportRow& row, std::size_t column) {
    static const ReportValue nothing;
    return column < row.values.size() ? row.values[column] : nothing;
}

// text

std::string Align(const std::string& text, std::size_t width, bool left) {
    // Text wider than the width is not cut; that row's column simply runs wider.
    if (text.size() >= width) {
        return text;
    }
    const std::string pad(width - text.size(), ' ');
    return left ? text + pad : pad + text;
}

// Right-aligned columns keep their fixed width. Left-aligned ones grow to the widest heading or
// text-row value, measured in bytes. For example, words of 3 and 7 bytes under the heading "word"
// give a width of 7.
std::string TextTable(const ReportTable& part) {
    std::vector<std::size_t> widths;
    for (std::size_t c = 0; c < part.columns.size(); ++c) {
        const ReportColumn& column = part.columns[c];
        std::size_t width = static_cast<std::size_t>(column.width);
        if (column.left) {
            width = std::max(width, column.heading.size());
            for (const ReportRow& row : part.rows) {
                if (row.text) {
                    width = std::max(width, TextOf(ValueOf(row, c), column).size());
                }
            }
        }
        widths.push_back(width);
    }
    std::string text;
    // The heading line skips columns with no heading, but their values are still written. This is
    // how the interval's high end follows " .. " under the heading of the low end.
    if (part.heading) {
        text += part.indent;
        for (std::size_t c = 0; c < part.columns.size(); ++c) {
            const ReportColumn& column = part.columns[c];
            if (column.text && !column.heading.empty()) {
                text += column.before + Align(column.heading, widths[c], column.left);
            }
        }
        text += "\n";
    }
    for (const ReportRow& row : part.rows) {
        // Rows marked as not for text, such as MatchReport's "all", are left out.
        if (!row.text) {
            continue;
        }
        text += part.indent;
        for (std::size_t c = 0; c < part.columns.size(); ++c) {
            const ReportColumn& column = part.columns[c];
            if (column.text) {
                text +=
                    column.before + Align(TextOf(ValueOf(row, c), column), widths[c], column.left);
            }
        }
        text += "\n";
    }
    return text;
}

// One "heading: value" line per headed text column, for each row in turn. Unheaded columns appear
// only in CSV and JSON.
std::string TextLines(const ReportTable& part) {
    std::string text;
    for (const ReportRow& row : part.rows) {
        for (std::size_t c = 0; c < part.columns.size(); ++c) {
            const ReportColumn& column = part.columns[c];
            if (column.text && !column.heading.empty()) {
                text += column.heading + ": " + TextOf(ValueOf(row, c), column) + "\n";
            }
        }
    }
    return text;
}

std::string RenderText(const Report& report) {
    std::string text;
    for (const ReportTable& part : report.parts) {
        // Parts not flagged for text are skipped, whatever their shape.
        if ((part.formats & ReportTable::Text) == 0) {
            continue;
        }
        if (part.shape == ReportTable::Shape::Line) {
            text += part.title + "\n";
        } else if (part.shape == ReportTable::Shape::Lines) {
            text += TextLines(part);
        } else {
            text += TextTable(part);
        }
    }
    return text;
}

// csv

bool ShowsInCsv(const ReportTable& part) {
    // A Line part is never in CSV, but a Lines part gives ordinary rows.
    return (part.formats & ReportTable::Csv) != 0 && part.shape != ReportTable::Shape::Line;
}

// Names are added in column order, skipping empty and duplicate names, so parts that share a name
// share one CSV column.
void AddCsvNames(std::vector<std::string>& header, const ReportTable& part) {
    if (!ShowsInCsv(part)) {
        return;
    }
    for (const ReportColumn& column : part.columns) {
        if (!column.csv.empty() &&
            std::find(header.begin(), header.end(), column.csv) == header.end()) {
            header.push_back(column.csv);
        }
    }
}

std::string RenderCsv(const Report& report) {
    // The report's own csvColumns, when given, replace the header gathered from the parts.
    std::vector<std::string> header = report.csvColumns;
    if (header.empty()) {
        for (const ReportTable& part : report.parts) {
            AddCsvNames(header, part);
        }
    }
    std::string csv;
    for (std::size_t h = 0; h < header.size(); ++h) {
        csv += (h > 0 ? "," : "") + header[h];
    }
    csv += "\n";
    for (const ReportTable& part : report.parts) {
        if (!ShowsInCsv(part)) {
            continue;
        }
        for (const ReportRow& row : part.rows) {
            if (!row.csv) {
                continue;
            }
            // A pairs part writes each named column as its own "name,value" line instead of one
            // header-aligned row.
            if (part.csvPairs) {
                for (std::size_t c = 0; c < part.columns.size(); ++c) {
                    if (!part.columns[c].csv.empty()) {
                        csv += CsvField(part.columns[c].csv) + "," +
                               CsvOf(ValueOf(row, c), part.columns[c]) + "\n";
                    }
                }
                continue;
            }
            // Each header name is looked up in this part's columns, and the first match is used. A
            // name the part lacks gives an empty field, so every row has as many fields as the
            // header.
            for (std::size_t h = 0; h < header.size(); ++h) {
                if (h > 0) {
                    csv += ",";
                }
                const auto column =
                    std::find_if(part.columns.begin(), part.columns.end(),
                                 [&](const ReportColumn& c) { return c.csv == header[h]; });
                if (column != part.columns.end()) {
                    const auto c = static_cast<std::size_t>(column - part.columns.begin());
                    csv += CsvOf(ValueOf(row, c), *column);
                }
            }
            csv += "\n";
        }
    }
    return csv;
}

// json

// The members of one object, written at indent (the indent of the object's opening line):
// plain members follow each other on the line, a member holding an object or an array
// starts a line of its own.
class JsonMembers {
public:
    explicit JsonMembers(std::string indent) : indent_(std::move(indent)) {}

    // The first member has no separator. Plain members follow with ", ", while block members start
    // a new line one space past the indent.
    void Add(const std::string& name, const std::string& value, bool block) {
        if (!text_.empty()) {
            text_ += block ? ",\n" + indent_ + " " : ", ";
        }
        text_ += JsonString(name) + ": " + value;
    }
    void AddRow(const ReportTable& part, const ReportRow& row);
    void AddPart(const ReportTable& part);
    const std::string& Text() const { return text_; }

private:
    std::string indent_;
    std::string text_;
};

// Label values, such as the row "all", are left out of JSON, as are columns with no JSON name.
// Child tables come after the row's own members.
void JsonMembers::AddRow(const ReportTable& part, const ReportRow& row) {
    for (std::size_t c = 0; c < part.columns.size(); ++c) {
        const ReportValue& value = ValueOf(row, c);
        if (!part.columns[c].json.empty() && value.kind != ReportValue::Kind::Label) {
            Add(part.columns[c].json, JsonOf(value, part.columns[c]), false);
        }
    }
    for (const ReportTable& child : row.children) {
        AddPart(child);
    }
}

void JsonMembers::AddPart(const ReportTable& part) {
    std::string items;
    for (const ReportRow& row : part.rows) {
        // Lines are members of the enclosing object.
        const auto place =
            part.shape == ReportTable::Shape::Lines ? ReportRow::Json::Members : row.json;
        switch (place) {
        case ReportRow::Json::Members:
            AddRow(part, row);
            break;
        // A named row becomes an object at the same indent, added as a block member under
        // jsonName.
        case ReportRow::Json::Named: {
            JsonMembers object(indent_);
            object.AddRow(part, row);
            Add(row.jsonName, "{" + object.Text() + "}", true);
            break;
        }
        // Item rows are collected as objects two spaces deeper, one per line, for the array
        // written below.
        case ReportRow::Json::Item: {
            JsonMembers object(indent_ + "  ");
            object.AddRow(part, row);
            items += (items.empty() ? "\n" : ",\n") + indent_ + "  {" + object.Text() + "}";
            break;
        }
        // The row is left out of JSON.
        case ReportRow::Json::Left:
            break;
        }
    }
    // The array is written only for a part with a JSON name, as "[]" when it has no items. Without
    // a name, item rows produce no output.
    if (!part.json.empty()) {
        Add(part.json, "[" + items + "]", true);
    }
}

std::string RenderJson(const Report& report) {
    JsonMembers members("");
    for (const ReportTable& part : report.parts) {
        // Line parts are never written to JSON, even when flagged for it.
        if ((part.formats & ReportTable::Json) != 0 && part.shape != ReportTable::Shape::Line) {
            members.AddPart(part);
        }
    }
    return "{" + members.Text() + "}\n";
}

} // namespace

ReportTable ReportLine(std::string title) {
    ReportTable line;
    line.shape = ReportTable::Shape::Line;
    // A Line part is text-only, so separators never reach CSV or JSON.
    line.formats = ReportTable::Text;
    line.title = std::move(title);
    return line;
}

// The order of parts sets the column order, so NeighbourReport's word columns lead its header.
std::vector<std::string> CsvHeader(std::initializer_list<const ReportTable*> parts) {
    std::vector<std::string> header;
    for (const ReportTable* part : parts) {
        AddCsvNames(header, *part);
    }
    return header;
}

// Any format other than text and CSV is rendered as JSON.
std::string Render(const Report& report, ReportFormat format) {
    switch (format) {
    case ReportFormat::Text:
        return RenderText(report);
    case ReportFormat::Csv:
        return RenderCsv(report);
    case ReportFormat::Json:
        break;
    }
    return RenderJson(report);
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
    // A field is quoted only when it holds a comma, quote, CR or LF. Inner quotes are doubled, so
    // a"b is written as "a""b".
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

// Rounds with printf's %.*f. For example, -0.001 with 2 decimals gives "-0.00", which the check
// below turns into "0.00".
std::string Decimals(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    // A value that rounds to zero is written without a sign: "0.00", never "-0.00".
    if (text[0] == '-' &&
        std::string_view(text + 1).find_first_not_of("0.") == std::string_view::npos) {
        return text + 1;
    }
    return text;
}
