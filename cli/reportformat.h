// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report formats of match, experiment and adapt, and the pieces they are written with.
//
// text is for reading; csv is one header row and one row per figure (fields quoted when
// they hold a comma, quote or line end); json is one object, pure ASCII (every character
// past ASCII written as \uXXXX), so it is the same whatever --encoding says. A figure
// that does not exist (the share of no words, the deviation of one text) is empty in csv,
// null in json and "-" in text.

#include "cli/arguments.h"

#include <optional>
#include <string>
#include <string_view>

enum class ReportFormat { Text, Csv, Json };

// --format text|csv|json; text when absent.
ReportFormat ReadReportFormat(const Arguments& arguments);

// A Windows-1251 string as a JSON string literal, quotes included.
std::string JsonString(std::string_view text);
// A Windows-1251 string as one CSV field.
std::string CsvField(std::string_view text);

// A number with the given decimals; "-", "" or "null" for nothing, as the format wants.
std::string Figure(std::optional<double> value, int decimals, ReportFormat format);
std::string Figure(std::optional<long long> value, ReportFormat format);
