// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fakes and helpers for the web search run: the browser strip, the main window's
// controls, a whole run on fakes with its report in a scratch folder, and result pages
// in the legacy mark-up.

#include "support/fakes.h"
#include "support/scratchfolder.h"
#include "support/texts.h"
#include "websearch/searchcontrols.h"
#include "websearch/searchnavigator.h"
#include "websearch/searchreport.h"
#include "websearch/searchrun.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

class FakeNavigator : public SearchNavigator {
public:
    void Navigate(const std::string& address) override {
        if (fail) {
            throw std::runtime_error("navigation refused");
        }
        addresses.push_back(address);
    }
    void Stop() override { ++stops; }
    void Send(const EngineRequest& request) override {
        if (fail) {
            throw std::runtime_error("request refused");
        }
        sent.push_back(request);
    }
    std::vector<std::string> addresses;
    std::vector<EngineRequest> sent;
    int stops = 0;
    bool fail = false;
};

class FakeSearchControls : public SearchControls {
public:
    void SetPolling(bool enabled) override { timer = enabled; }
    void SetStartEnabled(bool enabled) override { button = enabled; }
    bool timer = false;
    bool button = true;
};

// A search run on fakes, its report in a fresh scratch folder. View: the results view
// (a FakeResultsView or a class derived from it).
template <typename View = FakeResultsView> struct FakeSearchRun {
    ScratchFolder folder;
    View view;
    FakeNavigator navigator;
    FakeSearchControls controls;
    FakeMessageSink messages;
    SearchReport report{folder.path};
    // The run's clock stands still unless a test moves it.
    std::chrono::steady_clock::time_point now{};
    SearchRun run{view,   navigator,     controls,      messages,
                  report, SearchAddress, PageTimeLimit, [this] { return now; }};
};

// A result page as the browser strip hands it over (legacy mark-up, Windows-1251).
// countMarker: " из примерно " or " из "; an empty word leaves the query marker out.
inline std::string ResultPageText(const char* count, const char* word,
                                  const char* countMarker = " из примерно ") {
    std::string page = W("<HEAD><TITLE>Поиск</TITLE></HEAD><BODY><TABLE><TR><TD><FONT "
                         "size=-1>Результаты <B>1</B> - <B>10");
    page += "</B>" + W(countMarker) + "<B>" + W(count);
    if (*word != '\0') {
        page += W("</B> для <B>") + W(word) + "</B>";
    }
    page += "</FONT></TD></TR></TABLE></BODY>";
    return page;
}

inline std::string NoResultsPage() {
    return W("<HEAD><TITLE>Поиск</TITLE></HEAD><BODY><P>По запросу ничего не найдено.</P></BODY>");
}
