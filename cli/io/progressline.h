// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How far long work has come, as one line on standard error that is drawn over again:
//
//   experiment: 5200/20000 texts (26%), 1300/s, 11 s left
//   match: 120.5/450.0 MB (26%), 95.2 MB/s, 4 s left
//
// A command makes one for its loop (OnStandardError), tells it the work done as it goes
// (Update) and erases it at the end (Finish, or the destructor on an error). The line
// shows only where standard error is a terminal and the command was not given --quiet;
// it first shows once the work has gone on for a second, so short work shows nothing, and
// is drawn at most ten times a second. Standard output is never written. Another message
// on standard error while the line shows calls Clear first, so that it starts on a clean
// line; the next Update draws the line again.
//
// The clock and the terminal are given to the constructor, so that tests can drive it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class ProgressLine {
public:
    using Clock = std::function<double()>;               // seconds; only differences count
    using Write = std::function<void(std::string_view)>; // the terminal

    // What is counted: things of a named kind ("texts"), or bytes, shown in megabytes.
    enum class Measure { Count, Bytes };

    static constexpr double FirstDraw = 1.0; // seconds of work before the line shows
    static constexpr double DrawEvery = 0.1; // seconds at least between two draws

    // label: the command's name; total: the work in all (0 when it is not known: no share
    // and no time left); width: the terminal's columns (0 when not known), which a line
    // never reaches, so that it never wraps.
    ProgressLine(std::string label, std::string unit, Measure measure, std::uint64_t total,
                 Clock clock, Write write, int width = 0);
    // The line of a command on standard error: nothing at all unless standard error is a
    // terminal and quiet is false.
    static ProgressLine OnStandardError(std::string label, std::string unit, Measure measure,
                                        std::uint64_t total, bool quiet);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // The work done so far, of total.
    void Update(std::uint64_t done);
    // Erases the line should it show; the next Update draws it again.
    void Clear();
    // The work is over: the line is erased and never drawn again.
    void Finish();

    // The line's text for done work after seconds (without the terminal's control).
    std::string Text(std::uint64_t done, double seconds) const;

private:
    std::string label_;
    std::string unit_;
    Measure measure_;
    std::uint64_t total_;
    Clock clock_;
    Write write_; // empty: the line never shows
    int width_;
    double start_ = 0;
    double drawn_ = -1;     // when the line was last drawn; negative: never
    std::size_t shown_ = 0; // the columns the line takes on the terminal now
    bool finished_ = false;
};
