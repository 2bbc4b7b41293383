// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The records of a CSV file, as spreadsheets and this program's own reports write them.
//
// Fields are separated by commas and records by LF or CR LF. A field that starts with a
// double quote runs to the next lone quote and may hold commas, line ends and quotes (each
// doubled); after its closing quote only a comma or the record's end may follow. A quote
// inside an unquoted field is kept as it is. An empty line is no record. A quoted field
// left open at the end of the text, or a character after a closing quote, ends the reading
// with the line where it happened, and no record is kept.

#include <string>
#include <string_view>
#include <vector>

struct CsvRecords {
    std::vector<std::vector<std::string>> records;
    std::vector<int> lines; // the line each record starts on, 1-based
    int errorLine = 0;      // 0 when the text is good
    std::string error;      // what is wrong there
};

CsvRecords ReadCsv(std::string_view text);

// The same records one at a time, for a reading that keeps only a part of each (a column of
// a large file).
class CsvReader {
public:
    explicit CsvReader(std::string_view text) : text_(text) {}
    // The next record, and the line it starts on; false at the end of the text, or at a
    // fault (then ErrorLine is above 0 and Error says what is wrong).
    bool Next(std::vector<std::string>& record, int& line);
    int ErrorLine() const { return errorLine_; }
    const std::string& Error() const { return error_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
    int errorLine_ = 0;
    std::string error_;
};
