// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/pseudowordreport.h"

#include "cli/neighbourfigures.h"
#include "generate/trigrammodel.h"

#include <algorithm>
#include <cstdio>

namespace {

// Empty unless both words have an OLD20; for example 2.35 against a template's 1.90 gives 0.45.
std::optional<double> Old20Difference(const MeasuredWord& word, const MeasuredWord& target) {
    const auto a = Old20Of(word.found);
    const auto b = Old20Of(target.found);
    return a && b ? std::optional<double>(*a - *b) : std::nullopt;
}

// If the text is already wider than the width it is returned whole, with no padding.
std::string Pad(std::string_view text, std::size_t width) {
    return std::string(text) + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

// The text table of words, each with its measures and (for matched words) two more
// columns; words and extra line up.
std::string TextRows(const std::vector<const MeasuredWord*>& words,
                     const std::vector<std::string>& extra, const std::string& extraHeader,
                     const EntryTable& list, std::string_view indent) {
    constexpr auto format = ReportFormat::Text;
    // The starting widths are the lengths of the "word" and "nearest" headings.
    std::size_t wordWidth = 4;
    std::size_t nearestWidth = 7;
    for (const MeasuredWord* w : words) {
        wordWidth = std::max(wordWidth, w->word.size());
        nearestWidth = std::max(nearestWidth, NearestOf(w->found, list).size());
    }
    // The indent goes before the heading and before every row, so a block can sit under a
    // "template:" line.
    std::string report = std::string(indent) + Pad("word", wordWidth) + "  length  syllables  " +
                         Pad("nearest", nearestWidth) + "  distance      N   OLD20  bigrams" +
                         extraHeader + "\n";
    char line[256];
    // extra is indexed by the same i as words, so a non-empty extra needs an entry for every word;
    // an empty extra adds nothing.
    for (std::size_t i = 0; i < words.size(); ++i) {
        const MeasuredWord& w = *words[i];
        const std::string_view nearest = w.found.nearest >= 0 ? NearestOf(w.found, list) : "-";
        // The length column is the word's byte count, and the syllables column is VowelCount of
        // the word.
        std::snprintf(line, sizeof line, "  %6zu  %9d  ", w.word.size(), VowelCount(w.word));
        std::string row =
            std::string(indent) + Pad(w.word, wordWidth) + line + Pad(nearest, nearestWidth);
        // line is reused here; this is safe only because row copied the first snprintf's text
        // above before this call overwrites it.
        std::snprintf(line, sizeof line, "  %8s %6d %7s %8.2f",
                      Figure(DistanceOf(w.found), format).c_str(), w.found.n,
                      Figure(Old20Of(w.found), 2, format).c_str(), w.bigramFrequency);
        report += row + line + (extra.empty() ? "" : extra[i]) + "\n";
    }
    return report;
}

// The eight fields follow the chained header's column order, with no newline, so MatchedReport can
// append its own columns after them.
std::string CsvMeasures(const MeasuredWord& w, const EntryTable& list) {
    constexpr auto format = ReportFormat::Csv;
    return CsvField(w.word) + "," + std::to_string(w.word.size()) + "," +
           std::to_string(VowelCount(w.word)) + "," + CsvField(NearestOf(w.found, list)) + "," +
           Figure(DistanceOf(w.found), format) + "," + std::to_string(w.found.n) + "," +
           Figure(Old20Of(w.found), 6, format) + "," +
           Figure(std::optional<double>(w.bigramFrequency), 6, format);
}

// Leaves out the word's key and the braces, so each caller opens the object with its own "word" or
// "template" key.
std::string JsonMeasures(const MeasuredWord& w, const EntryTable& list) {
    constexpr auto format = ReportFormat::Json;
    return "\"length\": " + std::to_string(w.word.size()) +
           ", \"syllables\": " + std::to_string(VowelCount(w.word)) + ", \"nearest\": " +
           (w.found.nearest >= 0 ? JsonString(NearestOf(w.found, list)) : "null") +
           ", \"distance\": " + Figure(DistanceOf(w.found), format) +
           ", \"n\": " + std::to_string(w.found.n) +
           ", \"old20\": " + Figure(Old20Of(w.found), 6, format) +
           ", \"bigramFrequency\": " + Figure(std::optional<double>(w.bigramFrequency), 6, format);
}

} // namespace

// The text table takes pointers, so the text branch collects a pointer to each element of words;
// these are used only within this call while words is alive.
std::string ChainedReport(const std::vector<MeasuredWord>& words, const EntryTable& list,
                          ReportFormat format) {
    switch (format) {
    case ReportFormat::Text: {
        std::vector<const MeasuredWord*> rows;
        for (const MeasuredWord& w : words) {
            rows.push_back(&w);
        }
        return TextRows(rows, {}, "", list, "");
    }
    case ReportFormat::Csv: {
        std::string report = "word,length,syllables,nearest,distance,n,old20,bigram_frequency\n";
        for (const MeasuredWord& w : words) {
            report += CsvMeasures(w, list) + "\n";
        }
        return report;
    }
    // Json leaves the switch and is written below.
    case ReportFormat::Json:
        break;
    }
    std::string report = "{\"words\": [";
    for (std::size_t i = 0; i < words.size(); ++i) {
        report += std::string(i == 0 ? "\n" : ",\n") + "  {\"word\": " + JsonString(words[i].word) +
                  ", " + JsonMeasures(words[i], list) + "}";
    }
    return report + "]}\n";
}

// For each template: the template's row, then its pseudo-words with three more columns: letters
// changed, and the OLD20 and bigram-frequency differences, each pseudo-word minus the template.
std::string MatchedReport(const std::vector<TemplateMatch>& matches, const EntryTable& list,
                          ReportFormat format) {
    switch (format) {
    case ReportFormat::Text: {
        std::string report;
        char line[128];
        for (const TemplateMatch& match : matches) {
            // A blank line separates template blocks, with none before the first.
            if (!report.empty()) {
                report += "\n";
            }
            const MeasuredWord& t = match.templateWord;
            // The template row is given a one-entry extra of "" so that extra matches the single
            // row, and an empty extra heading.
            report += "template:\n" + TextRows({&t}, {""}, "", list, "  ");
            std::vector<const MeasuredWord*> rows;
            std::vector<std::string> extra;
            for (const MatchedWord& m : match.words) {
                rows.push_back(&m.measured);
                // For example, a bigram frequency of 12.50 against the template's 10.00 prints
                // 2.50.
                std::snprintf(line, sizeof line, "  %7d  %10s  %12.2f", m.changed,
                              Figure(Old20Difference(m.measured, t), 2, format).c_str(),
                              m.measured.bigramFrequency - t.bigramFrequency);
                extra.push_back(line);
            }
            report += "pseudo-words: " + std::to_string(match.words.size()) + "\n";
            // A template with no pseudo-words shows "pseudo-words: 0" and no table.
            if (!rows.empty()) {
                report += TextRows(rows, extra, "  changed  OLD20 diff  bigrams diff", list, "  ");
            }
        }
        return report;
    }
    case ReportFormat::Csv: {
        std::string report = "template,template_old20,template_bigram_frequency,word,length,"
                             "syllables,nearest,distance,n,old20,bigram_frequency,changed,"
                             "old20_difference,bigram_frequency_difference\n";
        for (const TemplateMatch& match : matches) {
            const MeasuredWord& t = match.templateWord;
            // The template's fields are repeated at the start of each pseudo-word row, so a
            // template without pseudo-words writes no CSV row at all.
            const std::string head = CsvField(t.word) + "," + Figure(Old20Of(t.found), 6, format) +
                                     "," +
                                     Figure(std::optional<double>(t.bigramFrequency), 6, format);
            for (const MatchedWord& m : match.words) {
                report +=
                    head + "," + CsvMeasures(m.measured, list) + "," + std::to_string(m.changed) +
                    "," + Figure(Old20Difference(m.measured, t), 6, format) + "," +
                    Figure(std::optional<double>(m.measured.bigramFrequency - t.bigramFrequency), 6,
                           format) +
                    "\n";
            }
        }
        return report;
    }
    case ReportFormat::Json:
        break;
    }
    // Each template becomes an object holding its own measures plus a nested "words" array of its
    // pseudo-words.
    std::string report = "{\"templates\": [";
    for (std::size_t i = 0; i < matches.size(); ++i) {
        const MeasuredWord& t = matches[i].templateWord;
        report += std::string(i == 0 ? "\n" : ",\n") + "  {\"template\": " + JsonString(t.word) +
                  ", " + JsonMeasures(t, list) + ",\n   \"words\": [";
        const auto& words = matches[i].words;
        for (std::size_t k = 0; k < words.size(); ++k) {
            const MatchedWord& m = words[k];
            report += std::string(k == 0 ? "\n" : ",\n") +
                      "    {\"word\": " + JsonString(m.measured.word) + ", " +
                      JsonMeasures(m.measured, list) +
                      ", \"changed\": " + std::to_string(m.changed) + ", \"old20Difference\": " +
                      Figure(Old20Difference(m.measured, t), 6, ReportFormat::Json) +
                      ", \"bigramFrequencyDifference\": " +
                      Figure(std::optional<double>(m.measured.bigramFrequency - t.bigramFrequency),
                             6, ReportFormat::Json) +
                      "}";
        }
        report += "]}";
    }
    return report + "]}\n";
}
