// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the reader of evaluate's item files: any bytes as a CSV file, and fields made from
// the bytes written as CSV and read back.
//   any bytes: the reading ends or names a line within the text; every record has a field,
//              no record starts past the last line, and a column's items are trimmed,
//              upper-cased, Russian letters, non-empty and within the length limit (the
//              items of a file of lines Russian letters too, and the header's names only
//              with a refused line); a column read a record at a time meets a fault of
//              the CSV where the whole reading does;
//   written:   fields cut from the bytes (at byte 0x1F), written as the tool's reports quote
//              them, two fields a record, LF or CR LF, read back as they were written
//              (a record of one empty field is an empty line, which is no record).

#include "fuzz/fuzzsupport.h"
#include "measure/csvrecords.h"
#include "measure/itemlist.h"
#include "text/cyrillic.h"

#include <algorithm>

namespace {

// A field as the tool's CSV reports write it: quoted when it holds a comma, quote or line end.
std::string CsvField(std::string_view text) {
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

bool RussianLetters(std::string_view item) {
    for (const char c : item) {
        const auto code = static_cast<unsigned char>(c);
        if (!IsCyrLetter(c) && code != 0xA8 && code != 0xB8) {
            return false;
        }
    }
    return true;
}

int Lines(std::string_view text) {
    int lines = 1;
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    return lines;
}

void CheckAnyBytes(std::string_view text) {
    const CsvRecords csv = ReadCsv(text);
    FUZZ_CHECK(csv.errorLine >= 0 && csv.errorLine <= Lines(text));
    FUZZ_CHECK(csv.errorLine == 0 || csv.records.empty());
    FUZZ_CHECK(csv.records.size() == csv.lines.size());
    for (std::size_t r = 0; r < csv.records.size(); ++r) {
        FUZZ_CHECK(!csv.records[r].empty());
        FUZZ_CHECK(csv.lines[r] >= 1 && csv.lines[r] <= Lines(text));
        FUZZ_CHECK(r == 0 || csv.lines[r] > csv.lines[r - 1]);
    }
    // A column is read a record at a time: a fault of the CSV, wherever it stands, is its
    // answer as it is the whole reading's.
    const ItemList column = ReadCsvColumn(text, "w");
    if (csv.errorLine > 0) {
        FUZZ_CHECK(column.errorLine == csv.errorLine && column.error == csv.error);
        FUZZ_CHECK(column.items.empty());
    } else {
        FUZZ_CHECK(column.items.size() + 1 <= std::max<std::size_t>(csv.records.size(), 1));
    }
    if (!csv.records.empty() && !csv.records[0].empty()) {
        const ItemList items = ReadCsvColumn(text, csv.records[0][0]);
        for (const std::string& item : items.items) {
            FUZZ_CHECK(!item.empty() && item.size() <= MaxItemLength);
            FUZZ_CHECK(item.front() != ' ' && item.back() != ' ');
            FUZZ_CHECK(UpperCaseCyr(item) == item);
            FUZZ_CHECK(RussianLetters(item));
        }
    }
    const ItemList lines = ReadItemLines(text);
    FUZZ_CHECK(lines.errorLine == 0 || lines.items.empty());
    FUZZ_CHECK(lines.headerColumns.empty() || lines.errorLine > 0);
    for (const std::string& item : lines.items) {
        FUZZ_CHECK(RussianLetters(item));
    }
}

void CheckWritten(std::string_view bytes) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start <= bytes.size() && fields.size() < 64) {
        std::size_t end = bytes.find('\x1F', start);
        end = end == std::string_view::npos ? bytes.size() : end;
        fields.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    const bool crlf = !bytes.empty() && (static_cast<unsigned char>(bytes[0]) & 1) != 0;
    std::string text;
    std::vector<std::vector<std::string>> written;
    for (std::size_t f = 0; f + 1 < fields.size(); f += 2) {
        text += CsvField(fields[f]) + "," + CsvField(fields[f + 1]) + (crlf ? "\r\n" : "\n");
        written.push_back({fields[f], fields[f + 1]});
    }
    const CsvRecords csv = ReadCsv(text);
    FUZZ_CHECK(csv.errorLine == 0);
    FUZZ_CHECK(csv.records == written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckAnyBytes(text);
    CheckWritten(text);
    return 0;
}
