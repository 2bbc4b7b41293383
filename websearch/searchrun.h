// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The web search run: sends every distinct Cyrillic word of the text, one at a time, to
// the search engine, records each answer in the results view and the report, and ends
// with a summary.
//
// The window forwards three events and the run does the rest:
//   the start button            -> Start(text, rows, date): heading, state, report header,
//                                  polling on;
//   the polling timer (200 ms)  -> Tick(): the next word of SearchText; a word the results
//                                  view lists already is passed over, a new one is sent
//                                  to the browser strip; no further word: the summary;
//   the strip's finished page   -> DocumentComplete(page, address): the answer for
//                                  SearchWord.
// SearchReady passes the turn between Tick (takes a word, clears it) and
// DocumentComplete (records the answer, sets it); at most one request is outstanding.
// All text is Windows-1251.
//
// A page that is not finished and read within the page time limit of its request is
// abandoned and the word asked for once more; when the second attempt runs out of time
// too, the run ends cleanly and a message names the word and the limit. The polling ticks
// measure the time, from the clock the run is given. A page that did not arrive (no
// connection, an HTTP error: PageFailed) is handled the same way, and its message gives
// the reason; such a word gets no line and no count. So is a page that arrived but is the
// engine's refusal of an automated query (a captcha, a consent form, a demand for
// JavaScript: the result page reader tells one by its signatures), and never an answer of
// "not found".
//
// An answer is recorded in the order of the design: the report is opened first; when it
// cannot be, nothing of the answer is recorded; then the view's line, then the report's.
//
// Errors (a report that cannot be written, a failed navigation) are thrown to the caller
// after the run has been ended cleanly: the start button enabled, polling off, nothing
// pending in the run or the strip.
//
// The engine is the program's first one (google-2007: the result page at
// address + "/search?q=" + word, read by its markers) unless SetEngine names another
// profile (engineprofile.h). A markers profile is asked through the strip like it; any
// other is sent as a request (Send) to the navigator given with it, whose answer comes to
// AnswerArrived and is read by the profile (countreader.h). Such an engine is asked at
// its pace at most (the least time between two requests, asked again or not), and an
// answer that asks to wait (Retry-After, 429, an engine's wait code) is asked again when
// that time is over: at most MaxWaits times a word and never for more than MaxWaitTime,
// else the run ends with a message naming the word and the reason. Everything recorded
// stays.

#include "websearch/engineanswer.h"
#include "websearch/engineprofile.h"
#include "websearch/resultpage.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MessageSink;
class ResultsView;
struct PageFailure;
class SearchControls;
class SearchNavigator;
class SearchReport;

// The search engine's site, scheme and host, without a trailing slash.
inline constexpr char SearchAddress[] = "https://www.google.com";

// How long a page may take from its request to being read.
inline constexpr std::chrono::milliseconds PageTimeLimit{30000};

// How often an engine may ask to wait for one word, and for how long at most each time.
inline constexpr int MaxWaits = 3;
inline constexpr std::chrono::seconds MaxWaitTime{60};

// The time now; tests give a clock they move by hand.
using SearchClock = std::function<std::chrono::steady_clock::time_point()>;

class SearchRun {
public:
    // address replaces SearchAddress only where a test points the run at a stand-in engine;
    // pageLimit is shorter only in tests.
    SearchRun(ResultsView& view, SearchNavigator& navigator, SearchControls& controls,
              MessageSink& messages, SearchReport& report, std::string address = SearchAddress,
              std::chrono::milliseconds pageLimit = PageTimeLimit,
              SearchClock clock = std::chrono::steady_clock::now);

    // The start button. text: the whole text of the text view (SearchText is its copy); rows:
    // the view's rows as it shows them, wrapped rows included, for the report; date: the
    // current date in the user's short format.
    void Start(const std::string& text, const std::vector<std::string>& rows,
               const std::string& date);
    // A polling tick: the next word, or (while a page is awaited) the time limit.
    void Tick();
    // The strip's finished and read page: page is the loaded page's mark-up in the legacy form,
    // address the address it was loaded from after redirects (percent-encoded ASCII; empty
    // when unknown). A refusal page goes the way of PageFailed. Ignored while no request is
    // outstanding.
    void DocumentComplete(std::string_view page, std::string_view address = {});
    // The strip's page for the outstanding request did not arrive. Ignored while no
    // request is outstanding.
    void PageFailed(const PageFailure& failure);
    // Ends a run under way where it stands (the window closes): nothing pending, polling
    // off, the strip stopped; what was recorded stays, no summary is written.
    void Stop();

    // The engine of the runs that start from now on: profile, with secret for its
    // {secret}; api sends its requests when it is not a markers engine (null: the
    // navigator the run was made with). The program's first engine is that of a new run.
    void SetEngine(const EngineProfile& profile, std::string secret = {},
                   SearchNavigator* api = nullptr);
    const EngineProfile& Engine() const { return engine_; }
    // The engine's answer to the outstanding request. Ignored while none is outstanding.
    void AnswerArrived(const EngineAnswer& answer);

    // One word's outcome, as it was recorded.
    struct Record {
        std::string word;
        bool found = false;
        std::int64_t count = 0;
        std::string raw; // the count as the report writes it
    };
    // Called after each recorded word; and while an engine has the run wait (seconds, the
    // word).
    std::function<void(const Record&)> recorded;
    std::function<void(const std::string& word, int seconds)> waiting;

    // The run's state. The window only reads it; the three calls above change it.
    std::string SearchText;
    int ScanPos = 0;               // index from 0 of the next character the scanner examines
    std::string SearchWord;        // upper-case Cyrillic letters only
    unsigned char SearchReady = 1; // 1: no answer pending; 0: a request is outstanding
    int FoundCount = 0;
    int NotFoundCount = 0;

private:
    void EndRun();
    // Sends the request for SearchWord (again) and starts its time.
    void Request();
    // The awaited page has run out of time or failed: once more (true), or the end of the
    // run (false).
    bool Retry();
    // Leaves the run idle after a failure: nothing pending, the strip stopped, polling
    // off, the start button enabled.
    void Abandon();
    // Records the answer for SearchWord (found with raw and count, or not).
    void RecordAnswer(bool found, std::int64_t count, const std::string& raw);
    // Asks again at time at the earliest (a wait or the pace).
    void RequestAt(std::chrono::steady_clock::time_point time);
    // An API engine, not the strip's result page.
    bool Api() const { return !engine_.markers; }
    // Where an API engine's requests go.
    SearchNavigator& Sender();

    ResultsView& view_;
    SearchNavigator& navigator_;
    SearchControls& controls_;
    MessageSink& messages_;
    SearchReport& report_;
    std::string address_;
    std::chrono::milliseconds pageLimit_;
    SearchClock clock_;
    std::chrono::steady_clock::time_point requestedAt_{};
    int attempt_ = 0; // of the outstanding request: 1 or 2
    EngineProfile engine_;
    std::string secret_;
    SearchNavigator* api_ = nullptr;
    std::optional<std::chrono::steady_clock::time_point> sentAt_;   // the latest request
    std::optional<std::chrono::steady_clock::time_point> resendAt_; // waiting until then
    int waits_ = 0;                                                 // of the outstanding word
    std::vector<RefusalSignature> refusals_; // of a markers engine other than the first one
};
