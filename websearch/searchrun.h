#pragma once
// The web search run: sends every distinct Cyrillic word of the text, one at a time, to
// the search engine, records each answer in the results view and the report, and ends
// with a summary.
//
// The main window forwards three events and the run does the rest:
//   BitBtn4Click                -> Start(text, rows, date): heading, state, report header,
//                                  Timer1 on;
//   Timer1Timer (200 ms)        -> Tick(): the next word of SearchText; a word the results
//                                  view lists already is passed over, a new one is sent
//                                  to the browser strip; no further word: the summary;
//   WebBrowser1DocumentComplete -> DocumentComplete(page): the answer for SearchWord.
// SearchReady passes the turn between Tick (takes a word, clears it) and
// DocumentComplete (records the answer, sets it); at most one request is outstanding.
// All text is Windows-1251.
//
// Errors (a report that cannot be written, a failed navigation) are thrown to the caller
// after the run has been ended cleanly: BitBtn4 enabled, Timer1 off, nothing pending.

#include <string>
#include <string_view>
#include <vector>

class MessageSink;
class ResultsView;
class SearchControls;
class SearchNavigator;
class SearchReport;

// The search engine's site, scheme and host, without a trailing slash.
inline constexpr char SearchAddress[] = "https://www.google.com";

class SearchRun {
public:
    // address replaces SearchAddress only where a test points the run at a stand-in engine.
    SearchRun(ResultsView& view, SearchNavigator& navigator, SearchControls& controls,
              MessageSink& messages, SearchReport& report, std::string address = SearchAddress);

    // BitBtn4Click. text: the whole text of the text view (SearchText is its copy); rows:
    // the view's rows as it shows them, wrapped rows included, for the report; date: the
    // current date in the user's short format.
    void Start(const std::string& text, const std::vector<std::string>& rows,
               const std::string& date);
    // Timer1Timer.
    void Tick();
    // WebBrowser1DocumentComplete: page is the loaded page's mark-up in the legacy form.
    // Ignored while no request is outstanding.
    void DocumentComplete(std::string_view page);

    // The run's state. The window only reads it; the three calls above change it.
    std::string SearchText;
    int ScanPos = 0;               // index from 0 of the next character the scanner examines
    std::string SearchWord;        // upper-case Cyrillic letters only
    unsigned char SearchReady = 1; // 1: no answer pending; 0: a request is outstanding
    int FoundCount = 0;
    int NotFoundCount = 0;

private:
    void EndRun();
    // Leaves the run idle after a failure: nothing pending, Timer1 off, BitBtn4 enabled.
    void Abandon();

    ResultsView& view_;
    SearchNavigator& navigator_;
    SearchControls& controls_;
    MessageSink& messages_;
    SearchReport& report_;
    std::string address_;
};
