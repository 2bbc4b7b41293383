// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"
#include "cli/failure.h"
#include "cli/neighbourreport.h"
#include "cli/output.h"
#include "cli/reportformat.h"
#include "cli/stderrmessagesink.h"
#include "cli/textcodec.h"
#include "cli/textinput.h"
#include "cli/texttally.h"
#include "cli/wordlistoption.h"
#include "text/textwords.h"

#include <cstdio>

namespace {

// Share() may be empty; that absence is kept in the optional<long long> that Figure takes.
std::optional<long long> ShareOf(const MatchCounts& counts) {
    const auto share = counts.Share();
    return share ? std::optional<long long>(*share) : std::nullopt;
}

// One row of the report: all words (length empty) or the words of one length.
std::string Row(const std::string& length, const LengthTally& tally, ReportFormat format) {
    const MatchCounts& o = tally.occurrences;
    const MatchCounts& d = tally.distinct;
    switch (format) {
    case ReportFormat::Text: {
        // 160 bytes holds the seven columns; snprintf cuts a longer line instead of overrunning
        // the buffer.
        char line[160];
        // "%" is added only when there are words, so an empty count prints just what Figure gives.
        const std::string share = Figure(ShareOf(o), format) + (o.total > 0 ? "%" : "");
        const std::string distinctShare = Figure(ShareOf(d), format) + (d.total > 0 ? "%" : "");
        std::snprintf(line, sizeof line, "%6s %9d %9d %6s %9d %9d %6s\n", length.c_str(), o.total,
                      o.matched, share.c_str(), d.total, d.matched, distinctShare.c_str());
        return line;
    }
    case ReportFormat::Csv:
        return length + "," + std::to_string(o.total) + "," + std::to_string(o.matched) + "," +
               Figure(ShareOf(o), format) + "," + std::to_string(d.total) + "," +
               std::to_string(d.matched) + "," + Figure(ShareOf(d), format) + "\n";
    // The JSON row is built after the switch as a list of fields without braces, and the caller
    // supplies them.
    case ReportFormat::Json:
        break;
    }
    return "\"words\": " + std::to_string(o.total) + ", \"matched\": " + std::to_string(o.matched) +
           ", \"share\": " + Figure(ShareOf(o), format) +
           ", \"distinctWords\": " + std::to_string(d.total) +
           ", \"distinctMatched\": " + std::to_string(d.matched) +
           ", \"distinctShare\": " + Figure(ShareOf(d), format);
}

std::string Report(const TextTally& tally, ReportFormat format) {
    // The whole text's counts are put in a LengthTally, so the "all" row is built like any row by
    // length.
    const LengthTally all{tally.Occurrences(), tally.Distinct()};
    const auto& byLength = tally.ByLength();
    std::string report;
    switch (format) {
    case ReportFormat::Text: {
        const auto share = [&](const MatchCounts& c) {
            // Share is dereferenced only when total is above zero.
            return c.total > 0 ? " (" + std::to_string(*c.Share()) + "%)" : std::string();
        };
        report += "words: " + std::to_string(all.occurrences.total) + "\n";
        report +=
            "matched: " + std::to_string(all.occurrences.matched) + share(all.occurrences) + "\n";
        report += "distinct words: " + std::to_string(all.distinct.total) + "\n";
        report += "distinct matched: " + std::to_string(all.distinct.matched) +
                  share(all.distinct) + "\n";
        // The table by length follows only when some word was counted at all.
        if (all.occurrences.total > 0) {
            report += "\nlength     words   matched  share  distinct   matched  share\n";
            // Index 0 is skipped because lengths start at 1, and lengths with no words are left
            // out.
            for (std::size_t length = 1; length < byLength.size(); ++length) {
                if (byLength[length].occurrences.total > 0) {
                    report += Row(std::to_string(length), byLength[length], format);
                }
            }
        }
        return report;
    }
    case ReportFormat::Csv:
        report = "length,words,matched,share,distinct_words,distinct_matched,distinct_share\n";
        report += Row("all", all, format);
        for (std::size_t length = 1; length < byLength.size(); ++length) {
            if (byLength[length].occurrences.total > 0) {
                report += Row(std::to_string(length), byLength[length], format);
            }
        }
        return report;
    case ReportFormat::Json:
        break;
    }
    // In JSON the "all" fields sit at the top level of the object, and each length becomes an
    // element of byLength with "length" first.
    report = "{" + Row("", all, format) + ",\n \"byLength\": [";
    // first decides whether a comma comes before the next element, so the array has neither a
    // leading nor a trailing comma.
    bool first = true;
    for (std::size_t length = 1; length < byLength.size(); ++length) {
        if (byLength[length].occurrences.total > 0) {
            report += std::string(first ? "\n" : ",\n") +
                      "  {\"length\": " + std::to_string(length) + ", " +
                      Row("", byLength[length], format) + "}";
            first = false;
        }
    }
    return report + "]}\n";
}

} // namespace

void RunMatch(const std::vector<std::string>& args) {
    const Arguments arguments(
        args, {{"--dictionary"}, {"--format"}, {"--encoding"}, {"--neighbours", false}}, 1);
    const TextCodec codec = TextCodec::FromArguments(arguments);
    const ReportFormat format = ReadReportFormat(arguments);
    // With no positional argument the text is read from standard input ("-").
    const std::string path = arguments.Positionals().empty() ? "-" : arguments.Positionals()[0];

    // The text is read in pieces and tallied as it comes; only an empty text is known
    // before the word list is loaded.
    TextInput input(path, codec.GetKind());
    std::string piece;
    // Empty pieces are skipped (one can come while a cut UTF-8 sequence waits for its end), so
    // that an empty text fails before the word list is loaded.
    bool more = input.Next(piece);
    while (more && piece.empty()) {
        more = input.Next(piece);
    }
    if (piece.empty()) {
        throw Failure("nothing to measure: the text is empty");
    }
    StderrMessageSink messages;
    // The list is loaded only once some text is known to exist.
    DictionaryStore store = WordListStore(arguments, messages);
    LoadWordList(store);

    if (arguments.Has("--neighbours")) {
        TextNeighbours neighbours;
        TextWordSplitter splitter;
        const auto add = [&neighbours](const std::string& word) { neighbours.AddWord(word); };
        // The piece already in hand is fed first; the do-while reads the next only afterwards, so
        // the first piece is not lost.
        do {
            splitter.Feed(piece, add);
        } while (input.Next(piece));
        // Finish passes on whatever the splitter still holds after the last piece.
        splitter.Finish(add);
        // The warning comes only after the whole input is read, as WarnOfBadBytes requires.
        input.WarnOfBadBytes();
        const NeighbourIndex index(store.Dictionary(), NeighbourIndex::OnDemand{});
        neighbours.Find(index);
        WriteOutput(codec.Encode(NeighbourReport(neighbours, store.Dictionary(), format)));
        return;
    }

    TextTally tally(store.Dictionary());
    do {
        tally.Add(piece);
    } while (input.Next(piece));
    // The tally is finished before the report reads it.
    tally.Finish();
    input.WarnOfBadBytes();
    WriteOutput(codec.Encode(Report(tally, format)));
}
