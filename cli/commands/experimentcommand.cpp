// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands/commands.h"
#include "cli/commands/generatoroptions.h"
#include "cli/io/output.h"
#include "cli/io/progressline.h"
#include "cli/io/stderrmessagesink.h"
#include "cli/io/usageerror.h"
#include "cli/io/wordlistoption.h"
#include "cli/io/yorule.h"
#include "cli/report/experimentreport.h"
#include "cli/report/neighbourexperimentreport.h"
#include "cli/report/reportformat.h"
#include "measure/neighbourexperiment.h"
#include "measure/shareexperiment.h"
#include "measure/sharesummary.h"
#include "measure/texttally.h"
#include "neighbours/keptneighbours.h"
#include "text/translation.h"

namespace {

// Generates a number of prose or verse texts from consecutive seeds, measures each against a
// loaded word list, and renders one report. RunExperiment reads the options, rejects settings of
// the other form, builds a TextSource, loads the store, and then passes source, store and a
// progress line to NeighbourRuns or ShareRuns, depending on --neighbours. ShareRuns tallies each
// text into a ShareExperiment, and ShareReport lays the figures out as a table: an "all" row
// first, then one row per word length that had texts, each built by Row. The ё counts gather in
// TextSource across every text it makes, so they are told only after all runs.
ReportRow Row(ReportValue length, const ShareFigures& f) {
    ReportRow row{.values = {std::move(length), ReportValue::Of(f.shares.Count()),
                             ReportValue::Of(f.words), ReportValue::Of(f.matched)}};
    // The summary values are appended after the four fixed values (length, texts, words, matched).
    // The interval passed in is computed from the shares together with f.words.
    for (ReportValue& value : SummaryValues(f.shares, ShareInterval95(f.shares, f.words))) {
        row.values.push_back(std::move(value));
    }
    return row;
}

std::string ShareReport(bool verse, int runs, std::uint64_t seed, const ShareFigures& all,
                        const std::vector<ShareFigures>& byLength, ReportFormat format) {
    ReportTable table;
    table.columns = {
        {.heading = "length", .csv = "length", .json = "length", .width = 6, .before = ""},
        {.heading = "texts", .csv = "texts", .json = "texts", .width = 7},
        {.heading = "words", .csv = "words", .json = "words", .width = 10},
        {.heading = "matched", .csv = "matched", .json = "matched", .width = 9},
        {.heading = "mean", .csv = "mean", .json = "mean", .width = 7},
        {.heading = "sd", .csv = "sd", .json = "sd", .width = 7},
        // The interval's heading spans both its columns.
        {.heading = " 95% interval", .csv = "ci95_low", .json = "ci95Low", .width = 7},
        {.csv = "ci95_high", .json = "ci95High", .before = " .. "}};
    table.json = "byLength";
    // The "all" row goes first and is the only row marked Named with jsonName "all". The
    // per-length rows carry neither.
    ReportRow allRow = Row(ReportValue::RowLabel("all"), all);
    allRow.json = ReportRow::Json::Named;
    allRow.jsonName = "all";
    table.rows.push_back(std::move(allRow));
    // Index 0 of byLength is never reported, and lengths with no texts are skipped. For example, a
    // byLength of size 8 with shares only at 3 and 5 gives the rows all, 3 and 5.
    for (std::size_t length = 1; length < byLength.size(); ++length) {
        if (byLength[length].shares.Count() > 0) {
            table.rows.push_back(Row(ReportValue::Of(length), byLength[length]));
        }
    }
    Report report{.parts =
                      ExperimentHead(verse, runs, seed, "", "real-word share of a text in percent",
                                     "Wilson's 95% interval of the mean")};
    report.parts.push_back(std::move(table));
    return Render(report, format);
}

// The settings of prose alone and of verse alone.
const std::vector<KnownOption> ProseOnly = {{"--words"}, {"--max-length"}, {"--min-length"}};
// These lists serve two purposes: RunExperiment appends them to the known options so the parser
// accepts them, and RejectOtherForm uses them to refuse whichever form was not chosen.
const std::vector<KnownOption> VerseOnly = {
    {"--syllables"}, {"--verse-word-length"}, {"--stanza"}, {"--rhyme"}};

// A setting of the other form than the texts made is a usage error.
void RejectOtherForm(const Arguments& arguments, bool verse) {
    // A verse run checks the prose settings and a prose run checks the verse settings. For
    // example, --verse --words 5 throws a usage error naming --words.
    for (const KnownOption& known : verse ? ProseOnly : VerseOnly) {
        if (arguments.Has(known.name)) {
            throw UsageError(Args(verse
                                      ? Tr("experiment", "%1 is a prose setting; leave out --verse")
                                      : Tr("experiment", "%1 is a verse setting; add --verse"),
                                  {known.name}));
        }
    }
}

// The texts of the runs: prose or verse of the settings, each of its own seed.
// Their words with ё are counted in yo, and read with е when the rule says so.
struct TextSource {
    bool verse;
    ProseSettings prose;
    VerseSettings verseSettings;
    YoRule rule = YoRule::Split;
    // This is mutable because Text is const but still has to accumulate the ё counts of every text
    // it makes. Each text is fed and finished on its own.
    mutable YoWords yo;

