// SPDX-License-Identifier: GPL-3.0-or-later
// search: the web statistic without a window. The core's search run over the text's words,
// driven by a 200 ms timer of its own and the network navigator, against the chosen engine
// profile (google-2007 by default); every word's count goes into the report table, the
// window's report file (results.htm) is written where --report says.

#include "cli/commands/commands.h"
#include "cli/io/failure.h"
#include "cli/io/networkmoduleloader.h"
#include "cli/io/output.h"
#include "cli/io/progressline.h"
#include "cli/io/stagedoutput.h"
#include "cli/io/textcodec.h"
#include "cli/io/textinput.h"
#include "cli/io/usageerror.h"
#include "cli/report/reportformat.h"
#include "cli/report/reporttable.h"
#include "output/messages.h"
#include "output/resultsview.h"
#include "text/cp1251.h"
#include "text/textwords.h"
#include "text/translation.h"
#include "websearch/enginesecret.h"
#include "websearch/searchcontrols.h"
#include "websearch/searchreport.h"
#include "websearch/searchrun.h"
#include "websearch/searchsummary.h"

#include <QCoreApplication>
#include <QDate>
#include <QEventLoop>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace {

// Converts Windows-1251 bytes to a UTF-8 string by way of QString. It is used for engine titles
// and meanings, for words and for the run's stop message.
std::string Utf8(std::string_view cp1251) {
    return FromCp1251(cp1251).toStdString();
}

// The lines of the run, for its test of words recorded already; nothing is shown.
class LinesView : public ResultsView {
public:
    void Clear() override { lines_.clear(); }
    void SetFormat(const ResultsFormat&) override {}
    void Append(const std::string& line) override { lines_.push_back(line); }
    void Replace(int index, const std::string& line) override {
        // at() throws std::out_of_range for an index outside the stored lines instead of writing
        // past the end. Line() behaves the same way.
        lines_.at(static_cast<std::size_t>(index)) = line;
    }
    std::string Line(int index) const override {
        return lines_.at(static_cast<std::size_t>(index));
    }
    int LineCount() const override { return static_cast<int>(lines_.size()); }
    void Show() override {}

private:
    std::vector<std::string> lines_;
};

// The polling timer and the end of the run.
class LoopControls : public SearchControls {
public:
    // Each timeout of the 200 ms timer calls tick once. The timer runs only between the run's
    // SetPolling(true) and SetPolling(false) calls.
    explicit LoopControls(std::function<void()> tick) {
        timer_.setInterval(200);
        QObject::connect(&timer_, &QTimer::timeout, std::move(tick));
    }
    void SetPolling(bool on) override { on ? timer_.start() : timer_.stop(); }
    // The run signals its end by enabling start again. Only that signal quits the loop. ended_
    // covers an end that comes before Run().
    void SetStartEnabled(bool enabled) override {
        if (enabled) {
            loop_.quit();
            ended_ = true;
        }
    }
    // Runs until the run ends.
    void Run() {
        // QEventLoop::quit() called before exec() is not remembered by the loop. Without this
        // check, a run that ended inside Start() would leave exec() waiting forever.
        if (!ended_) {
            loop_.exec();
        }
    }

private:
    QTimer timer_;
    QEventLoop loop_;
    bool ended_ = false;
};

// The run's message (the reason it stopped), kept for the end.
class KeptMessage : public MessageSink {
public:
    // Each call overwrites the previous one, so only the last message is kept, and its title and
    // icon are dropped. An empty message means the run gave no reason to stop, and RunSearch only
    // fails when the message is non-empty.
    void ShowMessage(const std::string& text, const std::string&, MessageIcon) override {
        message = text;
    }
    std::string message;
};

