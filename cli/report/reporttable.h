// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reports of murmeli-cli as data, and the one place that writes them as text, CSV or
// JSON.
//
// A command puts its figures into a Report: parts in order, each a run of lines ("label:
// value"), a table (columns and rows) or a line of text only, and says in which formats
// each part shows. A column carries all it needs for every format: its text heading, width,
// decimals and unit, its CSV name and its JSON name. Render then writes the report:
//   text: every part in order, for reading;
//   csv:  one header row (the parts' CSV names, each once), then a row for every row of
//         every part (fields quoted when they hold a comma, quote or line end; a column a
//         part lacks stays empty);
//   json: one object, pure ASCII (every character past ASCII as \uXXXX, so it is the same
//         whatever --encoding says): the members of lines and rows, tables as arrays.
// A figure that does not exist (the share of no words, the deviation of one text) is "-"
// in text, empty in csv and null in json.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class ReportFormat { Text, Csv, Json };

// One figure or text of a report.
struct ReportValue {
    enum class Kind {
        Nothing, // no such figure
        Whole,
        Decimal,
        Text,  // Windows-1251
        Label, // a row's name in text and CSV ("all"), left out of JSON
    };
    Kind kind = Kind::Nothing;
    long long whole = 0;
    double decimal = 0;
    std::string text = {};

    static ReportValue Of(long long value) { return {Kind::Whole, value, 0, {}}; }
    static ReportValue Of(int value) { return Of(static_cast<long long>(value)); }
    static ReportValue Of(std::size_t value) { return Of(static_cast<long long>(value)); }
    static ReportValue Of(double value) { return {Kind::Decimal, 0, value, {}}; }
    static ReportValue Of(std::optional<long long> value) { return value ? Of(*value) : None(); }
    static ReportValue Of(std::optional<double> value) { return value ? Of(*value) : None(); }
    static ReportValue Of(std::string_view text) { return {Kind::Text, 0, 0, std::string(text)}; }
    static ReportValue Of(const char* text) { return Of(std::string_view(text)); }
    static ReportValue RowLabel(std::string_view text) {
        return {Kind::Label, 0, 0, std::string(text)};
    }
    static ReportValue None() { return {}; }
};

struct ReportColumn {
    std::string heading = {}; // text: the heading of a table column, or the label of a line
    std::string csv = {};     // the CSV column's name; empty: not in CSV
    std::string json = {};    // the JSON member's name; empty: not in JSON
    int width = 0;            // text table: right-aligned in that many characters (0: as it is)
    int decimals = 2;         // text: the decimals of a number that has them
    int dataDecimals = 6;     // CSV and JSON: the same
    std::string before = " "; // text table: what stands before the value
    std::string unit = {};    // text: after a figure that exists ("%", " Hz")
    bool left = false;        // text table: left-aligned, as wide as the heading or widest value
    bool text = true;         // whether the column shows in text
};

struct ReportTable;

struct ReportRow {
    // Where the row goes in JSON (a row of lines: always its members): an object of the
    // part's array; its members straight in
    // the enclosing object; an object of its own under jsonName; nowhere.
    enum class Json { Item, Members, Named, Left };

    std::vector<ReportValue> values = {}; // one a column
    bool text = true;                     // whether the row shows in text
    bool csv = true;                      // whether the row shows in CSV
    Json json = Json::Item;
    std::string jsonName = {};
    std::vector<ReportTable> children = {}; // JSON: arrays in the row's object, after its members
};

// One part of a report.
struct ReportTable {
    enum class Shape {
        Table, // text: a heading line (when heading is set) and a line a row
        Lines, // text: "label: value" for each column of the one row
        Line,  // text: the line in title, alone
    };
    enum Formats : unsigned { Text = 1, Csv = 2, Json = 4, All = 7 };

    Shape shape = Shape::Table;
    unsigned formats = All;
    std::vector<ReportColumn> columns = {};
    std::vector<ReportRow> rows = {};
    std::string json = {};   // the name of the array of Item rows in JSON (Table)
    bool heading = true;     // text: a heading line above the rows (Table)
    std::string indent = {}; // text: before every line of the part (Table)
    bool csvPairs = false;   // CSV: a "name,value" row for each column (Lines)
    std::string title = {};  // Line
};

struct Report {
    std::vector<ReportTable> parts = {};
    // The CSV header; empty: CsvHeader of the parts, in their order.
    std::vector<std::string> csvColumns = {};
};

// The CSV header of the parts' rows: the CSV names of the columns of every part that shows
// in CSV as a table or lines, each name once, in the order first met.
std::vector<std::string> CsvHeader(std::initializer_list<const ReportTable*> parts);

// A line of text alone, in text only.
ReportTable ReportLine(std::string title);

// The report in the format: the one place the three formats part.
std::string Render(const Report& report, ReportFormat format);

// A Windows-1251 string as a JSON string literal, quotes included.
std::string JsonString(std::string_view text);
// A Windows-1251 string as one CSV field.
std::string CsvField(std::string_view text);
// A number with the given decimals, as every format writes it ("12.50").
std::string Decimals(double value, int decimals);
