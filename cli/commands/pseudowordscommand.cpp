// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands/commands.h"
#include "cli/commands/generatoroptions.h"
#include "cli/io/failure.h"
#include "cli/io/output.h"
#include "cli/io/progressline.h"
#include "cli/io/stderrmessagesink.h"
#include "cli/io/textcodec.h"
#include "cli/io/textinput.h"
#include "cli/io/usageerror.h"
#include "cli/io/wordlistoption.h"
#include "cli/io/yorule.h"
#include "cli/report/matchedreportstream.h"
#include "cli/report/pseudowordreport.h"
#include "cli/report/reportformat.h"
#include "dictionary/workers.h"
#include "generate/templatelist.h"
#include "measure/pseudowords.h"
#include "measure/textneighbours.h"
#include "neighbours/keptneighbours.h"
#include "text/cp1251.h"
#include "text/cyrillic.h"
#include "text/translation.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

// Generates pseudo-words from a word list in one of two modes and writes a report on them. Without
// templates, RunChained draws words for each length in a range from a TrigramModel built on the
// list's entries of that length. It measures their neighbours, writes one report, and only then
// fails if any length fell short. With templates from --like or --like-file, RunMatched matches
// each template using a model built once per template length, and streams each template's block as
// soon as it is done. If some template gave nothing, it fails after all output is written. Both
// modes load the list and its neighbour index through IndexedList and draw from one RandomSource
// seeded once.
constexpr int ShortestLength = 2; // a chain of single letters
// This is the upper bound that ReadLengths applies to --length, --min-length and --max-length.
constexpr int LongestLength = 100;

// Words are held in Windows-1251, but messages are written in UTF-8, so each word is converted
// before it is named.
std::string Utf8Of(std::string_view cp1251) {
    return FromCp1251(cp1251).toStdString();
}

void Warn(const std::string& message) {
    std::fprintf(stderr, "murmeli-cli pseudowords: %s\n", message.c_str());
}

// The templates of --like (separated by commas or spaces) or --like-file; empty when
// neither is given.
std::vector<std::string> ReadTemplates(const Arguments& arguments, const TextCodec& codec) {
    std::vector<std::string> templates;
    if (arguments.Has("--like")) {
        const std::string value = codec.Decode(arguments.Text("--like", ""));
        std::size_t start = 0;
        // The condition `<=` lets the piece after the last separator be taken. Once no separator
        // is left, end + 1 passes value.size() and the loop ends.
        while (start <= value.size()) {
            std::size_t end = value.find_first_of(", \t", start);
            if (end == std::string::npos) {
                end = value.size();
            }
            const std::string word = value.substr(start, end - start);
            start = end + 1;
            // Separators in a row give empty words, which are skipped. For example, "ab,, cd"
            // gives "ab" and "cd".
            if (word.empty()) {
                continue;
            }
            // The first bad template fails the whole option with a usage error that names the
            // word.
            if (const std::string problem = TemplateProblem(word); !problem.empty()) {
                throw UsageError(
                    Args(Tr("pseudowords", "--like: '%1': %2"), {Utf8Of(word), problem}));
            }
            // Templates are stored in upper case, so everything after this point sees only the
            // upper-case form.
            templates.push_back(UpperCaseCyr(word));
        }
        // A --like value made only of separators is a usage error.
        if (templates.empty()) {
            throw UsageError(Tr("pseudowords", "--like needs at least one template word"));
        }
    }
    if (arguments.Has("--like-file")) {
        const std::string path = arguments.Text("--like-file", "");
        // Read as it comes, and no further than the first line that breaks a rule.
        TemplateReader reader;
        TextInput input(path, codec.GetKind());
        std::string piece;
        // Take returning false stops the reading at the first bad line, so the loop body stays
        // empty.
        while (input.Next(piece) && reader.Take(piece)) {
        }
        const TemplateList list = reader.Finish();
        // A positive errorLine marks a broken rule; the message gives the path and that line.
        if (list.errorLine > 0) {
            throw Failure(Args(Tr("pseudowords", "%1, line %2: %3"),
                               {path, std::to_string(list.errorLine), list.error}));
        }
        if (list.words.empty()) {
            throw Failure(Args(Tr("pseudowords", "%1: no template words"), {path}));
        }
        // Both options may be given. The --like words come first, then the file's.
        templates.insert(templates.end(), list.words.begin(), list.words.end());
    }
    // Templates are always told under AsYe, the same reading IndexedList gives the store by
    // passing true.
    TellYo("pseudowords", FoldYoWords(templates), YoRule::AsYe, "template", "templates");
    return templates;
}

