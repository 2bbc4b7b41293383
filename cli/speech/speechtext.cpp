// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/speech/speechtext.h"

#include "text/cp1251.h"

#include <vector>

namespace {

bool IsBlank(char c) {
    return c == ' ' || (static_cast<unsigned char>(c) < 0x20);
}

bool IsBlankLine(std::string_view line) {
    for (const char c : line) {
        if (!IsBlank(c)) {
            return false;
        }
    }
    return true;
}

// Whether the synthesiser pauses at the end of the line by itself: the line ends in a
// sentence or in-sentence mark, perhaps followed by closing quotes or brackets.
bool EndsInPauseMark(std::string_view line) {
    constexpr std::string_view Closers = "\"')]\x94\x92\xBB"; // " ' ) ] ” ’ »
    constexpr std::string_view Marks = ".,;:!?\x85\x96\x97";  // … – —
    std::size_t end = line.size();
    while (end > 0 && (IsBlank(line[end - 1]) || Closers.find(line[end - 1]) != Closers.npos)) {
        --end;
    }
    return end > 0 && Marks.find(line[end - 1]) != Marks.npos;
}

// A full stop before a lower-case word reads to the synthesiser as an abbreviation, not
// the end of a sentence: at a line end that would lose the pause.
bool FullStopBeforeLowerCase(std::string_view line, std::string_view next) {
    std::size_t end = line.size();
    while (end > 0 && IsBlank(line[end - 1])) {
        --end;
    }
    const QString nextText = FromCp1251(next).trimmed();
    return end > 0 && line[end - 1] == '.' && !nextText.isEmpty() && nextText.front().isLower();
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

void AppendEscaped(std::string& markup, std::string_view line) {
    for (const char c : line) {
        if (c == '&') {
            markup += "&amp;";
        } else if (c == '<') {
            markup += "&lt;";
        } else if (c == '>') {
            markup += "&gt;";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            markup += ' '; // tabs, stray CRs, the end-of-file mark
        } else {
            markup += c;
        }
    }
}

} // namespace

std::string SpeechMarkup(std::string_view cp1251, std::vector<MarkupLine>* lines) {
    std::string markup;
    std::string_view previous; // the last line with text
    bool emptyLineSince = false;
    int number = 0;
    for (const std::string_view line : Lines(cp1251)) {
        ++number;
        if (IsBlankLine(line)) {
            emptyLineSince = !previous.empty();
            continue;
        }
        if (!previous.empty()) {
            if (emptyLineSince || IsBlank(line.front())) {
                markup += "\n\n";
            } else if (EndsInPauseMark(previous) && !FullStopBeforeLowerCase(previous, line)) {
                markup += "\n";
            } else {
                markup += "<break strength=\"medium\"/>\n";
            }
        }
        if (lines != nullptr) {
            // One character of Windows-1251 is one character of the UTF-8 markup.
            lines->push_back({markup.size(), number});
        }
        AppendEscaped(markup, line);
        previous = line;
        emptyLineSince = false;
    }
    return FromCp1251(markup).toUtf8().toStdString();
}

int CountSpokenWords(std::string_view cp1251) {
    int words = 0;
    bool inWord = false;
    bool wordHasLetter = false;
    for (const QChar c : FromCp1251(cp1251)) {
        if (c.isSpace()) {
            words += inWord && wordHasLetter ? 1 : 0;
            inWord = wordHasLetter = false;
        } else {
            inWord = true;
            wordHasLetter = wordHasLetter || c.isLetterOrNumber();
        }
    }
    return words + (inWord && wordHasLetter ? 1 : 0);
}

int LineAtOffset(const std::vector<MarkupLine>& lines, std::size_t offset) {
    int line = 1;
    for (const MarkupLine& start : lines) {
        if (start.offset > offset) {
            break;
        }
        line = start.line;
    }
    return line;
}

double LeastSpeechSeconds(std::string_view cp1251, int wordsPerMinute) {
    // Seconds a letter takes at the default rate of 175 words a minute. The voices measured
    // (ru, uk, sr, en, de, fr, it over prose and verse, at 80 to 450 words a minute) took
    // 0.062 at the least (uk, verse, 80 words a minute, scaled to 175); a fifth less leaves
    // a margin. A digit of a long number takes less than a letter of a word (0.028 at the
    // least, ru, numbers of thousands of digits, which the voice reads in groups); a fifth
    // less again. Other marks may be silent, and count nothing.
    constexpr double SecondsPerLetter = 0.05;
    constexpr double SecondsPerDigit = 0.022;
    constexpr int DefaultRate = 175;
    std::size_t letters = 0;
    std::size_t digits = 0;
    for (const QChar c : FromCp1251(cp1251)) {
        const bool digit = c.isDigit();
        digits += digit ? 1 : 0;
        letters += !digit && c.isLetterOrNumber() ? 1 : 0;
    }
    return (static_cast<double>(letters) * SecondsPerLetter +
            static_cast<double>(digits) * SecondsPerDigit) *
           DefaultRate / wordsPerMinute;
}
