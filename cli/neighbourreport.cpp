// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/neighbourreport.h"

#include "cli/neighbourfigures.h"
#include <algorithm>
#include <cstdio>

namespace {

// Builds the text report in three blocks: the whole-text counts, a table with one row per word
// length, and a table with one row per distinct word giving its nearest entry, distance, N and
// OLD20.
std::string TextReport(const TextNeighbours& neighbours, const EntryTable& list) {
    constexpr auto format = ReportFormat::Text;
    const NeighbourCounts all = neighbours.All();
    std::string report = "distinct words: " + std::to_string(all.words) + "\n";
    report += "mean OLD20: " + Figure(all.MeanOld20(), 2, format) + "\n";
    report += "words with N > 0: " + std::to_string(all.withNeighbours);
    if (all.words > 0) {
        // The percentage is added only when there are words, so an empty text never shows a share
        // taken over zero words.
        report += " (" + Figure(all.ShareWithNeighbours(), 2, format) + "%)";
    }
    report += "\n";
    // With no distinct words the report stops after the three summary lines, and neither table
    // appears.
    if (all.words == 0) {
        return report;
    }
    // Rows go through this buffer, and snprintf cuts off anything past 255 characters rather than
    // writing beyond it.
    char line[256];
    report += "\nlength    words  mean OLD20    N > 0    share\n";
    const auto byLength = neighbours.ByLength();
    // The loop starts at index 1, so slot 0 (length zero) is never reported, and lengths without
    // words get no row.
    for (std::size_t length = 1; length < byLength.size(); ++length) {
        const NeighbourCounts& c = byLength[length];
        if (c.words > 0) {
            std::snprintf(line, sizeof line, "%6zu %8d %11s %8d %7s%%\n", length, c.words,
                          Figure(c.MeanOld20(), 2, format).c_str(), c.withNeighbours,
                          Figure(c.ShareWithNeighbours(), 2, format).c_str());
            report += line;
        }
    }

    const auto& words = neighbours.Words();
    const auto& found = neighbours.Found();
    // The starting widths 4 and 7 are the lengths of the "word" and "nearest" headings, so the
    // headings fit even when every entry is shorter.
    std::size_t wordWidth = 4;
    std::size_t nearestWidth = 7;
    for (std::size_t i = 0; i < words.size(); ++i) {
        wordWidth = std::max(wordWidth, words[i].size());
        nearestWidth = std::max(nearestWidth, NearestOf(found[i], list).size());
    }
    // Every text padded below is no longer than its width, because the loop above grew each width
    // to fit it, so the subtraction cannot wrap.
    const auto pad = [](std::string_view text, std::size_t width) {
        return std::string(text) + std::string(width - text.size(), ' ');
    };
    report += "\n";
    report += pad("word", wordWidth) + "  " + pad("nearest", nearestWidth) +
              "  distance      N   OLD20\n";
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Neighbours& f = found[i];
        // A negative nearest index means no entry was found, and the column shows "-".
        const std::string_view nearest = f.nearest >= 0 ? NearestOf(f, list) : "-";
        // Only the fixed-width columns are formatted here; the word and nearest columns vary in
        // width and are padded in front of this line.
        std::snprintf(line, sizeof line, "  %8s %6d %7s\n", Figure(DistanceOf(f), format).c_str(),
                      f.n, Figure(Old20Of(f), 2, format).c_str());
        report += pad(words[i], wordWidth) + "  " + pad(nearest, nearestWidth) + line;
    }
    return report;
}

