// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/io/progressline.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

#include <sys/ioctl.h>
#include <unistd.h>

namespace {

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
    const auto whole = static_cast<long long>(std::ceil(std::max(seconds, 0.0)));
    char text[64];
    if (whole < 60) {
        std::snprintf(text, sizeof text, "%lld s", whole);
    } else if (whole < 3600) {
        std::snprintf(text, sizeof text, "%lld min %02lld s", whole / 60, whole % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld h %02lld min", whole / 3600, whole / 60 % 60);
    }
    return text;
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

ProgressLine::ProgressLine(std::string label, std::string unit, Measure measure,
                           std::uint64_t total, Clock clock, Write write, int width)
    : label_(std::move(label)), unit_(std::move(unit)), measure_(measure), total_(total),
      clock_(std::move(clock)), write_(std::move(write)), width_(width) {
    if (write_) {
        start_ = clock_();
    }
}

ProgressLine ProgressLine::OnStandardError(std::string label, std::string unit, Measure measure,
                                           std::uint64_t total, bool quiet) {
    if (quiet || isatty(STDERR_FILENO) == 0) {
        return ProgressLine(std::move(label), std::move(unit), measure, total, {}, {});
    }
    winsize size{};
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
    if (now - start_ < FirstDraw || (drawn_ >= 0 && now - drawn_ < DrawEvery)) {
        return;
    }
    drawn_ = now;
    std::string text = Text(done, now - start_);
    if (width_ > 1 && text.size() >= static_cast<std::size_t>(width_)) {
        text.resize(static_cast<std::size_t>(width_ - 1));
    }
    // Spaces over what the line before showed beyond this one.
    const std::size_t columns = std::max(shown_, text.size());
    text.append(columns - text.size(), ' ');
    text.insert(text.begin(), '\r');
    write_(text);
    shown_ = columns;
}

void ProgressLine::Clear() {
    if (write_ && shown_ > 0) {
        std::string blank(shown_ + 2, ' ');
        blank.front() = '\r';
        blank.back() = '\r';
        write_(blank);
        shown_ = 0;
    }
}

void ProgressLine::Finish() {
    Clear();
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
    text.append(" ").append(bytes ? std::string("MB") : unit_);
    if (total_ > 0) {
        const std::uint64_t percent = std::min<std::uint64_t>(done, total_) * 100 / total_;
        text.append(" (").append(std::to_string(percent)).append("%)");
    }
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    const double shownRate = bytes ? rate / 1e6 : rate;
    text.append(", ")
        .append(Format(shownRate < 10 ? "%.1f" : "%.0f", shownRate))
        .append(bytes ? " MB/s" : "/s");
    if (total_ > 0 && rate > 0) {
        const double left = static_cast<double>(total_ - std::min(done, total_)) / rate;
        text.append(", ").append(Duration(left)).append(" left");
    }
    return text;
}
