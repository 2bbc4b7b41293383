// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/io/progressline.h"

#include "text/translation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// The columns a UTF-8 text takes on a terminal: one a character (the line's texts hold
// no wide characters).
std::size_t Columns(std::string_view text) {
    // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte character
    // counts once.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The bytes of the text's first columns characters.
std::size_t BytesOfColumns(std::string_view text, std::size_t columns) {
    // Stops at the lead byte of character columns + 1, the only one where seen++ == columns holds,
    // or at the end; for "aäb" and 2 columns, at is 3, the byte of "b".
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && seen++ == columns) {
            break;
        }
    }
    return at;
}

// The unit of a count in the user's language.
std::string UnitText(const std::string& unit) {
    if (unit == "words") {
        return Tr("progress", "words");
    }
    if (unit == "texts") {
        return Tr("progress", "texts");
    }
    if (unit == "pseudo-words") {
        return Tr("progress", "pseudo-words");
    }
    if (unit == "templates") {
        return Tr("progress", "templates");
    }
    if (unit == "characters") {
        return Tr("progress", "characters");
    }
    // An unknown unit is shown as given, untranslated.
    return unit;
}

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Megabytes with one decimal.
std::string Megabytes(std::uint64_t bytes) {
    return Format("%.1f", static_cast<double>(bytes) / 1e6);
}

// "11 s", "3 min 05 s", "2 h 07 min": the time left, rounded up to whole seconds.
std::string Duration(double seconds) {
    // A negative time counts as 0; ceil turns 10.2 into 11.
    const auto whole = static_cast<long long>(std::ceil(std::max(seconds, 0.0)));
    char text[64];
    if (whole < 60) {
        std::snprintf(text, sizeof text, "%lld", whole);
        return Args(Tr("progress", "%1 s"), {text});
    }
    char second[16];
    if (whole < 3600) {
        std::snprintf(text, sizeof text, "%lld", whole / 60);
        // Seconds padded to two digits: 185 gives 3 min 05 s.
        std::snprintf(second, sizeof second, "%02lld", whole % 60);
        return Args(Tr("progress", "%1 min %2 s"), {text, second});
    }
    std::snprintf(text, sizeof text, "%lld", whole / 3600);
    // Past an hour the seconds are dropped and the minutes padded: 7620 gives 2 h 07 min.
    std::snprintf(second, sizeof second, "%02lld", whole / 60 % 60);
    return Args(Tr("progress", "%1 h %2 min"), {text, second});
}

// The steady clock does not jump with the wall clock; only differences of its values are used.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

ProgressLine::ProgressLine(std::string label, std::string unit, Measure measure,
                           std::uint64_t total, Clock clock, Write write, int width)
    : label_(std::move(label)), unit_(std::move(unit)), measure_(measure), total_(total),
      clock_(std::move(clock)), write_(std::move(write)), width_(width) {
    // Without a writer the clock may be empty, so it is not called.
    if (write_) {
        start_ = clock_();
    }
}

ProgressLine ProgressLine::OnStandardError(std::string label, std::string unit, Measure measure,
                                           std::uint64_t total, bool quiet) {
    // Quiet or no terminal: empty clock and writer, so Update and Clear do nothing.
    if (quiet || isatty(STDERR_FILENO) == 0) {
        return ProgressLine(std::move(label), std::move(unit), measure, total, {}, {});
    }
    winsize size{};
    // A failed ioctl leaves width 0, and then no line is cut.
    const int width = ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
    return ProgressLine(
        std::move(label), std::move(unit), measure, total, SteadySeconds,
        [](std::string_view bytes) {
            std::fwrite(bytes.data(), 1, bytes.size(), stderr);
            std::fflush(stderr);
        },
        width);
}

ProgressLine::~ProgressLine() {
    Finish();
}

void ProgressLine::Update(std::uint64_t done) {
    if (!write_ || finished_) {
        return;
    }
    const double now = clock_();
    // Nothing is drawn before FirstDraw seconds of work, nor within DrawEvery of the last draw; a
    // negative drawn_ means no draw yet.
    if (now - start_ < FirstDraw || (drawn_ >= 0 && now - drawn_ < DrawEvery)) {
        return;
    }
    drawn_ = now;
    std::string text = Text(done, now - start_);
    std::size_t used = Columns(text);
    // A line as wide as the terminal is cut to width - 1 columns, so it never wraps; a width of 0
    // or 1 cuts nothing.
    if (width_ > 1 && used >= static_cast<std::size_t>(width_)) {
        used = static_cast<std::size_t>(width_ - 1);
        text.resize(BytesOfColumns(text, used));
    }
    // Spaces over what the line before showed beyond this one.
    const std::size_t columns = std::max(shown_, used);
    // With 40 columns shown before and 35 now, 5 spaces are added and shown_ stays 40; it only
    // drops in Clear.
    text.append(columns - used, ' ');
    // The carriage return puts the cursor at column 0, so the new text overwrites the old.
    text.insert(text.begin(), '\r');
    write_(text);
    shown_ = columns;
}

void ProgressLine::Clear() {
    if (write_ && shown_ > 0) {
        // A carriage return, shown_ spaces, a carriage return: the line is blanked and the cursor
        // left at its start.
        std::string blank(shown_ + 2, ' ');
        blank.front() = '\r';
        blank.back() = '\r';
        write_(blank);
        shown_ = 0;
    }
}

void ProgressLine::Finish() {
    Clear();
    // Set after Clear, so no Update draws again; the destructor's Finish then finds nothing shown.
    finished_ = true;
}

std::string ProgressLine::Text(std::uint64_t done, double seconds) const {
    const bool bytes = measure_ == Measure::Bytes;
    const auto amount = [bytes](std::uint64_t n) {
        return bytes ? Megabytes(n) : std::to_string(n);
    };
    std::string text = label_;
    text.append(": ").append(amount(done));
    if (total_ > 0) {
        text.append("/").append(amount(total_));
    }
    text.append(" ").append(bytes ? Tr("progress", "MB") : UnitText(unit_));
    if (total_ > 0) {
        // done is capped at total so the share never passes 100: 5200 of 20000 gives 26.
        const std::uint64_t percent = std::min<std::uint64_t>(done, total_) * 100 / total_;
        text.append(" (").append(std::to_string(percent)).append("%)");
    }
    // With no time passed the rate is 0, which also leaves out the time left.
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    const double shownRate = bytes ? rate / 1e6 : rate;
    text.append(", ")
        .append(Format(shownRate < 10 ? "%.1f" : "%.0f", shownRate))
        .append(bytes ? Tr("progress", " MB/s") : Tr("progress", "/s"));
    if (total_ > 0 && rate > 0) {
        // Work left over the mean rate so far: 14800 texts at 1300/s is 11.4 s, shown as 12 s.
        const double left = static_cast<double>(total_ - std::min(done, total_)) / rate;
        text.append(", ").append(Args(Tr("progress", "%1 left"), {Duration(left)}));
    }
    return text;
}
