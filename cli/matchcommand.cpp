#include "cli/commands.h"
#include "cli/failure.h"
#include "cli/inputfile.h"
#include "cli/neighbourreport.h"
#include "cli/output.h"
#include "cli/reportformat.h"
#include "cli/stderrmessagesink.h"
#include "cli/textcodec.h"
#include "cli/texttally.h"
#include "cli/utf8decoder.h"
#include "cli/wordlistoption.h"
#include "text/textwords.h"

#include <cstdio>

namespace {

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
        char line[160];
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
    const LengthTally all{tally.Occurrences(), tally.Distinct()};
    const auto& byLength = tally.ByLength();
    std::string report;
    switch (format) {
    case ReportFormat::Text: {
        const auto share = [&](const MatchCounts& c) {
            return c.total > 0 ? " (" + std::to_string(*c.Share()) + "%)" : std::string();
        };
        report += "words: " + std::to_string(all.occurrences.total) + "\n";
        report +=
            "matched: " + std::to_string(all.occurrences.matched) + share(all.occurrences) + "\n";
        report += "distinct words: " + std::to_string(all.distinct.total) + "\n";
        report += "distinct matched: " + std::to_string(all.distinct.matched) +
                  share(all.distinct) + "\n";
        if (all.occurrences.total > 0) {
            report += "\nlength     words   matched  share  distinct   matched  share\n";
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
    report = "{" + Row("", all, format) + ",\n \"byLength\": [";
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

// The input, read and decoded piece by piece.
class TextInput {
public:
    TextInput(const std::string& path, TextCodec::Kind kind) : file_(path), kind_(kind) {}

    // The next piece of the text, Windows-1251 (empty only at the end of the input; a
    // piece may be empty before that while a cut UTF-8 sequence waits for its end).
    bool Next(std::string& text) {
        text.clear();
        if (ended_) {
            return false;
        }
        const std::size_t n = file_.Read(bytes_.data(), bytes_.size());
        ended_ = n == 0;
        const std::string_view piece(bytes_.data(), n);
        if (kind_ == TextCodec::Kind::Cp1251) {
            text.assign(piece);
        } else {
            utf8_.Decode(piece, ended_, text);
        }
        return true;
    }

    // Once the input has been read: a warning on standard error when it was not UTF-8.
    void WarnOfBadBytes() const {
        if (const auto offset = utf8_.FirstBadOffset()) {
            std::fprintf(stderr,
                         "murmeli-cli: warning: the text is not valid UTF-8 (the first bad byte "
                         "is at offset %llu, counted from 0); bad bytes separate words\n",
                         static_cast<unsigned long long>(*offset));
        }
    }

private:
    static constexpr std::size_t PieceSize = std::size_t{1} << 20;

    InputFile file_;
    TextCodec::Kind kind_;
    Utf8Decoder utf8_;
    std::string bytes_ = std::string(PieceSize, '\0');
    bool ended_ = false;
};

} // namespace

void RunMatch(const std::vector<std::string>& args) {
    const Arguments arguments(
        args, {{"--dictionary"}, {"--format"}, {"--encoding"}, {"--neighbours", false}}, 1);
    const TextCodec codec = TextCodec::FromArguments(arguments);
    const ReportFormat format = ReadReportFormat(arguments);
    const std::string path = arguments.Positionals().empty() ? "-" : arguments.Positionals()[0];

    // The text is read in pieces and tallied as it comes; only an empty text is known
    // before the word list is loaded.
    TextInput input(path, codec.GetKind());
    std::string piece;
    bool more = input.Next(piece);
    while (more && piece.empty()) {
        more = input.Next(piece);
    }
    if (piece.empty()) {
        throw Failure("nothing to measure: the text is empty");
    }
    StderrMessageSink messages;
    DictionaryStore store = WordListStore(arguments, messages);
    store.LoadDictionary();

    if (arguments.Has("--neighbours")) {
        TextNeighbours neighbours;
        TextWordSplitter splitter;
        const auto add = [&neighbours](const std::string& word) { neighbours.AddWord(word); };
        do {
            splitter.Feed(piece, add);
        } while (input.Next(piece));
        splitter.Finish(add);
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
    tally.Finish();
    input.WarnOfBadBytes();
    WriteOutput(codec.Encode(Report(tally, format)));
}