// The measures of words of one model's length, in the order given.
std::vector<MeasuredWord> Measured(const std::vector<std::string>& words, const TrigramModel& model,
                                   const NeighbourIndex& index,
                                   const NeighbourIndex::Progress& progress) {
    // The results run parallel to words: found[i] holds the neighbours of words[i].
    const std::vector<Neighbours> found = index.FindAll(words, WorkerThreads(), progress);
    std::vector<MeasuredWord> measured;
    for (std::size_t i = 0; i < words.size(); ++i) {
        measured.push_back({words[i], found[i], model.MeanBigramFrequency(words[i])});
    }
    return measured;
}

// The word list that --dictionary says, loaded, and its neighbour index as the store gives
// it (from the index cache, or each length indexed when first asked for).
class IndexedList {
public:
    // Members are initialised in declaration order: messages_ before store_, and store_ before
    // index_. This guarantees Indexed receives a store that is already built; reordering the
    // fields would break this.
    explicit IndexedList(const Arguments& arguments)
        : store_(WordListStore(arguments, messages_, true)), index_(Indexed(store_)) {}

    const EntryTable& List() const { return store_.Dictionary(); }
    const NeighbourIndex& Index() const { return *index_; }

private:
    static std::unique_ptr<NeighbourIndex> Indexed(DictionaryStore& store) {
        LoadWordList(store, false);
        return MakeNeighbourIndex(store);
    }

    StderrMessageSink messages_;
    DictionaryStore store_;
    std::unique_ptr<NeighbourIndex> index_;
};

// What the links of model's chains are, in words.
std::string LinkName(const TrigramModel& model) {
    // Any order other than 1 or 2 is named "letter triples".
    switch (model.Order()) {
    case 1:
        return Tr("pseudowords", "single letters");
    case 2:
        return Tr("pseudowords", "letter pairs");
    default:
        return Tr("pseudowords", "letter triples");
    }
}

// A count as the messages write it, and the number that picks its plural form (the last
// two digits tell the form in every language the tool speaks, so a count past an int
// still picks the right one).
std::string Whole(double count) {
    char number[32];
    // "%.0f" writes the count rounded to a whole number, without a decimal point.
    std::snprintf(number, sizeof number, "%.0f", count);
    return number;
}

int FormOf(double count) {
    // Below 100, the count is the rounded value itself. From 100 up, it becomes 100 plus the last
    // two digits: 1234 gives 134, and 100 gives 100. This keeps the form-picking digits inside an
    // int.
    const double rounded = std::floor(count + 0.5);
    return rounded < 100 ? static_cast<int>(rounded)
                         : 100 + static_cast<int>(std::fmod(rounded, 100.0));
}

// "N word(s)", in the language in use.
std::string Words(double count) {
    return Args(Tr("pseudowords", "%1 word(s)", nullptr, FormOf(count)), {Whole(count)});
}

// Why a length gave fewer pseudo-words than asked: how many words its chains make, and how
// many of those are entries.
std::string Shortfall(std::size_t found, int count, const TrigramModel& model) {
    const double chains = model.PathCount();
    const int entries = model.EntryCount();
    const std::string tail =
        chains - entries < 0.5
            ? Tr("pseudowords", ", and all of them are entries")
            : Args(Tr("pseudowords", ", %n of them entries", nullptr, entries), {});
    return Args(
        Tr("pseudowords",
           "found %1 of %2 pseudo-words: chaining the %3 of the list's %n entry(s) of "
           "that length makes %4%5",
           nullptr, entries),
        {std::to_string(found), std::to_string(count), LinkName(model), Words(chains), tail});
}

