// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report format a command was asked for: --format text|csv|json, text when absent.

#include "cli/io/arguments.h"
#include "cli/report/reporttable.h"

ReportFormat ReadReportFormat(const Arguments& arguments);
