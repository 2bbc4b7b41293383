// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/report/pseudowordreport.h"

#include "cli/report/neighbourfigures.h"
#include "generate/trigrammodel.h"

#include <iterator>
#include <optional>

namespace {

// The word's OLD20 less the target's, for example 2.35 − 1.85 = 0.5. The result is nothing when
// either word has no closest entries, since Old20Of gives nothing then.
std::optional<double> Old20Difference(const MeasuredWord& word, const MeasuredWord& target) {
    const auto a = Old20Of(word.found);
    const auto b = Old20Of(target.found);
    return a && b ? std::optional<double>(*a - *b) : std::nullopt;
}

// The columns of a word and its measures; the word's JSON name is json.
std::vector<ReportColumn> MeasureColumns(const std::string& json) {
    // The order matches MeasureValues. An empty json name keeps the word out of JSON, because
    // JsonMembers skips columns without a name; "word" or "template" names the member.
    return {
        {.heading = "word", .csv = "word", .json = json, .before = "", .left = true},
        {.heading = "length", .csv = "length", .json = "length", .width = 6, .before = "  "},
        {.heading = "syllables",
         .csv = "syllables",
         .json = "syllables",
         .width = 9,
         .before = "  "},
        {.heading = "nearest", .csv = "nearest", .json = "nearest", .before = "  ", .left = true},
        {.heading = "distance", .csv = "distance", .json = "distance", .width = 8, .before = "  "},
        {.heading = "N", .csv = "n", .json = "n", .width = 6},
        {.heading = "OLD20", .csv = "old20", .json = "old20", .width = 7},
        {.heading = "bigrams", .csv = "bigram_frequency", .json = "bigramFrequency", .width = 8}};
}

// Syllables are counted as VowelCount of the word. The nearest entry is nothing when the word has
// no nearest one.
std::vector<ReportValue> MeasureValues(const MeasuredWord& w, const EntryTable& list) {
    return {ReportValue::Of(w.word),
            ReportValue::Of(w.word.size()),
            ReportValue::Of(VowelCount(w.word)),
            w.found.nearest >= 0 ? ReportValue::Of(NearestOf(w.found, list)) : ReportValue::None(),
            ReportValue::Of(DistanceOf(w.found)),
            ReportValue::Of(w.found.n),
            ReportValue::Of(Old20Of(w.found)),
            ReportValue::Of(w.bigramFrequency)};
}

// The columns a matched word has beyond its measures.
std::vector<ReportColumn> DifferenceColumns() {
    // The order matches DifferenceValues, and these columns always follow the measure columns.
    return {{.heading = "changed", .csv = "changed", .json = "changed", .width = 7, .before = "  "},
            {.heading = "OLD20 diff",
             .csv = "old20_difference",
             .json = "old20Difference",
             .width = 10,
             .before = "  "},
            {.heading = "bigrams diff",
             .csv = "bigram_frequency_difference",
             .json = "bigramFrequencyDifference",
             .width = 12,
             .before = "  "}};
}

// Both differences are the pseudo-word's figure less the template's, so a negative value means the
// pseudo-word is lower.
std::vector<ReportValue> DifferenceValues(const MatchedWord& m, const MeasuredWord& t) {
    return {ReportValue::Of(m.changed), ReportValue::Of(Old20Difference(m.measured, t)),
            ReportValue::Of(m.measured.bigramFrequency - t.bigramFrequency)};
}

// Moves every element of more onto the end of to, keeping their order.
template <typename T> void Append(std::vector<T>& to, std::vector<T> more) {
    to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

} // namespace

// One table for all formats, one row per word, in the order given.
std::string ChainedReport(const std::vector<MeasuredWord>& words, const EntryTable& list,
                          ReportFormat format) {
    ReportTable table;
    table.columns = MeasureColumns("word");
    table.json = "words";
    for (const MeasuredWord& w : words) {
        table.rows.push_back({.values = MeasureValues(w, list)});
    }
    return Render({.parts = {table}}, format);
}

std::string MatchedReport(const std::vector<TemplateMatch>& matches, const EntryTable& list,
                          ReportFormat format) {
    Report report;
    // Text: a block per template, its measures and then its pseudo-words'.
    for (const TemplateMatch& match : matches) {
        // A blank line parts template blocks but never comes before the first. MatchedReportStream
        // depends on this, since it adds the separating newline itself.
        if (!report.parts.empty()) {
            report.parts.push_back(ReportLine(""));
        }
        report.parts.push_back(ReportLine("template:"));
        // Text-only and indented two spaces. CSV and JSON get their own tables below.
        ReportTable templateWord{.formats = ReportTable::Text, .indent = "  "};
        templateWord.columns = MeasureColumns("");
        templateWord.rows.push_back({.values = MeasureValues(match.templateWord, list)});
        report.parts.push_back(std::move(templateWord));
        report.parts.push_back(ReportLine("pseudo-words: " + std::to_string(match.words.size())));
        // A template without pseudo-words has only the line "pseudo-words: 0", with no
        // headings-only table.
        if (!match.words.empty()) {
            ReportTable words{.formats = ReportTable::Text, .indent = "  "};
            words.columns = MeasureColumns("");
            Append(words.columns, DifferenceColumns());
            for (const MatchedWord& m : match.words) {
                ReportRow row{.values = MeasureValues(m.measured, list)};
                Append(row.values, DifferenceValues(m, match.templateWord));
                words.rows.push_back(std::move(row));
            }
            report.parts.push_back(std::move(words));
        }
    }

    // CSV: a row per pseudo-word, its template's figures first.
    ReportTable rows{.formats = ReportTable::Csv};
    // Each CSV row repeats its template's word, OLD20 and bigram frequency ahead of the
    // pseudo-word's own columns.
    rows.columns = {
        {.csv = "template"}, {.csv = "template_old20"}, {.csv = "template_bigram_frequency"}};
    Append(rows.columns, MeasureColumns(""));
    Append(rows.columns, DifferenceColumns());
    // JSON: an object per template, its pseudo-words in it.
    ReportTable templates{.formats = ReportTable::Json, .json = "templates"};
    // A JSON-only table: one item per template, whose measures are members and whose pseudo-words
    // are nested as the array "words".
    templates.columns = MeasureColumns("template");
    for (const TemplateMatch& match : matches) {
        const MeasuredWord& t = match.templateWord;
        // Reaches the output only as a child of a templates row, written through
        // JsonMembers::AddRow.
        ReportTable words{.json = "words"};
        words.columns = MeasureColumns("word");
        Append(words.columns, DifferenceColumns());
        for (const MatchedWord& m : match.words) {
            // A template with no pseudo-words adds no CSV row, but the next line still gives it a
            // JSON object with an empty words array.
            ReportRow row{.values = {ReportValue::Of(t.word), ReportValue::Of(Old20Of(t.found)),
                                     ReportValue::Of(t.bigramFrequency)}};
            Append(row.values, MeasureValues(m.measured, list));
            Append(row.values, DifferenceValues(m, t));
            rows.rows.push_back(std::move(row));
            ReportRow word{.values = MeasureValues(m.measured, list)};
            Append(word.values, DifferenceValues(m, t));
            words.rows.push_back(std::move(word));
        }
        templates.rows.push_back({.values = MeasureValues(t, list), .children = {words}});
    }
    // The text parts come first, then the CSV-only table, then the JSON-only one. Render keeps
    // only the parts flagged for the chosen format.
    report.parts.push_back(std::move(rows));
    report.parts.push_back(std::move(templates));
    return Render(report, format);
}