// Why a template got fewer pseudo-words (found) than asked: how many words the chains of
// its pattern of vowels and consonants make, how many of them are entries, and, when that
// leaves more than were found, that the others missed the constraints.
std::string PatternRoom(const std::string& templateWord, const TrigramModel& model,
                        const NeighbourIndex& index, std::size_t found) {
    const std::string classes = LetterClasses(templateWord);
    // The pattern of letter classes of the template limits the count to chains that follow that
    // pattern.
    const double chains = model.PathCount(classes);
    const std::string entries = index.EntriesOfLength(templateWord.size());
    int ofPattern = 0;
    // The entries of one length lie back to back, templateWord.size() bytes each. A length of 4
    // reads entries at offsets 0, 4, 8 and so on, and any incomplete tail is ignored.
    for (std::size_t at = 0; at + templateWord.size() <= entries.size();
         at += templateWord.size()) {
        const std::string_view entry = std::string_view(entries).substr(at, templateWord.size());
        bool letters = true;
        for (const char c : entry) {
            const auto code = static_cast<unsigned char>(c);
            letters = letters && (IsCyrLetter(c) || code == 0xA8 || code == 0xB8);
        }
        // An entry counts only if every byte is a Russian letter and its class pattern equals the
        // template's.
        ofPattern += letters && LetterClasses(entry) == classes ? 1 : 0;
    }
    // With no chain of the pattern at all, the reason is simply that none exists.
    if (chains < 0.5) {
        return Tr("pseudowords", " (the list's entries of its length chain into no word of its "
                                 "pattern of vowels and consonants)");
    }
    const double others = chains - ofPattern;
    std::string why = Args(Tr("pseudowords",
                              " (the chains of its pattern of vowels and consonants make %1, %n "
                              "of them entry(s)",
                              nullptr, ofPattern),
                           {Words(chains)});
    // The constraint clause is added only when the non-entry chains exceed what was found. For
    // example, 50 chains, 10 of them entries, and 3 found give others = 40, and the message names
    // 37 other words.
    if (others > static_cast<double>(found) + 0.5) {
        why += Args(Tr("pseudowords",
                       "; the other %1 change too few of its letters (--changed), lie outside "
                       "--old20-tolerance or were not reached"),
                    {Words(others - static_cast<double>(found))});
    }
    return why + ")";
}

struct LengthRange {
    int low = 0;
    int high = 0;
};

// --length, or --min-length and --max-length.
LengthRange ReadLengths(const Arguments& arguments) {
    if (arguments.Has("--length")) {
        if (arguments.Has("--min-length") || arguments.Has("--max-length")) {
            throw UsageError(
                Tr("pseudowords", "--length cannot go with --min-length or --max-length"));
        }
        // Number's default of 0 is never used here, because the option was checked first.
        const int length = arguments.Number("--length", ShortestLength, LongestLength, 0);
        return {length, length};
    }
    const int low = arguments.Number("--min-length", ShortestLength, LongestLength, 0);
    // When --max-length is absent, it defaults to low.
    const int high = arguments.Number("--max-length", ShortestLength, LongestLength, low);
    // When only --max-length is given, low is 0 and becomes high, so --max-length 6 alone gives
    // 6..6. When only --min-length 4 is given, the range is 4..4.
    const LengthRange range{low == 0 ? high : low, high};
    if (range.low > range.high) {
        throw UsageError(Tr("pseudowords", "--min-length must not exceed --max-length"));
    }
    return range;
}