// Where an engine reads its count, in a few words.
std::string CountField(const EngineProfile& profile) {
    // A profile with markers reads its count from the result page, so its count steps are not
    // listed.
    if (profile.markers) {
        return "result page markers";
    }
    std::string field;
    // The steps are joined with " | ". For example, a json step with path a.b followed by a base64
    // step gives "json a.b | base64".
    for (const CountStep& step : profile.count) {
        if (!field.empty()) {
            field += " | ";
        }
        switch (step.kind) {
        case CountStep::Kind::Json:
            field += "json " + step.path;
            break;
        case CountStep::Kind::Base64:
            field += "base64";
            break;
        case CountStep::Kind::Xml:
            // An xml step adds " attribute=value" only when it names an attribute. For example,
            // path n, attribute k and value v give "xml n k=v".
            field += "xml " + step.path +
                     (step.attribute.empty() ? "" : " " + step.attribute + "=" + step.value);
            break;
        }
    }
    return field;
}

// Gives "none" when the profile needs no secret. Otherwise it gives "$VAR", the file, or "$VAR or
// file" when both are set. It gives an empty string when neither is set.
std::string KeyText(const EngineProfile& profile) {
    if (!profile.NeedsSecret()) {
        return "none";
    }
    std::string key = profile.secretEnv.empty() ? "" : "$" + profile.secretEnv;
    if (!profile.secretFile.empty()) {
        key += (key.empty() ? "" : " or ") + profile.secretFile;
    }
    return key;
}

// Built-in engines are listed first, then the user's engine files. A file that cannot be read
// becomes a warning on standard error and does not stop the listing.
std::string EngineList() {
    std::string text;
    const auto add = [&text](const EngineProfile& profile, bool builtIn) {
        text += profile.name + " - " + Utf8(profile.title) + (builtIn ? " (built in)" : "") + "\n";
        if (!profile.meaning.empty()) {
            text += "    counts: " + Utf8(profile.meaning) + "\n";
        }
        text += "    count field: " + CountField(profile) +
                "; pace: " + std::to_string(profile.pace.count()) +
                " ms; key: " + KeyText(profile) + "\n";
    };
    for (const EngineProfile& profile : BuiltInEngines()) {
        add(profile, true);
    }
    const UserEngines user = ReadUserEngines(UserEnginesFolder());
    for (const EngineProfile& profile : user.profiles) {
        add(profile, false);
    }
    for (const std::string& error : user.errors) {
        std::fprintf(stderr, "murmeli-cli search: %s%s\n", Tr("text", "warning: ").c_str(),
                     error.c_str());
    }
    text += "\nCounts of different engines are not comparable: each counts its own things "
            "(pages, entries, corpus occurrences).\nYour own engines: files NAME.engine in " +
            UserEnginesFolder().string() + " (see murmeli-cli(1)).\n";
    return text;
}

// An engine file is read directly. A name is matched against the built-in engines before the
// user's files, so a user engine with a built-in name is never chosen. Profile read errors become
// failures, and only an unmatched name reaches the usage error at the end.
EngineProfile ChosenEngine(const Arguments& arguments) {
    if (arguments.Has("--engine") && arguments.Has("--engine-file")) {
        throw UsageError(Tr("search", "--engine and --engine-file cannot both be given"));
    }
    try {
        if (arguments.Has("--engine-file")) {
            EngineProfile profile = ReadEngineFile(arguments.Text("--engine-file", ""));
            // That name stands for the program's first engine itself, at its own address.
            if (profile.IsFirstEngine()) {
                throw Failure(Args(Tr("search", "%1: the name %2 is the built-in first engine's"),
                                   {arguments.Text("--engine-file", ""), profile.name}));
            }
            return profile;
        }
        // Without --engine, the default engine's name is looked up like any other name.
        const std::string name = arguments.Text("--engine", DefaultEngine().name);
        for (const EngineProfile& profile : BuiltInEngines()) {
            if (profile.name == name) {
                return profile;
            }
        }
        for (const EngineProfile& profile : ReadUserEngines(UserEnginesFolder()).profiles) {
            if (profile.name == name) {
                return profile;
            }
        }
    } catch (const EngineProfileError& e) {
        throw Failure(e.what());
    }
    throw UsageError(
        Args(Tr("search", "no engine '%1' (murmeli-cli search --list-engines names them)"),
             {arguments.Text("--engine", "")}));
}

