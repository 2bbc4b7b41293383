// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/report/reportformat.h"

ReportFormat ReadReportFormat(const Arguments& arguments) {
    // Reads the index into ReportFormatNames, defaulting to 0 (text), and casts it to
    // ReportFormat.
    return static_cast<ReportFormat>(arguments.Choice("--format", ReportFormatNames, 0));
}