void RunChained(const Arguments& arguments, const TextCodec& codec, ReportFormat format) {
    const auto [low, high] = ReadLengths(arguments);
    const int count = arguments.Number("--count", 1, 100000, MatchSettings{}.count);
    const std::uint64_t seed = ReadSeed(arguments);

    const IndexedList indexed(arguments);
    const EntryTable& list = indexed.List();
    const NeighbourIndex& index = indexed.Index();

    RandomSource random(seed);
    std::vector<MeasuredWord> words;
    std::string shortfall;
    // The total is lengths × count. For example, lengths 3..5 with count 10 give 30.
    ProgressLine progress = ProgressLine::OnStandardError(
        "pseudowords", "pseudo-words", ProgressLine::Measure::Count,
        static_cast<std::uint64_t>(high - low + 1) * static_cast<std::uint64_t>(count),
        arguments.Has("--quiet"));
    // This advances by the full count even when fewer words were found, so the progress still
    // reaches its total.
    std::uint64_t before = 0; // pseudo-words of the lengths done
    for (int length = low; length <= high; ++length) {
        const TrigramModel model(index.EntriesOfLength(static_cast<std::size_t>(length)), length);
        const std::string where = Args(Tr("pseudowords", "length %1: "), {std::to_string(length)});
        // A length with no usable entries is recorded and skipped, and the other lengths still
        // run.
        if (!model.CanDraw()) {
            shortfall += (shortfall.empty() ? "" : "; ") + where +
                         Tr("pseudowords",
                            "the word list has no entry of that length made of Russian letters");
            continue;
        }
        const ChainedWords chained = ChainPseudoWords(model, list, count, random);
        // A short length is recorded, but what it did find is still measured and reported.
        if (static_cast<int>(chained.words.size()) < count) {
            shortfall += (shortfall.empty() ? "" : "; ") + where +
                         Shortfall(chained.words.size(), count, model);
        }
        const std::vector<MeasuredWord> measured = Measured(
            chained.words, model, index, [&](std::size_t done) { progress.Update(before + done); });
        words.insert(words.end(), measured.begin(), measured.end());
        before += static_cast<std::uint64_t>(count);
        progress.Update(before);
    }
    progress.Finish();
    // The report is written before the shortfall failure, so the words found are never lost.
    WriteOutput(codec.Encode(ChainedReport(words, list, format)));
    if (!shortfall.empty()) {
        throw Failure("pseudowords: " + shortfall);
    }
}

MatchSettings ReadMatchSettings(const Arguments& arguments) {
    MatchSettings settings;
    // The defaults are the measure's own (measure/pseudowords.h).
    settings.count = arguments.Number("--count", 1, 100000, settings.count);
    // The share of changed letters lies between 0 and 1, and the tolerance between 0 and 100.
    settings.changedShare = arguments.Decimal("--changed", 0, 1, settings.changedShare);
    settings.old20Tolerance =
        arguments.Decimal("--old20-tolerance", 0, 100, settings.old20Tolerance);
    settings.threads = WorkerThreads();
    return settings;
}

// --evaluate: the list first, whole; then the verdict on the pseudo-words against their
// templates.
void WarnOfVerdict(const std::vector<std::string>& templates, const std::vector<std::string>& words,
                   const IndexedList& indexed, std::uint64_t seed) {
    FinishOutput();
    if (!words.empty()) {
        Warn(EvaluationVerdict(templates, words, indexed.List(), indexed.Index(), seed));
    }
}