// One header serves three kinds of row: "all" and "length" rows fill the count columns and leave
// the word columns empty, while "word" rows do the reverse.
std::string CsvReport(const TextNeighbours& neighbours, const EntryTable& list) {
    constexpr auto format = ReportFormat::Csv;
    std::string report = "kind,length,word,nearest,distance,n,old20,words,with_neighbours,"
                         "share_with_neighbours\n";
    const auto summary = [&](const std::string& kind, const std::string& length,
                             const NeighbourCounts& c) {
        // After length, the five commas leave word, nearest, distance and n empty, so the mean
        // OLD20 falls in the old20 column.
        return kind + "," + length + ",,,,," + Figure(c.MeanOld20(), 6, format) + "," +
               std::to_string(c.words) + "," + std::to_string(c.withNeighbours) + "," +
               Figure(c.ShareWithNeighbours(), 6, format) + "\n";
    };
    report += summary("all", "", neighbours.All());
    const auto byLength = neighbours.ByLength();
    for (std::size_t length = 1; length < byLength.size(); ++length) {
        if (byLength[length].words > 0) {
            report += summary("length", std::to_string(length), byLength[length]);
        }
    }
    const auto& words = neighbours.Words();
    const auto& found = neighbours.Found();
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Neighbours& f = found[i];
        // The length column holds the word's byte count, and the trailing ",,," leaves words,
        // with_neighbours and share_with_neighbours empty.
        report += "word," + std::to_string(words[i].size()) + "," + CsvField(words[i]) + "," +
                  CsvField(NearestOf(f, list)) + "," + Figure(DistanceOf(f), format) + "," +
                  std::to_string(f.n) + "," + Figure(Old20Of(f), 6, format) + ",,,\n";
    }
    return report;
}

// Returns bare key-value pairs without braces, so the same counts can be spliced into the
// top-level object or into a byLength element.
std::string JsonCounts(const NeighbourCounts& c) {
    constexpr auto format = ReportFormat::Json;
    return "\"distinctWords\": " + std::to_string(c.words) +
           ", \"meanOld20\": " + Figure(c.MeanOld20(), 6, format) +
           ", \"withNeighbours\": " + std::to_string(c.withNeighbours) +
           ", \"shareWithNeighbours\": " + Figure(c.ShareWithNeighbours(), 6, format);
}

std::string JsonReport(const TextNeighbours& neighbours, const EntryTable& list) {
    constexpr auto format = ReportFormat::Json;
    std::string report = "{";
    report += JsonCounts(neighbours.All()) + ",\n \"byLength\": [";
    const auto byLength = neighbours.ByLength();
    std::string rows;
    for (std::size_t length = 1; length < byLength.size(); ++length) {
        if (byLength[length].words > 0) {
            // The first element gets a plain newline and each later one a comma, so there is no
            // trailing comma; if no length has words the array stays "[]".
            rows += std::string(rows.empty() ? "\n" : ",\n") +
                    "  {\"length\": " + std::to_string(length) + ", " +
                    JsonCounts(byLength[length]) + "}";
        }
    }
    report += rows + "],\n \"words\": [";
    const auto& words = neighbours.Words();
    const auto& found = neighbours.Found();
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Neighbours& f = found[i];
        // Same separator rule; a word with no nearest entry gets JSON null instead of a string.
        report += std::string(i == 0 ? "\n" : ",\n") + "  {\"word\": " + JsonString(words[i]) +
                  ", \"length\": " + std::to_string(words[i].size()) +
                  ", \"nearest\": " + (f.nearest >= 0 ? JsonString(NearestOf(f, list)) : "null") +
                  ", \"distance\": " + Figure(DistanceOf(f), format) +
                  ", \"n\": " + std::to_string(f.n) +
                  ", \"old20\": " + Figure(Old20Of(f), 6, format) + "}";
    }
    return report + "]}\n";
}

} // namespace

// Json breaks out of the switch into the call below, which also handles any value the switch does
// not list.
std::string NeighbourReport(const TextNeighbours& neighbours, const EntryTable& list,
                            ReportFormat format) {
    switch (format) {
    case ReportFormat::Text:
        return TextReport(neighbours, list);
    case ReportFormat::Csv:
        return CsvReport(neighbours, list);
    case ReportFormat::Json:
        break;
    }
    return JsonReport(neighbours, list);
}
