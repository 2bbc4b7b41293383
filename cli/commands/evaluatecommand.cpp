// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands/commands.h"
#include "cli/commands/generatoroptions.h"
#include "cli/io/failure.h"
#include "cli/io/output.h"
#include "cli/io/stderrmessagesink.h"
#include "cli/io/textcodec.h"
#include "cli/io/usageerror.h"
#include "cli/io/wordlistoption.h"
#include "cli/io/yorule.h"
#include "cli/report/evaluationreport.h"
#include "cli/report/reportformat.h"
#include "dictionary/workers.h"
#include "measure/itemlist.h"
#include "measure/stimulusevaluation.h"
#include "measure/stimulusverdict.h"
#include "neighbours/keptneighbours.h"
#include "text/cp1251.h"
#include "text/translation.h"

#include <cstdio>
#include <memory>
#include <set>

namespace {

// Item and word-list text is held as Windows-1251; messages on standard error and in failures are
// written in UTF-8.
std::string Utf8Of(std::string_view cp1251) {
    return FromCp1251(cp1251).toStdString();
}

// Warnings go to standard error with the command's name as prefix, so they stay out of the report
// on standard output.
void Warn(const std::string& message) {
    std::fprintf(stderr, "murmeli-cli evaluate: %s\n", message.c_str());
}

// The items of one side: the file of option, one item a line, or the column of
// columnOption of a CSV file.
std::vector<std::string> ReadItems(const Arguments& arguments, const TextCodec& codec,
                                   std::string_view option, std::string_view columnOption) {
    // An absent option gives an empty path, although RunEvaluate checks that both options are
    // present first; the read is capped at MaxItemFileBytes.
    const std::string path = arguments.Text(option, "");
    const std::string text = codec.Decode(ReadInput(path, MaxItemFileBytes, "a list of items"));
    // With the column option, the text is read as CSV and the column name, decoded like the text,
    // picks the column; otherwise each line is one item.
    const ItemList list = arguments.Has(columnOption)
                              ? ReadCsvColumn(text, codec.Decode(arguments.Text(columnOption, "")))
                              : ReadItemLines(text);
    // A line error from a list that also reports header columns gets the longer message, which
    // lists those column names joined by ", " and points to the column option.
    if (list.errorLine > 0 && !list.headerColumns.empty()) {
        std::string names;
        for (const std::string& name : list.headerColumns) {
            names += (names.empty() ? "" : ", ") + Utf8Of(name);
        }
        throw Failure(
            Args(Tr("evaluate", "%1, line %2: %3; it reads as the header of a CSV file: "
                                "give %4 with the column of the items (%5)"),
                 {path, std::to_string(list.errorLine), Utf8Of(list.error), columnOption, names}));
    }
    // Errors are checked from the most specific to the least: a line error, then an error without
    // a line, then an empty list; each becomes a Failure, not a UsageError.
    if (list.errorLine > 0) {
        throw Failure(Args(Tr("evaluate", "%1, line %2: %3"),
                           {path, std::to_string(list.errorLine), Utf8Of(list.error)}));
    }
    if (!list.error.empty()) {
        throw Failure(path + ": " + Utf8Of(list.error));
    }
    if (list.items.empty()) {
        throw Failure(Args(Tr("evaluate", "%1: no items"), {path}));
    }
    // The items are copied out of the list before FoldYoWords gets them; TellYo reports its result
    // under the side's singular and plural noun, chosen by whether option is --words.
    std::vector<std::string> items = list.items;
    TellYo("evaluate", FoldYoWords(items), YoRule::AsYe, option == "--words" ? "word" : "non-word",
           option == "--words" ? "words" : "non-words");
    return items;
}

// The items once each, in the order of their first coming; repeats gets how many were left.
std::vector<std::string> Distinct(const std::vector<std::string>& items, int& repeats) {
    // A set of seen items keeps only the first of equal strings, in input order; for example, A B
    // A C gives A B C with repeats 1.
    std::set<std::string> seen;
    std::vector<std::string> distinct;
    for (const std::string& item : items) {
        if (seen.insert(item).second) {
            distinct.push_back(item);
        }
    }
    // repeats is overwritten, not added to.
    repeats = static_cast<int>(items.size() - distinct.size());
    return distinct;
}

// What is worth a word on standard error: items on both sides, non-words that are words.
void WarnOfOverlaps(const std::vector<std::string>& words, const std::vector<std::string>& nonwords,
                    const EntryTable& list, const std::string& who) {
    // A non-word counts under both when it is also among the words, and under entries when the
    // word list contains it; only the first such entry is kept as the example.
    const std::set<std::string> wordSet(words.begin(), words.end());
    int both = 0;
    int entries = 0;
    std::string example;
    for (const std::string& item : nonwords) {
        both += wordSet.count(item) > 0 ? 1 : 0;
        if (list.Contains(item)) {
            ++entries;
            example = example.empty() ? item : example;
        }
    }
    // who names the command in the prefix: EvaluationVerdict passes pseudowords, RunEvaluate
    // passes evaluate.
    const auto warn = [&](const std::string& message) {
        std::fprintf(stderr, "murmeli-cli %s: %s\n", who.c_str(), message.c_str());
    };
    if (both > 0) {
        warn(Tr("evaluate", "%n of the items are both words and non-words", nullptr, both));
    }
    if (entries > 0) {
        // The example gets ", ..." appended only when more than one non-word is an entry.
        warn(Args(Tr("evaluate", "%n of the non-words are entries of the word list (%1)", nullptr,
                     entries),
                  {Utf8Of(example) + (entries > 1 ? ", ..." : "")}));
    }
}

} // namespace

