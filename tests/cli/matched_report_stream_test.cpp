// SPDX-License-Identifier: GPL-3.0-or-later
// The report of matched pseudo-words written a template at a time: in every format, its
// pieces one after another are the report of all the templates at once, templates without
// a word among them.

#include "cli/report/matchedreportstream.h"
#include "cli/report/pseudowordreport.h"
#include "measure/pseudowords.h"
#include "neighbours/neighbourindex.h"
#include "support/tablefrombytes.h"
#include "support/texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MatchedReportStream, ItsPiecesAreTheWholeReport) {
    const EntryTable list = TableOf(W("кошка\nмошка\nложка\nножка\nкошки\nмошки\nточка\nкочка\n"
                                      "почка\nдочка\nбочка\nпушка\nмушка\nкашка\nчашка\nкорова\n"
                                      "корона\nворона\nворота\nкарета\n"));
    const NeighbourIndex index(list);
    MatchSettings settings;
    settings.count = 3;
    settings.old20Tolerance = 10;
    RandomSource random(7);
    // Templates with words, one of a length the list lacks (no word), one alone.
    const std::vector<std::vector<std::string>> sets = {
        {W("ТОЧКА")},
        {W("КОШЕЧКА")},
        {W("ТОЧКА"), W("КОШЕЧКА"), W("КОРОВА"), W("ЛОЧКИ")},
        {W("КОШЕЧКА"), W("ВОРОНА")},
    };
    for (const std::vector<std::string>& templates : sets) {
        std::vector<TemplateMatch> matches;
        for (const std::string& word : templates) {
            const TrigramModel model(index.EntriesOfLength(word.size()),
                                     static_cast<int>(word.size()));
            matches.push_back(MatchTemplate(word, model, list, index, settings, random));
        }
        for (const ReportFormat format :
             {ReportFormat::Text, ReportFormat::Csv, ReportFormat::Json}) {
            SCOPED_TRACE(std::to_string(templates.size()) + " templates, format " +
                         std::to_string(static_cast<int>(format)));
            MatchedReportStream stream(list, format);
            std::string pieces;
            for (const TemplateMatch& match : matches) {
                pieces += stream.Add(match);
            }
            pieces += stream.Finish();
            EXPECT_EQ(pieces, MatchedReport(matches, list, format));
        }
    }
}

} // namespace