void RunMatched(const Arguments& arguments, const TextCodec& codec, ReportFormat format,
                const std::vector<std::string>& templates) {
    if (arguments.Has("--length") || arguments.Has("--min-length") ||
        arguments.Has("--max-length")) {
        throw UsageError(Tr("pseudowords",
                            "the length of matched pseudo-words is the template's: no --length, "
                            "--min-length or --max-length with --like or --like-file"));
    }
    const MatchSettings settings = ReadMatchSettings(arguments);
    const std::uint64_t seed = ReadSeed(arguments);

    const IndexedList indexed(arguments);
    const EntryTable& list = indexed.List();
    const NeighbourIndex& index = indexed.Index();

    RandomSource random(seed);
    // One model per template length, built on first use and reused by every later template of that
    // length.
    std::map<std::size_t, TrigramModel> models;
    // Each template's block is written as soon as its words are found: the run keeps only
    // the words --evaluate weighs.
    MatchedReportStream report(list, format);
    std::vector<std::string> evaluated;
    // Counts finished templates for the progress line.
    std::size_t done = 0;
    ProgressLine progress =
        ProgressLine::OnStandardError("pseudowords", "templates", ProgressLine::Measure::Count,
                                      templates.size(), arguments.Has("--quiet"));
    std::string unusable; // the templates that gave no pseudo-word at all
    for (const std::string& word : templates) {
        auto model = models.find(word.size());
        if (model == models.end()) {
            model = models
                        .emplace(word.size(), TrigramModel(index.EntriesOfLength(word.size()),
                                                           static_cast<int>(word.size())))
                        .first;
        }
        const TemplateMatch match =
            MatchTemplate(word, model->second, list, index, settings, random);
        const std::size_t found = match.words.size();
        if (found < static_cast<std::size_t>(settings.count)) {
            std::string why;
            // Reasons are checked in order: too short, then no usable entries of that length, then
            // the room of the pattern.
            if (word.size() < static_cast<std::size_t>(ShortestLength)) {
                why = Tr("pseudowords", " (a template needs at least 2 letters)");
            } else if (!model->second.CanDraw()) {
                why = Tr("pseudowords",
                         " (the word list has no entry of its length made of Russian letters)");
            } else {
                why = PatternRoom(word, model->second, index, found);
            }
            // The progress line is cleared so the warning starts on a line of its own.
            progress.Clear();
            const int met = static_cast<int>(found);
            Warn(Args(Tr("pseudowords", "template %1: %n of %2 pseudo-words meet the constraints%3",
                         nullptr, met),
                      {Utf8Of(word), std::to_string(settings.count), why}));
        }
        if (arguments.Has("--evaluate")) {
            for (const MatchedWord& m : match.words) {
                evaluated.push_back(m.measured.word);
            }
        }
        // This is done only when standard output is a terminal, where the block and the progress
        // line would share the screen.
        if (isatty(STDOUT_FILENO) != 0) {
            progress.Clear(); // the block starts on a line of its own
        }
        WriteOutput(codec.Encode(report.Add(match)));
        progress.Update(++done);
        // Only templates that gave no word at all fail the run; a template that gave fewer words
        // only warned above.
        if (found == 0) {
            unusable += (unusable.empty() ? "" : ", ") + Utf8Of(word);
        }
    }
    progress.Finish();
    WriteOutput(codec.Encode(report.Finish()));
    if (arguments.Has("--evaluate")) {
        WarnOfVerdict(templates, evaluated, indexed, seed);
    }
    // A template that gives fewer words than asked is a warning; one that gives none
    // fails the run, once what the others gave is written.
    if (!unusable.empty()) {
        // The singular or plural message is picked by whether the list holds a comma. For example,
        // "X" is one template, while "X, Y" is two.
        throw Failure(
            Args(unusable.find(',') == std::string::npos
                     ? Tr("pseudowords", "pseudowords: no pseudo-word for the template %1")
                     : Tr("pseudowords", "pseudowords: no pseudo-word for the templates %1"),
                 {unusable}));
    }
}

} // namespace

void RunPseudowords(const std::vector<std::string>& args) {
    const Arguments arguments(args,
                              {{"--dictionary"},
                               {"--dictionary-encoding"},
                               {"--no-cache", false},
                               {"--format"},
                               {"--encoding"},
                               {"--seed"},
                               {"--count"},
                               {"--length"},
                               {"--min-length"},
                               {"--max-length"},
                               {"--like"},
                               {"--like-file"},
                               {"--changed"},
                               {"--old20-tolerance"},
                               {"--quiet", false},
                               {"--evaluate", false}},
                              0);
    const TextCodec codec = TextCodec::FromArguments(arguments);
    const ReportFormat format = ReadReportFormat(arguments);
    const std::vector<std::string> templates = ReadTemplates(arguments, codec);
    // Templates select the matched mode. Without them, the template-only options are usage errors.
    if (!templates.empty()) {
        RunMatched(arguments, codec, format, templates);
        return;
    }
    if (arguments.Has("--changed") || arguments.Has("--old20-tolerance") ||
        arguments.Has("--evaluate")) {
        throw UsageError(
            Tr("pseudowords",
               "--changed, --old20-tolerance and --evaluate need --like or --like-file"));
    }
    // The chained mode needs at least one length option; ReadLengths then fills in whichever bound
    // is missing.
    if (!arguments.Has("--length") && !arguments.Has("--min-length") &&
        !arguments.Has("--max-length")) {
        throw UsageError(
            Tr("pseudowords",
               "give --length (or --min-length and --max-length), --like or --like-file"));
    }
    RunChained(arguments, codec, format);
}