    std::string Text(std::uint64_t seed) const {
        std::string text = verse ? VerseText(verseSettings, seed) : ProseText(prose, seed);
        // The second argument is true only under the AsYe rule.
        yo.Feed(text, rule == YoRule::AsYe);
        yo.Finish();
        return text;
    }
};

// The neighbours report over the texts of runs seeds from seed on.
std::string NeighbourRuns(const TextSource& source, const DictionaryStore& store, int runs,
                          std::uint64_t seed, ProgressLine& progress, ReportFormat format) {
    // The neighbour index is built once and shared by all runs.
    NeighbourExperiment neighbours(MakeNeighbourIndex(store));
    for (int k = 0; k < runs; ++k) {
        // Text k comes from seed + k. With seed 7 and 3 runs, the texts come from seeds 7, 8 and
        // 9, so any one of them can be remade alone.
        neighbours.AddText(source.Text(seed + static_cast<std::uint64_t>(k)));
        // The progress counts finished texts, so it reaches runs, the total the progress line was
        // given.
        progress.Update(static_cast<std::uint64_t>(k) + 1);
    }
    progress.Finish();
    return NeighbourExperimentReport(neighbours, source.verse, runs, seed, format);
}

// The real-word shares report over the texts of runs seeds from seed on.
std::string ShareRuns(const TextSource& source, const DictionaryStore& store, int runs,
                      std::uint64_t seed, ProgressLine& progress, ReportFormat format) {
    ShareExperiment experiment;
    for (int k = 0; k < runs; ++k) {
        const std::string text = source.Text(seed + static_cast<std::uint64_t>(k));
        experiment.AddText(TextTally(text, store.Dictionary(), false));
        progress.Update(static_cast<std::uint64_t>(k) + 1);
    }
    progress.Finish();
    return ShareReport(source.verse, runs, seed, experiment.All(), experiment.ByLength(), format);
}

} // namespace

void RunExperiment(const std::vector<std::string>& args) {
    std::vector<KnownOption> knownOptions = {
        {"--consonants"},  {"--vowels"},     {"--verse", false},        {"--runs"},
        {"--seed"},        {"--dictionary"}, {"--dictionary-encoding"}, {"--no-cache", false},
        {"--format"},      {"--encoding"},   {"--neighbours", false},   {"--yo"},
        {"--quiet", false}};
    // Both form-specific lists are accepted at parse time; RejectOtherForm then narrows them to
    // the chosen form.
    knownOptions.insert(knownOptions.end(), ProseOnly.begin(), ProseOnly.end());
    knownOptions.insert(knownOptions.end(), VerseOnly.begin(), VerseOnly.end());
    const Arguments arguments(args, knownOptions, 0);

    const bool verse = arguments.Has("--verse");
    RejectOtherForm(arguments, verse);
    const TextCodec codec = TextCodec::FromArguments(arguments);
    const ReportFormat format = ReadReportFormat(arguments);
    // Between 1 and 1,000,000 runs, with 100 when --runs is absent.
    const int runs = arguments.Number("--runs", 1, 1'000'000, 100);
    // The window's rule for the share, the research commands' for the neighbours.
    const bool neighbours = arguments.Has("--neighbours");
    // An explicit --yo overrides this default.
    const YoRule rule = ReadYoRule(arguments, neighbours ? YoRule::AsYe : YoRule::Split);
    // Both settings are read whatever the form, but Text uses only one. LetterSet's static set
    // keeps any letter-set warning to once per option.
    const TextSource source{
        verse, ReadProseSettings(arguments, codec), ReadVerseSettings(arguments, codec), rule, {}};

    StderrMessageSink messages;
    // The store is told whether ё is read as е, matching the rule TextSource applies to the texts.
    DictionaryStore store = WordListStore(arguments, messages, rule == YoRule::AsYe);
    LoadWordList(store);
    const std::uint64_t seed = ReadSeed(arguments);
    // The total is runs texts; --quiet silences the line.
    ProgressLine progress = ProgressLine::OnStandardError(
        "experiment", "texts", ProgressLine::Measure::Count, runs, arguments.Has("--quiet"));
    const std::string report = neighbours
                                   ? NeighbourRuns(source, store, runs, seed, progress, format)
                                   : ShareRuns(source, store, runs, seed, progress, format);
    // This comes after the runs, because source.yo is filled only while Text makes the texts.
    TellYo("experiment", source.yo, rule, "word", "words");
    // Nothing reaches standard output until every run has finished and the report is rendered.
    WriteOutput(codec.Encode(report));
}
