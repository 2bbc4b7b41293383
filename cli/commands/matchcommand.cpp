// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands/commands.h"
#include "cli/io/failure.h"
#include "cli/io/output.h"
#include "cli/io/progressline.h"
#include "cli/io/stderrmessagesink.h"
#include "cli/io/textcodec.h"
#include "cli/io/textinput.h"
#include "cli/io/wordlistoption.h"
#include "cli/report/neighbourreport.h"
#include "cli/report/reportformat.h"
#include "measure/texttally.h"
#include "text/cp1251.h"
#include "text/cyrillic.h"
#include "text/textwords.h"

#include <algorithm>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<long long> ShareOf(const MatchCounts& counts) {
    const auto share = counts.Share();
    return share ? std::optional<long long>(*share) : std::nullopt;
}

// " (50%)" after a count of matched words, when there are words.
std::string ShareAfter(const MatchCounts& counts) {
    return counts.total > 0 ? " (" + std::to_string(*counts.Share()) + "%)" : "";
}

// One row of the table: all words (a row label) or the words of one length.
ReportRow Row(ReportValue length, const LengthTally& tally) {
    const MatchCounts& o = tally.occurrences;
    const MatchCounts& d = tally.distinct;
    return {.values = {std::move(length), ReportValue::Of(o.total), ReportValue::Of(o.matched),
                       ReportValue::Of(ShareOf(o)), ReportValue::Of(d.total),
                       ReportValue::Of(d.matched), ReportValue::Of(ShareOf(d))}};
}

std::string MatchReport(const TextTally& tally, ReportFormat format) {
    const LengthTally all{tally.Occurrences(), tally.Distinct()};
    const auto& byLength = tally.ByLength();

    // Text opens with the counts of all words; csv has them as its row "all", json as its
    // members.
    ReportTable counts;
    counts.shape = ReportTable::Shape::Lines;
    counts.formats = ReportTable::Text;
    counts.columns = {{.heading = "words"},
                      {.heading = "matched", .unit = ShareAfter(all.occurrences)},
                      {.heading = "distinct words"},
                      {.heading = "distinct matched", .unit = ShareAfter(all.distinct)}};
    counts.rows = {
        {.values = {ReportValue::Of(all.occurrences.total),
                    ReportValue::Of(all.occurrences.matched), ReportValue::Of(all.distinct.total),
                    ReportValue::Of(all.distinct.matched)}}};

    ReportTable table;
    table.columns = {
        {.heading = "length", .csv = "length", .json = "length", .width = 6, .before = ""},
        {.heading = "words", .csv = "words", .json = "words", .width = 9},
        {.heading = "matched", .csv = "matched", .json = "matched", .width = 9},
        {.heading = "share", .csv = "share", .json = "share", .width = 6, .unit = "%"},
        {.heading = "distinct", .csv = "distinct_words", .json = "distinctWords", .width = 9},
        {.heading = "matched", .csv = "distinct_matched", .json = "distinctMatched", .width = 9},
        {.heading = "share",
         .csv = "distinct_share",
         .json = "distinctShare",
         .width = 6,
         .unit = "%"}};
    table.json = "byLength";
    ReportRow allRow = Row(ReportValue::RowLabel("all"), all);
    allRow.text = false;
    allRow.json = ReportRow::Json::Members;
    table.rows.push_back(std::move(allRow));
    for (std::size_t length = 1; length < byLength.size(); ++length) {
        if (byLength[length].occurrences.total > 0) {
            table.rows.push_back(Row(ReportValue::Of(length), byLength[length]));
        }
    }
    Report report{.parts = {counts}};
    if (all.occurrences.total > 0) {
        report.parts.push_back(ReportLine(""));
    } else {
        table.formats &= ~ReportTable::Text;
    }
    report.parts.push_back(std::move(table));
    return Render(report, format);
}

// The words of a text that has no Russian letter, counted as its pieces come until one
// comes: runs between white space that hold a letter or digit, as speak counts words.
class OtherWords {
public:
    void Feed(std::string_view piece) {
        if (russian_ || std::any_of(piece.begin(), piece.end(), IsCyrLetter)) {
            russian_ = true;
            return;
        }
        for (const QChar c : FromCp1251(piece)) {
            if (c.isSpace()) {
                count_ += inWord_ && letter_ ? 1 : 0;
                inWord_ = letter_ = false;
            } else {
                inWord_ = true;
                letter_ = letter_ || c.isLetterOrNumber();
            }
        }
    }
    // The failure of a text without a Russian word, with the words it skipped.
    Failure NoRussianWord() const {
        const int skipped = count_ + (inWord_ && letter_ ? 1 : 0);
        std::string message = "nothing to measure: the text holds no Russian word";
        if (skipped > 0) {
            message += " (" + std::to_string(skipped) + (skipped == 1 ? " word" : " words") +
                       " without Russian letters skipped)";
        }
        return Failure(message);
    }

private:
    bool russian_ = false;
    bool inWord_ = false;
    bool letter_ = false;
    int count_ = 0;
};

// The size of the input in bytes when it is a regular file; 0 (not known) for a pipe or a
// terminal.
std::uint64_t InputSize(const std::string& path) {
    struct stat status {};
    const int result = path == "-" ? fstat(STDIN_FILENO, &status) : stat(path.c_str(), &status);
    return result == 0 && S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0;
}

} // namespace

void RunMatch(const std::vector<std::string>& args) {
    const Arguments arguments(args,
                              {{"--dictionary"},
                               {"--no-cache", false},
                               {"--format"},
                               {"--encoding"},
                               {"--neighbours", false},
                               {"--quiet", false}},
                              1);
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
    LoadWordList(store);
    // A text without a Russian word is as empty: nothing to measure.
    OtherWords others;

    if (arguments.Has("--neighbours")) {
        TextNeighbours neighbours;
        TextWordSplitter splitter;
        const auto add = [&neighbours](const std::string& word) { neighbours.AddWord(word); };
        do {
            splitter.Feed(piece, add);
            others.Feed(piece);
        } while (input.Next(piece));
        splitter.Finish(add);
        input.WarnOfBadBytes();
        if (neighbours.Words().empty()) {
            throw others.NoRussianWord();
        }
        const std::unique_ptr<NeighbourIndex> index = store.MakeNeighbourIndex();
        ProgressLine progress =
            ProgressLine::OnStandardError("match", "words", ProgressLine::Measure::Count,
                                          neighbours.Words().size(), arguments.Has("--quiet"));
        neighbours.Find(*index, [&progress](std::size_t done) { progress.Update(done); });
        progress.Finish();
        WriteOutput(codec.Encode(NeighbourReport(neighbours, store.Dictionary(), format)));
        return;
    }

    TextTally tally(store.Dictionary());
    ProgressLine progress = ProgressLine::OnStandardError(
        "match", "", ProgressLine::Measure::Bytes, InputSize(path), arguments.Has("--quiet"));
    do {
        tally.Add(piece);
        others.Feed(piece);
        progress.Update(input.BytesRead());
    } while (input.Next(piece));
    tally.Finish();
    progress.Finish();
    input.WarnOfBadBytes();
    if (tally.Occurrences().total == 0) {
        throw others.NoRussianWord();
    }
    WriteOutput(codec.Encode(MatchReport(tally, format)));
}
