// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"
#include "cli/generatoroptions.h"
#include "cli/neighbourexperiment.h"
#include "cli/output.h"
#include "cli/reportformat.h"
#include "cli/sharesummary.h"
#include "cli/stderrmessagesink.h"
#include "cli/texttally.h"
#include "cli/usageerror.h"
#include "cli/wordlistoption.h"

#include <cstdio>

namespace {

// The texts of one row: all words, or the words of one length.
struct Figures {
    // Holds one entry per text that had at least one word counted in this row: that text's matched
    // share in percent.
    ShareSummary shares; // one share per text that has such words
    long long words = 0; // over all texts
    long long matched = 0;

    // A text with no words here is skipped entirely, leaving Count, words and matched unchanged.
    // For example, 3 matched of 12 words adds a share of 25.0 and adds 12 and 3 to the sums.
    void Add(const MatchCounts& counts) {
        if (counts.total > 0) {
            shares.Add(100.0 * counts.matched / counts.total);
            words += counts.total;
            matched += counts.matched;
        }
    }
};

// Formats one row in the given format. In JSON it yields only the members of an object, without
// braces and without the length, which Report adds around it.
std::string Row(const std::string& length, const Figures& f, ReportFormat format) {
    const auto interval = f.shares.Interval95();
    // With no shares the mean, and with no interval both bounds, reach Figure as empty optionals.
    const auto mean = f.shares.Count() > 0 ? std::optional<double>(f.shares.Mean()) : std::nullopt;
    const auto low = interval ? std::optional<double>(interval->first) : std::nullopt;
    const auto high = interval ? std::optional<double>(interval->second) : std::nullopt;
    const auto sd = f.shares.StandardDeviation();
    switch (format) {
    case ReportFormat::Text: {
        // Writes fixed-width columns under the heading Report writes. snprintf truncates anything
        // past 199 characters instead of overrunning the buffer.
        char line[200];
        std::snprintf(line, sizeof line, "%6s %7d %10lld %9lld %7s %7s %7s .. %s\n", length.c_str(),
                      f.shares.Count(), f.words, f.matched, Figure(mean, 2, format).c_str(),
                      Figure(sd, 2, format).c_str(), Figure(low, 2, format).c_str(),
                      Figure(high, 2, format).c_str());
        return line;
    }
    case ReportFormat::Csv:
        return length + "," + std::to_string(f.shares.Count()) + "," + std::to_string(f.words) +
               "," + std::to_string(f.matched) + "," + Figure(mean, 6, format) + "," +
               Figure(sd, 6, format) + "," + Figure(low, 6, format) + "," +
               Figure(high, 6, format) + "\n";
    case ReportFormat::Json:
        break;
    }
    // JSON falls through the switch to here, and the length argument is not used.
    return "\"texts\": " + std::to_string(f.shares.Count()) +
           ", \"words\": " + std::to_string(f.words) +
           ", \"matched\": " + std::to_string(f.matched) +
           ", \"mean\": " + Figure(mean, 6, format) + ", \"sd\": " + Figure(sd, 6, format) +
           ", \"ci95Low\": " + Figure(low, 6, format) +
           ", \"ci95High\": " + Figure(high, 6, format);
}

std::string Report(bool verse, int runs, std::uint64_t seed, const Figures& all,
                   const std::vector<Figures>& byLength, ReportFormat format) {
    std::string report;
    // Builds the rows for lengths 1 and up that counted at least one text. Index 0 is never
    // reported, and a length no text counted gets no row.
    const auto lengthRows = [&](const std::string& before, const std::string& after) {
        std::string rows;
        for (std::size_t length = 1; length < byLength.size(); ++length) {
            if (byLength[length].shares.Count() > 0) {
                rows += before + Row(std::to_string(length), byLength[length], format) + after;
            }
        }
        return rows;
    };
    switch (format) {
    case ReportFormat::Text:
        report = std::to_string(runs) + (verse ? " verse" : " prose") + " texts from seed " +
                 std::to_string(seed) + "\n";
        report += "real-word share of a text in percent: mean, standard deviation, 95% "
                  "confidence interval of the mean\n\n";
        report += "length   texts      words   matched    mean      sd  95% interval\n";
        report += Row("all", all, format) + lengthRows("", "");
        return report;
    case ReportFormat::Csv:
        report = "length,texts,words,matched,mean,sd,ci95_low,ci95_high\n";
        return report + Row("all", all, format) + lengthRows("", "");
    case ReportFormat::Json:
        break;
    }
    // The seed is written as a quoted string in JSON, and byLength becomes an array of objects,
    // each carrying its length.
    report = std::string("{\"kind\": \"") + (verse ? "verse" : "prose") +
             "\", \"runs\": " + std::to_string(runs) + ", \"seed\": \"" + std::to_string(seed) +
             "\",\n \"all\": {" + Row("", all, format) + "},\n \"byLength\": [";
    std::string rows;
    for (std::size_t length = 1; length < byLength.size(); ++length) {
        if (byLength[length].shares.Count() > 0) {
            // The first row opens with a bare newline and later ones with a comma and newline, so
            // the array has no trailing comma and stays "[]" when no length counted.
            rows += std::string(rows.empty() ? "\n" : ",\n") +
                    "  {\"length\": " + std::to_string(length) + ", " +
                    Row("", byLength[length], format) + "}";
        }
    }
    return report + rows + "]}\n";
}

} // namespace

