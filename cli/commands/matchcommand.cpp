// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands/commands.h"
#include "cli/io/failure.h"
#include "cli/io/output.h"
#include "cli/io/progressline.h"
#include "cli/io/stderrmessagesink.h"
#include "cli/io/textcodec.h"
#include "cli/io/textinput.h"
#include "cli/io/wordlistoption.h"
#include "cli/io/yorule.h"
#include "cli/report/matchreport.h"
#include "cli/report/neighbourreport.h"
#include "cli/report/reportformat.h"
#include "measure/texttally.h"
#include "neighbours/keptneighbours.h"
#include "text/cp1251.h"
#include "text/cyrillic.h"
#include "text/textwords.h"
#include "text/translation.h"

#include <algorithm>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {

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
        std::string message = Tr("match", "nothing to measure: the text holds no Russian word");
        if (skipped > 0) {
            message +=
                Tr("match", " (%n word(s) without Russian letters skipped)", nullptr, skipped);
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

// The first piece of a text that is not empty; an empty text is a failure.
std::string FirstPiece(TextInput& input) {
    std::string piece;
    bool more = input.Next(piece);
    while (more && piece.empty()) {
        more = input.Next(piece);
    }
    if (piece.empty()) {
        throw Failure(Tr("match", "nothing to measure: the text is empty"));
    }
    return piece;
}

// The neighbours report of the words of a text, from its first piece on. A text without a
// Russian word is as empty: nothing to measure.
std::string MatchNeighbours(const Arguments& arguments, TextInput& input, std::string& piece,
                            const DictionaryStore& store, ReportFormat format, YoRule rule) {
    OtherWords others;
    YoWords yo;
    TextNeighbours neighbours;
    TextWordSplitter splitter;
    const auto add = [&neighbours](const std::string& word) { neighbours.AddWord(word); };
    do {
        yo.Feed(piece, rule == YoRule::AsYe);
        splitter.Feed(piece, add);
        others.Feed(piece);
    } while (input.Next(piece));
    splitter.Finish(add);
    yo.Finish();
    input.WarnOfBadBytes();
    TellYo("match", yo, rule, "word", "words");
    if (neighbours.Words().empty()) {
        throw others.NoRussianWord();
    }
    const std::unique_ptr<NeighbourIndex> index = MakeNeighbourIndex(store);
    ProgressLine progress =
        ProgressLine::OnStandardError("match", "words", ProgressLine::Measure::Count,
                                      neighbours.Words().size(), arguments.Has("--quiet"));
    neighbours.Find(*index, [&progress](std::size_t done) { progress.Update(done); });
    progress.Finish();
    return NeighbourReport(neighbours, store.Dictionary(), format);
}

// The match report of a text read from path, from its first piece on.
std::string MatchWords(const Arguments& arguments, const std::string& path, TextInput& input,
                       std::string& piece, const DictionaryStore& store, ReportFormat format,
                       YoRule rule) {
    OtherWords others;
    YoWords yo;
    TextTally tally(store.Dictionary());
    ProgressLine progress = ProgressLine::OnStandardError(
        "match", "", ProgressLine::Measure::Bytes, InputSize(path), arguments.Has("--quiet"));
    do {
        yo.Feed(piece, rule == YoRule::AsYe);
        tally.Add(piece);
        others.Feed(piece);
        progress.Update(input.BytesRead());
    } while (input.Next(piece));
    tally.Finish();
    yo.Finish();
    progress.Finish();
    input.WarnOfBadBytes();
    TellYo("match", yo, rule, "word", "words");
    if (tally.Occurrences().total == 0) {
        throw others.NoRussianWord();
    }
    return MatchReport(tally, format);
}

} // namespace

void RunMatch(const std::vector<std::string>& args) {
    const Arguments arguments(args,
                              {{"--dictionary"},
                               {"--dictionary-encoding"},
                               {"--no-cache", false},
                               {"--format"},
                               {"--encoding"},
                               {"--neighbours", false},
                               {"--yo"},
                               {"--quiet", false}},
                              1);
    const TextCodec codec = TextCodec::FromArguments(arguments);
    const ReportFormat format = ReadReportFormat(arguments);
    const std::string path = arguments.Positionals().empty() ? "-" : arguments.Positionals()[0];
    // The window's rule for the statistic, the research commands' for the neighbours.
    const bool neighbours = arguments.Has("--neighbours");
    const YoRule rule = ReadYoRule(arguments, neighbours ? YoRule::AsYe : YoRule::Split);

    // The text is read in pieces and tallied as it comes; only an empty text is known
    // before the word list is loaded.
    TextInput input(path, codec.GetKind());
    std::string piece = FirstPiece(input);
    StderrMessageSink messages;
    DictionaryStore store = WordListStore(arguments, messages, rule == YoRule::AsYe);
    LoadWordList(store);
    const std::string report = neighbours
                                   ? MatchNeighbours(arguments, input, piece, store, format, rule)
                                   : MatchWords(arguments, path, input, piece, store, format, rule);
    WriteOutput(codec.Encode(report));
}