std::string EvaluationVerdict(const std::vector<std::string>& words,
                              const std::vector<std::string>& nonwords, const EntryTable& list,
                              const NeighbourIndex& index, std::uint64_t seed) {
    // One counter serves both sides and is overwritten by the second call; its value is not used
    // afterwards.
    int repeats = 0;
    const std::vector<std::string> distinctWords = Distinct(words, repeats);
    const std::vector<std::string> distinctNonwords = Distinct(nonwords, repeats);
    WarnOfOverlaps(distinctWords, distinctNonwords, list, "pseudowords");
    EvaluationSettings settings;
    // Apart from the thread count, which LD1NN shares with the whole evaluation, the settings keep
    // their defaults.
    settings.threads = WorkerThreads();
    settings.ld1nn.threads = settings.threads;
    // The caller's seed is used here, where RunEvaluate reads its seed with ReadSeed.
    RandomSource random(seed);
    return VerdictLine(EvaluateStimuli(distinctWords, distinctNonwords, index, settings, random));
}

void RunEvaluate(const std::vector<std::string>& args) {
    const Arguments arguments(args,
                              {{"--words"},
                               {"--nonwords"},
                               {"--words-column"},
                               {"--nonwords-column"},
                               {"--dictionary"},
                               {"--dictionary-encoding"},
                               {"--no-cache", false},
                               {"--format"},
                               {"--encoding"},
                               {"--seed"},
                               {"--k"},
                               {"--resamples"},
                               {"--orders"},
                               {"--order"},
                               {"--per-item", false}},
                              0);
    // Both files are required, and this is checked before the codec is built or any file is read.
    if (!arguments.Has("--words") || !arguments.Has("--nonwords")) {
        throw UsageError(Tr("evaluate", "give both --words FILE and --nonwords FILE"));
    }
    // Since "-" means standard input, giving it for both sides would read one stream for both;
    // only one side may take it.
    if (arguments.Text("--words", "") == "-" && arguments.Text("--nonwords", "") == "-") {
        throw UsageError(Tr("evaluate", "--words and --nonwords cannot both be standard input"));
    }
    const TextCodec codec = TextCodec::FromArguments(arguments);
    const ReportFormat format = ReadReportFormat(arguments);
    EvaluationFacts facts;
    EvaluationSettings& settings = facts.settings;
    // The defaults are the measures' own (measure/ld1nn.h, measure/stimulusevaluation.h).
    settings.ld1nn.k = arguments.Number("--k", 1, 100, settings.ld1nn.k);
    settings.ld1nn.resamples =
        arguments.Number("--resamples", 100, 100000, settings.ld1nn.resamples);
    settings.orders = arguments.Number("--orders", 1, 1000, settings.orders);
    // --order chooses between random, the default at index 0, and interleaved; only interleaved
    // sets the flag.
    settings.interleaved = arguments.Choice("--order", {"random", "interleaved"}, 0) == 1;
    settings.threads = WorkerThreads();
    settings.ld1nn.threads = settings.threads;
    const bool perItem = arguments.Has("--per-item");

    // Both sides are read and freed of repeats before the word list is loaded, so a bad item file
    // fails before that load.
    const std::vector<std::string> words =
        Distinct(ReadItems(arguments, codec, "--words", "--words-column"), facts.wordRepeats);
    const std::vector<std::string> nonwords = Distinct(
        ReadItems(arguments, codec, "--nonwords", "--nonwords-column"), facts.nonwordRepeats);
    if (facts.wordRepeats > 0) {
        Warn("words: " + std::to_string(facts.wordRepeats) + " repeats, each measured once");
    }
    if (facts.nonwordRepeats > 0) {
        Warn("non-words: " + std::to_string(facts.nonwordRepeats) + " repeats, each measured once");
    }
    // The seed is kept in facts, which the report receives along with the evaluation.
    facts.seed = ReadSeed(arguments);

    StderrMessageSink messages;
    // The list is loaded before its dictionary is taken; the neighbour index built from the store
    // is owned by kept, which must outlive the reference index.
    DictionaryStore store = WordListStore(arguments, messages, true);
    LoadWordList(store);
    const EntryTable& list = store.Dictionary();
    const std::unique_ptr<NeighbourIndex> kept = MakeNeighbourIndex(store);
    const NeighbourIndex& index = *kept;
    // Overlaps are only warned about on standard error; they do not stop the evaluation.
    WarnOfOverlaps(words, nonwords, list, "evaluate");

    RandomSource random(facts.seed);
    const StimulusEvaluation evaluation = EvaluateStimuli(words, nonwords, index, settings, random);
    // perItem and format shape the report, and the encoded report is the only thing this command
    // writes to standard output.
    WriteOutput(codec.Encode(EvaluationReport(evaluation, facts, perItem, format)));
}