// Checks the options, generates runs texts from consecutive seeds, matches each against the word
// list loaded once, and writes the report through the codec.
void RunExperiment(const std::vector<std::string>& args) {
    const std::vector<KnownOption> proseOnly = {{"--words"}, {"--max-length"}, {"--min-length"}};
    const std::vector<KnownOption> verseOnly = {
        {"--syllables"}, {"--verse-word-length"}, {"--stanza"}, {"--rhyme"}};
    std::vector<KnownOption> knownOptions = {
        {"--consonants"}, {"--vowels"},   {"--verse", false},
        {"--runs"},       {"--seed"},     {"--dictionary"},
        {"--format"},     {"--encoding"}, {"--neighbours", false}};
    knownOptions.insert(knownOptions.end(), proseOnly.begin(), proseOnly.end());
    knownOptions.insert(knownOptions.end(), verseOnly.begin(), verseOnly.end());
    const Arguments arguments(args, knownOptions, 0);

    const bool verse = arguments.Has("--verse");
    // Only the settings of the other kind are rejected. For example, "--verse --words 5" fails
    // with "--words is a prose setting; leave out --verse".
    for (const KnownOption& known : verse ? proseOnly : verseOnly) {
        if (arguments.Has(known.name)) {
            throw UsageError(std::string(known.name) +
                             (verse ? " is a prose setting; leave out --verse"
                                    : " is a verse setting; add --verse"));
        }
    }
    // The codec comes first because both settings decode their letter sets with it.
    const TextCodec codec = TextCodec::FromArguments(arguments);
    const ReportFormat format = ReadReportFormat(arguments);
    const int runs = arguments.Number("--runs", 1, 1'000'000, 100);
    const ProseSettings prose = ReadProseSettings(arguments, codec);
    // Both settings are read whatever the kind; the unused one holds only defaults, since its
    // options were rejected above.
    const VerseSettings verseSettings = ReadVerseSettings(arguments, codec);

    StderrMessageSink messages;
    DictionaryStore store = WordListStore(arguments, messages);
    LoadWordList(store);
    const std::uint64_t seed = ReadSeed(arguments);
    if (arguments.Has("--neighbours")) {
        NeighbourExperiment neighbours(store.Dictionary());
        for (int k = 0; k < runs; ++k) {
            // Seed + k wraps modulo 2^64 and is the same seed prose and verse use for their text
            // k.
            const std::uint64_t textSeed = seed + static_cast<std::uint64_t>(k);
            neighbours.AddText(verse ? VerseText(verseSettings, textSeed)
                                     : ProseText(prose, textSeed));
        }
        WriteOutput(codec.Encode(neighbours.Report(verse, runs, seed, format)));
        return;
    }

    Figures all;
    // Indexed by word length. It grows to the longest length any tally reports and never shrinks;
    // earlier texts simply added nothing to the new rows.
    std::vector<Figures> byLength;
    for (int k = 0; k < runs; ++k) {
        const std::uint64_t textSeed = seed + static_cast<std::uint64_t>(k);
        const std::string text =
            verse ? VerseText(verseSettings, textSeed) : ProseText(prose, textSeed);
        const TextTally tally(text, store.Dictionary(), false);
        all.Add(tally.Occurrences());
        if (byLength.size() < tally.ByLength().size()) {
            byLength.resize(tally.ByLength().size());
        }
        // Every length of this tally is passed on, but Figures::Add drops the lengths where this
        // text had no words.
        for (std::size_t length = 1; length < tally.ByLength().size(); ++length) {
            byLength[length].Add(tally.ByLength()[length].occurrences);
        }
    }
    WriteOutput(codec.Encode(Report(verse, runs, seed, all, byLength, format)));
}