// The distinct words of text, as the run takes them.
std::size_t DistinctWords(const std::string& text) {
    // The set keeps each word once. For example, "a b a" counts 2, which is the total the progress
    // line expects. The loop relies on ScanTextWord moving pos forward on every call.
    std::set<std::string> words;
    std::size_t pos = 0;
    std::string word;
    while (pos < text.size()) {
        word.clear();
        ScanTextWord(text, pos, word);
        if (!word.empty()) {
            words.insert(word);
        }
    }
    return words.size();
}

// Renders a one-row summary table, an empty line and one row per recorded word. The summary shows
// searched as found plus not found, so 7 found and 3 not found gives 10. The found share is left
// empty when FoundPercent gives no value.
std::string SearchTable(const EngineProfile& profile, const std::vector<SearchRun::Record>& records,
                        int found, int notFound, ReportFormat format) {
    ReportTable head;
    head.shape = ReportTable::Shape::Lines;
    // The summary table is marked for text and JSON only. The word table keeps its default formats
    // and has CSV names.
    head.formats = ReportTable::Text | ReportTable::Json;
    head.columns = {{.heading = "engine", .json = "engine"},
                    {.heading = "searched", .json = "searched"},
                    {.heading = "found", .json = "found"},
                    {.heading = "not found", .json = "notFound"},
                    {.heading = "found share", .json = "foundShare", .unit = "%"}};
    const std::optional<int> percent = FoundPercent(found, notFound);
    head.rows = {{.values = {ReportValue::Of(profile.name), ReportValue::Of(found + notFound),
                             ReportValue::Of(found), ReportValue::Of(notFound),
                             percent ? ReportValue::Of(*percent) : ReportValue::None()}}};
    ReportTable table;
    table.columns = {{.heading = "word", .csv = "word", .json = "word", .before = "", .left = true},
                     {.heading = "count", .csv = "count", .json = "count", .width = 12},
                     {.heading = "found", .csv = "found", .json = "found", .width = 6}};
    table.json = "words";
    for (const SearchRun::Record& record : records) {
        table.rows.push_back({.values = {ReportValue::Of(record.word),
                                         ReportValue::Of(static_cast<long long>(record.count)),
                                         ReportValue::Of(record.found ? "yes" : "no")}});
    }
    Report report{.parts = {head, ReportLine(""), table}};
    return Render(report, format);
}

// The text's lines, for the report's source text.
std::vector<std::string> Rows(const std::string& text) {
    std::vector<std::string> rows;
    std::size_t at = 0;
    // The <= makes a text ending in a newline give a final empty row. For example, "a\r\nb\n"
    // gives "a", "b" and "". One trailing '\r' is stripped from each row.
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string row = text.substr(at, end - at);
        if (row.ends_with('\r')) {
            row.pop_back();
        }
        rows.push_back(row);
        at = end + 1;
    }
    return rows;
}

// Reads the report file from the temporary folder as raw bytes, with no conversion of its
// encoding.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Commit is reached only after every byte is written. A short write throws first.
void WriteReportFile(const std::string& path, const std::string& bytes) {
    StagedOutput output(path);
    if (std::fwrite(bytes.data(), 1, bytes.size(), output.File()) != bytes.size()) {
        throw Failure(Args(Tr("search", "cannot write the report %1"), {path}));
    }
    output.Commit();
}

} // namespace

