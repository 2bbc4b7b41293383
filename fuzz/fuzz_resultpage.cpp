// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the result page reader and the recording of an answer. The input is a short text
// (up to 64 bytes, ended by a backslash and one more byte) and the page's mark-up (the
// rest). The text is read as a page's word directly (and as the address the page came
// from), and it is also the text of a search run whose every request is answered with the
// page: each answer must record exactly one outcome (one view line, one report line, one
// count, SearchReady set again), a second notification for the same request none, and the
// report must not take any mark-up from the page: its answer line holds exactly the seven
// tags of its template. A page that is a refusal records nothing: it is asked for once
// more, and the second refusal ends the run with one message.

#include "fuzz/fuzzsupport.h"
#include "support/fakes.h"
#include "support/websearchfakes.h"
#include "text/cp1251.h"
#include "websearch/resultpage.h"
#include "websearch/searchcontrols.h"
#include "websearch/searchnavigator.h"
#include "websearch/searchreport.h"
#include "websearch/searchrun.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>

namespace {

struct Markers {
    std::string results = ToCp1251(QStringLiteral("><FONT size=-1>Результаты <B>"));
    std::string approximate = ToCp1251(QStringLiteral("</B> из примерно <B>"));
    std::string exact = ToCp1251(QStringLiteral("</B> из <B>"));
    std::string query = ToCp1251(QStringLiteral("</B> для <B>"));
};

bool Holds(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The reader on its own, with any word.
void CheckReading(std::string_view page, std::string_view word) {
    static const Markers m;
    const ResultPage result = ReadResultPage(page, word);
    const bool countMarker = Holds(page, m.approximate) || Holds(page, m.exact);
    FUZZ_CHECK(result.found == (Holds(page, m.results) && countMarker));
    FUZZ_CHECK(result.count >= 0);
    // The address counts only where the markers do not make the word found.
    const ResultPage fromAddress = ReadResultPage(page, word, word);
    FUZZ_CHECK(fromAddress.found == result.found && fromAddress.raw == result.raw);
    if (!result.found) {
        FUZZ_CHECK(result.raw.empty() && result.count == 0);
        FUZZ_CHECK(result.refusal == RefusalOf(page, {}));
        FUZZ_CHECK(fromAddress.refusal == RefusalOf(page, word));
        return;
    }
    FUZZ_CHECK(!result.refusal && !fromAddress.refusal);
    if (!result.raw.empty()) {
        // The count text stands between a count marker and the query marker with the word.
        const std::string after = result.raw + m.query + std::string(word);
        FUZZ_CHECK(Holds(page, m.approximate + after) || Holds(page, m.exact + after));
    }
    if (std::none_of(result.raw.begin(), result.raw.end(),
                     [](char c) { return c >= '0' && c <= '9'; })) {
        FUZZ_CHECK(result.count == 0);
    }
}

// A search run over text, every request answered with page.
void CheckRun(const std::string& text, std::string_view page) {
    FakeResultsView view;
    FakeNavigator navigator;
    FakeSearchControls controls;
    FakeMessageSink messages;
    SearchReport report(ScratchPath());
    SearchRun run(view, navigator, controls, messages, report);
    run.Start(text, {text}, "31.12.2007");
    if (text.empty()) {
        FUZZ_CHECK(messages.messages.size() == 1 && !controls.timer);
        return;
    }
    std::string written = ReadBytes(report.Path());
    const bool refused = ReadResultPage(page, "").refusal.has_value();
    bool asked = false; // whether any word was asked for, and so any page read
    for (int ticks = 0; controls.timer; ++ticks) {
        FUZZ_CHECK(ticks <= static_cast<int>(text.size()) + 1);
        const std::size_t requests = navigator.addresses.size();
        run.Tick();
        if (navigator.addresses.size() == requests) {
            continue; // a word listed already, or the end of the run
        }
        FUZZ_CHECK(run.SearchReady == 0);
        asked = true;
        const std::string word = run.SearchWord;
        FUZZ_CHECK(!word.empty());
        for (int notification = 0; notification < 2; ++notification) {
            const int lines = view.LineCount();
            const int found = run.FoundCount;
            const int notFound = run.NotFoundCount;
            run.DocumentComplete(page);
            const std::string now = ReadBytes(report.Path());
            FUZZ_CHECK(now.starts_with(written));
            const std::string line = now.substr(written.size());
            written = now;
            if (refused) {
                // No answer: nothing recorded; asked once more, then the run ends.
                FUZZ_CHECK(line.empty() && view.LineCount() == lines);
                FUZZ_CHECK(run.FoundCount == found && run.NotFoundCount == notFound);
                if (notification == 0) {
                    FUZZ_CHECK(run.SearchReady == 0 && navigator.addresses.size() == requests + 2);
                    FUZZ_CHECK(navigator.addresses.back() == navigator.addresses[requests]);
                    FUZZ_CHECK(messages.messages.empty() && controls.timer);
                } else {
                    FUZZ_CHECK(run.SearchReady == 1 && !controls.timer && controls.button);
                    FUZZ_CHECK(messages.messages.size() == 1);
                }
                continue;
            }
            FUZZ_CHECK(run.SearchReady == 1);
            if (notification == 1) {
                // Nothing was pending: nothing is recorded.
                FUZZ_CHECK(line.empty() && view.LineCount() == lines);
                FUZZ_CHECK(run.FoundCount == found && run.NotFoundCount == notFound);
                continue;
            }
            FUZZ_CHECK(view.LineCount() == lines + 1);
            FUZZ_CHECK(view.Line(lines).starts_with(word + " - "));
            FUZZ_CHECK(run.FoundCount + run.NotFoundCount == found + notFound + 1);
            const ResultPage result = ReadResultPage(page, word);
            FUZZ_CHECK(run.FoundCount == found + (result.found ? 1 : 0));
            if (result.found) {
                FUZZ_CHECK(view.Line(lines) == word + " - " + std::to_string(result.count));
            }
            FUZZ_CHECK(line.starts_with("<b>" + word + "</b> - <font color="));
            FUZZ_CHECK(line.ends_with("</b></font><br>\r\n"));
            FUZZ_CHECK(std::count(line.begin(), line.end(), '<') == 7);
            FUZZ_CHECK(std::count(line.begin(), line.end(), '>') == 7);
        }
    }
    FUZZ_CHECK(controls.button && run.SearchReady == 1);
    written = ReadBytes(report.Path());
    if (refused && asked) {
        // Ended by the message, with no summary.
        FUZZ_CHECK(!written.ends_with("<br></body></html>\r\n"));
        return;
    }
    // The run has ended with its summary.
    FUZZ_CHECK(written.ends_with("<br></body></html>\r\n"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string text = input.ConsumeRandomLengthString(64);
    const std::string page = input.ConsumeRemainingBytesAsString();
    CheckReading(page, text);
    CheckRun(text, page);
    return 0;
}
