// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/report/evaluationreport.h"

#include "measure/stimulusverdict.h"
#include "text/cp1251.h"

#include <QString>

namespace {

// Converts the UTF-8 text to CP1251 by way of QString; the verdict line goes through this in both
// the text and the data parts.
std::string Cp1251Of(const std::string& utf8) {
    return ToCp1251(QString::fromStdString(utf8));
}

// An absent value prints as "-" rather than a number.
std::string Figure(std::optional<double> value, int decimals) {
    return value ? Decimals(*value, decimals) : "-";
}

// The text headings of the measures' rows.
const char* const MeasureHeadings[] = {"length", "syllables", "OLD20",
                                       "N",      "distance",  "bigram frequency"};

// Builds one row per entry of e.table, labelled from MeasureHeadings by position, so e.table may
// hold at most six entries. The first column is the kind column, which the text table does not
// show.
ReportTable MeasureTable(const StimulusEvaluation& e) {
    ReportTable table;
    table.json = "measures";
    table.columns = {
        {.csv = "kind", .text = false},
        {.heading = "measure", .csv = "measure", .json = "measure", .before = "", .left = true},
        {.heading = "words mean",
         .csv = "words_mean",
         .json = "wordsMean",
         .width = 10,
         .decimals = 3},
        {.heading = "sd", .csv = "words_sd", .json = "wordsSd", .width = 7, .decimals = 3},
        {.heading = "non-words mean",
         .csv = "nonwords_mean",
         .json = "nonwordsMean",
         .width = 14,
         .decimals = 3,
         .before = "  "},
        {.heading = "sd", .csv = "nonwords_sd", .json = "nonwordsSd", .width = 7, .decimals = 3},
        {.heading = "difference",
         .csv = "difference",
         .json = "difference",
         .width = 10,
         .decimals = 3,
         .before = "  "},
        {.heading = "t", .csv = "t", .json = "t", .width = 8, .decimals = 3},
        {.heading = "df", .csv = "df", .json = "df", .width = 8, .decimals = 1},
        {.heading = "p", .csv = "p", .json = "p", .width = 7, .decimals = 4, .dataDecimals = 12},
        {.heading = "d", .csv = "d", .json = "d", .width = 7, .decimals = 3}};
    // A group with no items shows no mean instead of a zero mean.
    for (std::size_t m = 0; m < e.table.size(); ++m) {
        const GroupComparison& c = e.table[m].comparison;
        table.rows.push_back(
            {.values = {ReportValue::RowLabel("measure"), ReportValue::Of(MeasureHeadings[m]),
                        c.first.count > 0 ? ReportValue::Of(c.first.mean) : ReportValue::None(),
                        ReportValue::Of(c.first.deviation),
                        c.second.count > 0 ? ReportValue::Of(c.second.mean) : ReportValue::None(),
                        ReportValue::Of(c.second.deviation), ReportValue::Of(c.difference),
                        ReportValue::Of(c.t), ReportValue::Of(c.df), ReportValue::Of(c.p),
                        ReportValue::Of(c.d)}});
    }
    return table;
}

// The measures named as csv and json name them.
void NameMeasures(ReportTable& table, const StimulusEvaluation& e) {
    // Replaces each row's heading cell (column 1) with the measure's own name. This works because
    // MeasureTable built its rows in the same order as e.table.
    for (std::size_t m = 0; m < e.table.size(); ++m) {
        table.rows[m].values[1] = ReportValue::Of(e.table[m].name);
    }
}

// Text: the counts, the table, the LD1NN figures, the verdict.
void AddTextParts(Report& report, const StimulusEvaluation& e, const EvaluationFacts& facts) {
    // Adds the text-only parts in the order they print: counts, the matching table, the LD1NN
    // block and the verdict.
    const EvaluationSettings& s = facts.settings;
    const Ld1nnResult& r = e.ld1nn;
    std::string counts = "words: " + std::to_string(e.words.size()) +
                         ", non-words: " + std::to_string(e.nonwords.size());
    // The note about repeats appears only when at least one item was left out as a repeat.
    if (facts.wordRepeats + facts.nonwordRepeats > 0) {
        counts += " (repeats measured once: " + std::to_string(facts.wordRepeats) +
                  " of the words, " + std::to_string(facts.nonwordRepeats) + " of the non-words)";
    }
    report.parts.push_back(ReportLine(counts));
    report.parts.push_back(ReportLine(""));
    report.parts.push_back(ReportLine("matching (non-words less words; Welch's t, Cohen's d):"));
    ReportTable text = MeasureTable(e);
    text.formats = ReportTable::Text;
    text.indent = "  ";
    report.parts.push_back(text);
    report.parts.push_back(ReportLine(""));
    // The text says whether the files' interleaved order was used or a random order from the seed.
    const std::string order = s.interleaved
                                  ? "the words and non-words interleaved in the files' order"
                                  : "a random order from seed " + std::to_string(facts.seed);
    report.parts.push_back(ReportLine("LD1NN (k " + std::to_string(s.ld1nn.k) + ", " + order +
                                      "; " + std::to_string(r.scored) + " stimuli scored):"));
    report.parts.push_back(ReportLine("  AUC: " + Figure(r.auc, 3) + " (95% interval " +
                                      Figure(r.low, 3) + " .. " + Figure(r.high, 3) + ", " +
                                      std::to_string(s.ld1nn.resamples) + " bootstrap samples)"));
    report.parts.push_back(ReportLine("  predicted right: " +
                                      (r.correct ? Decimals(*r.correct * 100, 1) + "%" : "-")));
    report.parts.push_back(ReportLine("  p: " + Figure(r.p, 4) + " (permutation test, " +
                                      std::to_string(s.ld1nn.resamples) + " shuffles)"));
    // The summary across orders is shown only when more than one order was scored.
    if (s.orders > 1) {
        const GroupSummary& o = e.orderSummary;
        report.parts.push_back(ReportLine(
            "  AUC over " + std::to_string(o.count) + " orders: mean " +
            (o.count > 0 ? Decimals(o.mean, 3) : "-") + ", sd " + Figure(o.deviation, 3)));
    }
    report.parts.push_back(ReportLine(Cp1251Of(VerdictLine(e))));
}

// csv and json: the LD1NN figures as one row.
ReportTable Ld1nnPart(const StimulusEvaluation& e, const EvaluationFacts& facts) {
    const EvaluationSettings& s = facts.settings;
    const Ld1nnResult& r = e.ld1nn;
    // The kind column is CSV-only, and the last six columns have only JSON names, so these
    // settings and the verdict appear in JSON alone.
    ReportTable ld1nn{.formats = ReportTable::Csv | ReportTable::Json};
    ld1nn.columns = {{.csv = "kind"},
                     {.csv = "auc", .json = "auc"},
                     {.csv = "ci95_low", .json = "ci95Low"},
                     {.csv = "ci95_high", .json = "ci95High"},
                     {.csv = "correct", .json = "correct"},
                     {.csv = "p_permutation", .json = "pPermutation", .dataDecimals = 12},
                     {.csv = "scored", .json = "scored"},
                     {.csv = "orders", .json = "orders"},
                     {.csv = "auc_mean", .json = "aucMean"},
                     {.csv = "auc_sd", .json = "aucSd"},
                     {.json = "k"},
                     {.json = "resamples"},
                     {.json = "order"},
                     {.json = "seed"},
                     {.json = "biased"},
                     {.json = "verdict"}};
    // biased may be unknown, yes or no; unknown becomes None rather than "no".
    const auto biased = e.Biased();
    ld1nn.rows.push_back(
        {.values = {ReportValue::RowLabel("ld1nn"), ReportValue::Of(r.auc), ReportValue::Of(r.low),
                    ReportValue::Of(r.high), ReportValue::Of(r.correct), ReportValue::Of(r.p),
                    ReportValue::Of(r.scored), ReportValue::Of(e.orderSummary.count),
                    e.orderSummary.count > 0 ? ReportValue::Of(e.orderSummary.mean)
                                             : ReportValue::None(),
                    ReportValue::Of(e.orderSummary.deviation), ReportValue::Of(s.ld1nn.k),
                    ReportValue::Of(s.ld1nn.resamples),
                    ReportValue::Of(s.interleaved ? "interleaved" : "random"),
                    // The seed as a string: a JSON number may not hold 64 bits whole.
                    ReportValue::Of(std::to_string(facts.seed)),
                    biased ? ReportValue::Of(*biased ? "yes" : "no") : ReportValue::None(),
                    ReportValue::Of(Cp1251Of(VerdictLine(e)))},
         .json = ReportRow::Json::Named,
         .jsonName = "ld1nn"});

    return ld1nn;
}

// json: the counts of stimuli and repeats, first.
ReportTable HeadPart(const StimulusEvaluation& e, const EvaluationFacts& facts) {
    // This JSON-only part is added first, so the stimulus and repeat counts come first in the JSON
    // object.
    ReportTable head{.shape = ReportTable::Shape::Lines, .formats = ReportTable::Json};
    head.columns = {{.json = "words"},
                    {.json = "nonwords"},
                    {.json = "wordRepeats"},
                    {.json = "nonwordRepeats"}};
    head.rows.push_back(
        {.values = {ReportValue::Of(e.words.size()), ReportValue::Of(e.nonwords.size()),
                    ReportValue::Of(facts.wordRepeats), ReportValue::Of(facts.nonwordRepeats)}});
    return head;
}

// --per-item: each stimulus's word-likeness, in presentation order.
void AddItemParts(Report& report, const StimulusEvaluation& e) {
    // r.order maps each presentation position to a stimulus index: indices below the number of
    // words are words, and the rest are non-words offset by that number. For example, with 40
    // words, index 43 is nonwords[3]. r.scores is indexed by position, matching this order.
    const Ld1nnResult& r = e.ld1nn;
    const std::size_t words = e.words.size();
    ReportTable items{.json = "items"};
    items.columns = {
        {.csv = "kind", .text = false},
        {.heading = "position", .csv = "position", .json = "position", .width = 8, .before = "  "},
        {.heading = "item", .csv = "item", .json = "item", .before = "  ", .left = true},
        {.heading = "lexicality",
         .csv = "lexicality",
         .json = "lexicality",
         .before = "  ",
         .left = true},
        {.heading = "score", .csv = "score", .json = "score", .width = 6, .decimals = 3}};
    for (std::size_t at = 0; at < r.order.size(); ++at) {
        const auto i = static_cast<std::size_t>(r.order[at]);
        const bool word = i < words;
        items.rows.push_back(
            {.values = {ReportValue::RowLabel("item"), ReportValue::Of(at + 1),
                        ReportValue::Of(word ? e.words[i].item : e.nonwords[i - words].item),
                        ReportValue::Of(word ? "word" : "non-word"),
                        ReportValue::Of(r.scores[at])}});
    }
    report.parts.push_back(ReportLine(""));
    report.parts.push_back(ReportLine("word-likeness in presentation order:"));
    report.parts.push_back(std::move(items));
}

} // namespace

// Collects the parts in output order. Each table carries the formats it appears in, and Render
// keeps those that match format. The measure table is built twice: with headings for text, and
// with the measures' names for CSV and JSON.
std::string EvaluationReport(const StimulusEvaluation& e, const EvaluationFacts& facts,
                             bool perItem, ReportFormat format) {
    Report report;
    report.parts.push_back(HeadPart(e, facts));
    AddTextParts(report, e, facts);
    ReportTable data = MeasureTable(e);
    data.formats = ReportTable::Csv | ReportTable::Json;
    NameMeasures(data, e);
    report.parts.push_back(std::move(data));
    report.parts.push_back(Ld1nnPart(e, facts));
    if (perItem) {
        AddItemParts(report, e);
    }
    return Render(report, format);
}
