// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report of matched pseudo-words a template at a time, written as each template's words
// are found, so that a run over many templates keeps none of them for its report. The pieces
// Add and Finish give, one after another, are the bytes MatchedReport writes for all the
// templates at once, in every format: text a block per template, CSV the header once and
// then the rows, JSON the templates' objects in one array.

#include "cli/report/reporttable.h"
#include "dictionary/entrytable.h"
#include "measure/pseudowords.h"

#include <string>

class MatchedReportStream {
public:
    MatchedReportStream(const EntryTable& list, ReportFormat format);

    // The bytes of the next template (Windows-1251, as MatchedReport's).
    std::string Add(const TemplateMatch& match);
    // The bytes after the last template; at least one template comes first.
    std::string Finish() const;

private:
    const EntryTable& list_;
    ReportFormat format_;
    bool first_ = true;
};
