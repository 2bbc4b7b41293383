// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/csvrecords.h"

#include "text/cp1251.h"
#include "text/translation.h"

namespace {

CsvRecords Failed(int line, std::string error) {
    CsvRecords failed;
    failed.errorLine = line;
    failed.error = std::move(error);
    return failed;
}

// Where a reading is in the text, and on which line (from 1).
struct Cursor {
    std::string_view text;
    std::size_t at = 0;
    int line = 1;

    bool At(char c) const { return at < text.size() && text[at] == c; }
    bool AtEnd() const { return at >= text.size(); }
};

// Steps past an empty line at the cursor (LF or CR LF, or a last CR); whether there was one.
bool SkipEmptyLine(Cursor& c) {
    if (c.At('\n')) {
        ++c.at;
        ++c.line;
        return true;
    }
    if (c.At('\r') && (c.at + 1 == c.text.size() || c.text[c.at + 1] == '\n')) {
        c.at += 2;
        ++c.line;
        return true;
    }
    return false;
}

// Reads the quoted field at the cursor into field, up to the comma or line end after it;
// false, with failure set, when it is not closed or something else follows it.
bool ReadQuoted(Cursor& c, std::string& field, CsvRecords& failure) {
    const int opened = c.line;
    ++c.at;
    bool closed = false;
    while (!c.AtEnd()) {
        const char ch = c.text[c.at++];
        if (ch == '"') {
            if (c.At('"')) {
                field += '"';
                ++c.at;
                continue;
            }
            closed = true;
            break;
        }
        c.line += ch == '\n' ? 1 : 0;
        field += ch;
    }
    if (!closed) {
        failure = Failed(opened, ToCp1251(QTr("items", "a quoted field is not closed")));
        return false;
    }
    if (c.At('\r') && (c.at + 1 == c.text.size() || c.text[c.at + 1] == '\n')) {
        ++c.at; // the CR of a CR LF
    }
    if (!c.AtEnd() && !c.At(',') && !c.At('\n')) {
        failure = Failed(c.line,
                         ToCp1251(QTr("items", "a character after the closing quote of a field")));
        return false;
    }
    return true;
}

// Reads the unquoted field at the cursor into field, up to the comma or line end after it.
void ReadPlain(Cursor& c, std::string& field) {
    while (!c.AtEnd() && !c.At(',') && !c.At('\n')) {
        field += c.text[c.at++];
    }
    if ((c.AtEnd() || c.At('\n')) && !field.empty() && field.back() == '\r') {
        field.pop_back(); // the CR of a CR LF
    }
}

// Reads the record at the cursor into record, and steps past its line end; false, with
// failure set, on a fault of one of its fields.
bool ReadRecord(Cursor& c, std::vector<std::string>& record, CsvRecords& failure) {
    bool ended = false;
    while (!ended) {
        std::string field;
        if (c.At('"')) {
            if (!ReadQuoted(c, field, failure)) {
                return false;
            }
        } else {
            ReadPlain(c, field);
        }
        // The end of the field: a comma, a line end or the end of the text.
        if (c.At(',')) {
            ++c.at;
        } else {
            if (!c.AtEnd()) {
                ++c.at; // the LF
                ++c.line;
            }
            ended = true;
        }
        record.push_back(std::move(field));
    }
    return true;
}

} // namespace

bool CsvReader::Next(std::vector<std::string>& record, int& line) {
    record.clear();
    if (errorLine_ > 0) {
        return false;
    }
    Cursor c{text_, at_, line_};
    // An empty line is no record.
    while (SkipEmptyLine(c)) {
    }
    if (c.AtEnd()) {
        at_ = c.at;
        line_ = c.line;
        return false;
    }
    line = c.line;
    CsvRecords failure;
    if (!ReadRecord(c, record, failure)) {
        errorLine_ = failure.errorLine;
        error_ = std::move(failure.error);
        record.clear();
        return false;
    }
    at_ = c.at;
    line_ = c.line;
    return true;
}

CsvRecords ReadCsv(std::string_view text) {
    CsvRecords csv;
    CsvReader reader(text);
    std::vector<std::string> record;
    int line = 0;
    while (reader.Next(record, line)) {
        csv.records.push_back(std::move(record));
        csv.lines.push_back(line);
    }
    if (reader.ErrorLine() > 0) {
        return Failed(reader.ErrorLine(), reader.Error());
    }
    return csv;
}