// The steps run in this order. The engine list returns before the format or the engine is read.
// The secret is read before the text, so a missing key fails before any input is consumed. An
// empty text fails before Qt or the network is started.
void RunSearch(const std::vector<std::string>& args) {
    const Arguments arguments(args,
                              {{"--engine"},
                               {"--engine-file"},
                               {"--report"},
                               {"--list-engines", false},
                               {"--format"},
                               {"--encoding"},
                               {"--quiet", false}},
                              1);
    const TextCodec codec = TextCodec::FromArguments(arguments);
    if (arguments.Has("--list-engines")) {
        WriteOutput(EngineList());
        return;
    }
    const ReportFormat format = ReadReportFormat(arguments);
    const EngineProfile profile = ChosenEngine(arguments);
    std::string secret;
    try {
        secret = ReadEngineSecret(profile); // before anything is asked
    } catch (const EngineProfileError& e) {
        throw Failure(e.what());
    }
    const std::string path = arguments.Positionals().empty() ? "-" : arguments.Positionals()[0];
    const std::string text = ReadWholeText(path, codec.GetKind());
    if (text.empty()) {
        throw Failure(Tr("search", "nothing to search: the text is empty"));
    }

    // A QCoreApplication is created only when none exists yet. Qt keeps references to argc and
    // argv, so they are declared before the application and outlive it.
    int argc = 1;
    char name[] = "murmeli-cli";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> application;
    if (QCoreApplication::instance() == nullptr) {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    // The run's report is written in this folder. QTemporaryDir removes the folder when the
    // function leaves, so the report is copied out through --report before then.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        throw Failure(Tr("search", "cannot make a temporary folder for the report"));
    }
    LinesView view;
    KeptMessage messages;
    SearchReport report(std::filesystem::path(folder.path().toStdString()));
    // The navigator and timer callbacks dereference run, which is set only after the navigator is
    // opened. Because run is declared before controls and network, those two are destroyed first,
    // and no callback can reach a destroyed run.
    std::unique_ptr<SearchRun> run;
    LoopControls controls([&run] { run->Tick(); });
    const std::unique_ptr<SearchNavigator> network =
        OpenNetworkNavigator({[&run](const EngineAnswer& answer) { run->AnswerArrived(answer); },
                              [&run](const std::string& page, const std::string& address) {
                                  run->DocumentComplete(page, address);
                              },
                              [&run](const PageFailure& failure) { run->PageFailed(failure); }},
                             PageTimeLimit);
    SearchNavigator& navigator = *network;
    // The first engine at its own address: the request is address + "/search?q=" + word.
    run = std::make_unique<SearchRun>(view, navigator, controls, messages, report,
                                      profile.IsFirstEngine() ? std::string(SearchAddress)
                                                              : profile.site);
    if (!profile.IsFirstEngine()) {
        run->SetEngine(profile, secret, &navigator);
    }
    std::vector<SearchRun::Record> records;
    ProgressLine progress =
        ProgressLine::OnStandardError("search", "words", ProgressLine::Measure::Count,
                                      DistinctWords(text), arguments.Has("--quiet"));
    // Each recorded word is kept for the table and advances the progress count toward the distinct
    // word total.
    run->recorded = [&](const SearchRun::Record& record) {
        records.push_back(record);
        progress.Update(records.size());
    };
    run->waiting = [&](const std::string& word, int seconds) {
        // The progress line is cleared before the wait notice so the two are not mixed on standard
        // error. --quiet suppresses only the notice.
        progress.Clear();
        if (!arguments.Has("--quiet")) {
            std::fprintf(stderr, "murmeli-cli search: %s\n",
                         Args(Tr("search", "the engine asks to wait %1 s (word %2)"),
                              {std::to_string(seconds), Utf8(word)})
                             .c_str());
        }
    };
    // The date is formatted in the system locale's short form and converted to Windows-1251 for
    // the run.
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    try {
        run->Start(text, Rows(text), ToCp1251(date));
        // Run() blocks until the run enables start again, serving timer and network events in the
        // meantime.
        controls.Run();
    } catch (const FileError& e) {
        throw Failure(e.what());
    } catch (const std::runtime_error& e) {
        throw Failure(e.what());
    }
    // The table and the --report copy are written even when the run stopped with a message. That
    // message then becomes the failure, thrown after FinishOutput.
    progress.Finish();
    WriteOutput(
        codec.Encode(SearchTable(profile, records, run->FoundCount, run->NotFoundCount, format)));
    if (arguments.Has("--report")) {
        WriteReportFile(arguments.Text("--report", ""), ReadBytes(report.Path()));
    }
    if (!messages.message.empty()) {
        FinishOutput();
        throw Failure(Utf8(messages.message));
    }
}
