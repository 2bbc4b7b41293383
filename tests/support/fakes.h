// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fakes of the core's outward interfaces for the core tests.

#include "output/messages.h"
#include "output/resultsview.h"

#include <string>
#include <vector>

// Each line keeps the format in force when it was appended, so SetFormat changes only later
// appends, and Replace swaps the text but keeps the line's old format.
class FakeResultsView : public ResultsView {
public:
    struct Line {
        std::string text;
        ResultsFormat format;
    };

    void Clear() override { lines.clear(); }
    void SetFormat(const ResultsFormat& f) override { format = f; }
    void Append(const std::string& line) override { lines.push_back({line, format}); }
    void Replace(int index, const std::string& line) override {
        // at() throws std::out_of_range for an index past the recorded lines; a negative index
        // becomes a huge size_t and throws as well.
        lines.at(static_cast<std::size_t>(index)).text = line;
    }
    std::string Line(int index) const override {
        return lines.at(static_cast<std::size_t>(index)).text;
    }
    int LineCount() const override { return static_cast<int>(lines.size()); }
    // Counts calls, so a test can check how many times the view was shown.
    void Show() override { ++shown; }

    std::vector<struct Line> lines;
    ResultsFormat format;
    int shown = 0;
};

class FakeMessageSink : public MessageSink {
public:
    struct Message {
        std::string text;
        std::string caption;
        MessageIcon icon;
    };
    void ShowMessage(const std::string& text, const std::string& caption,
                     MessageIcon icon) override {
        // Kept in order of arrival, repeats included.
        messages.push_back({text, caption, icon});
    }
    // The tool's text of each file warning.
    void ShowFileWarning(const FileError& warning, const std::string& /*caption*/) override {
        // Only Bytes() of the warning is kept, so tests compare the text itself; the caption is
        // dropped.
        fileWarnings.push_back(warning.Bytes());
    }
    std::vector<Message> messages;
    std::vector<std::string> fileWarnings;
};
