// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search report "results.htm": an HTML page in Windows-1251, every line ended by CR LF,
// written in three kinds of step while a search run goes on.
//
//   Create        at the run's start: the file anew with its head, the source text as the
//                 text view shows it (one row per line) and the date line;
//   AppendFound / AppendNotFound   one line per answer page;
//   AppendSummary at the run's end: the four summary lines and the closing line.
//
// Every step opens the file, writes its lines and closes it again, so between steps the
// file holds a complete prefix of the report. An answer may open the file first
// (OpenForAppend) and write its line later, so that a report that cannot be opened is
// known before anything else of the answer is recorded. Appending needs the file to
// exist: a report deleted during a run makes the next append fail. Text that comes from outside
// cannot add mark-up: the text view's rows are written with &, < and > escaped; the count text of a
// result page keeps its character references (the page's "1&nbsp;230" shows as it did)
// and has every < and > escaped. The file is where ProgramFiles says the program writes,
// chosen anew by each Create. Failures throw FileError, which names the file.

#include "text/programfiles.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class SearchReport {
public:
    // The report is "results.htm" where files says the program writes.
    explicit SearchReport(ProgramFiles files);
    // The report is "results.htm" in folder.
    explicit SearchReport(std::filesystem::path folder);

    const std::filesystem::path& Path() const { return path_; }

    // address: the search engine's site, scheme and host without a trailing slash; the
    // heading links its home page. rows: the text view's rows (a final empty row is left
    // out); date: the current date as the user writes dates; title: the page's title, which
    // names the engine (empty: that of the program's first engine, "Поиск в Google"). All
    // Windows-1251.
    void Create(const std::string& address, const std::vector<std::string>& rows,
                const std::string& date, const std::string& title = {});
    // Opens the report for the next append, which writes to it and closes it. Throws when
    // the report cannot be opened for appending.
    void OpenForAppend();
    // word: upper-case Cyrillic; countText: the count as the page wrote it.
    void AppendFound(const std::string& word, const std::string& countText);
    void AppendNotFound(const std::string& word);
    // The totals, the percentage (or the notice when no word was searched) and the end.
    void AppendSummary(int found, int notFound);

private:
    void Append(const std::string& lines);

    ProgramFiles files_;
    std::filesystem::path path_; // of the latest Create
    std::ofstream opened_;       // from OpenForAppend until the next append
};
