// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report format a command was asked for: --format text|csv|json, text when absent.

#include "cli/io/arguments.h"
#include "cli/report/reporttable.h"

#include <string_view>
#include <vector>

// The names --format takes, in the order of ReportFormat.
inline const std::vector<std::string_view> ReportFormatNames = {"text", "csv", "json"};

ReportFormat ReadReportFormat(const Arguments& arguments);
