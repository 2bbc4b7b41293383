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
