// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results view that both statistics write into, seen from the core.
//
// The statistics window implements it with a formatted, read-only text view; tests use a
// fake. Lines are Windows-1251 text, numbered from 0; the count is the number of lines
// appended (the empty line after the final line end does not count). Every line takes
// the insertion format current when it is appended and keeps it when it is replaced.

#include <string>
#include <vector>

enum class ResultsAlignment { Left, Centred };
enum class ResultsColour { Black, Red };

struct ResultsFormat {
    ResultsAlignment alignment = ResultsAlignment::Left;
    ResultsColour colour = ResultsColour::Black;
    bool bold = false;

    bool operator==(const ResultsFormat&) const = default;
};

class ResultsView {
public:
    virtual ~ResultsView() = default;

    virtual void Clear() = 0;
    virtual void SetFormat(const ResultsFormat& format) = 0;
    virtual void Append(const std::string& line) = 0;
    virtual void Replace(int index, const std::string& line) = 0;
    virtual std::string Line(int index) const = 0;
    virtual int LineCount() const = 0;
    // Shows the statistics window and brings it to the front.
    virtual void Show() = 0;
};

// The heading convention: clear; centred, red, bold; the heading lines; then left, black,
// regular for every body line that follows.
inline constexpr ResultsFormat HeadingFormat{ResultsAlignment::Centred, ResultsColour::Red, true};
inline constexpr ResultsFormat BodyFormat{ResultsAlignment::Left, ResultsColour::Black, false};

inline void StartResults(ResultsView& view, const std::vector<std::string>& headingLines) {
    view.Clear();
    view.SetFormat(HeadingFormat);
    for (const auto& line : headingLines) {
        view.Append(line);
    }
    view.SetFormat(BodyFormat);
}
