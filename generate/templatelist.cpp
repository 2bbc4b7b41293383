// SPDX-License-Identifier: GPL-3.0-or-later
#include "generate/templatelist.h"

#include "text/cyrillic.h"

namespace {

bool IsTemplateLetter(char c) {
    const auto code = static_cast<unsigned char>(c);
    return IsCyrLetter(c) || code == 0xA8 || code == 0xB8; // А..я, Ё, ё
}

bool IsBlank(char c) {
    // A CR counts as a blank, so a CR LF line ends like an LF line, with the CR dropped as
    // trailing space.
    return c == ' ' || c == '\t' || c == '\r';
}

const char* const NotLetters =
    "a template must be Russian letters only (no Latin letters, digits, spaces or marks)";

std::string TooLong() {
    return "a template longer than " + std::to_string(MaxTemplateLength) + " letters";
}

} // namespace

std::string TemplateProblem(std::string_view word) {
    if (word.empty()) {
        return "an empty template";
    }
    // The first byte that cannot belong to a template names the problem.
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (!IsTemplateLetter(word[i])) {
            return NotLetters;
        }
        // Checked after the letter test, so a byte past the hundredth that is no letter reports
        // letters, not length; 101 letters stop at i = 100.
        if (i == MaxTemplateLength) {
            return TooLong();
        }
    }
    return {};
}

void TemplateReader::Fail(std::string problem) {
    // Once any line fails, no template is kept.
    list_.words.clear();
    list_.errorLine = number_;
    list_.error = std::move(problem);
    failed_ = true;
}

// The reader's state carries across calls, so one line may be split between pieces.
bool TemplateReader::Take(std::string_view piece) {
    for (const char c : piece) {
        if (failed_) {
            break;
        }
        if (c == '\n') {
            if (!word_.empty()) {
                list_.words.push_back(UpperCaseCyr(word_));
                word_.clear();
            }
            phase_ = Phase::Leading;
            ++number_;
        } else if (IsBlank(c)) {
            // Blanks before the letters change nothing; blanks after them start the trailing part,
            // where any further letter breaks the line.
            phase_ = phase_ == Phase::Leading ? Phase::Leading : Phase::Trailing;
        } else if (!IsTemplateLetter(c) || phase_ == Phase::Trailing) {
            Fail(NotLetters);
        } else if (word_.size() == MaxTemplateLength) {
            Fail(TooLong());
        } else {
            word_ += c;
            phase_ = Phase::Letters;
        }
    }
    return !failed_;
}

TemplateList TemplateReader::Finish() {
    // The last line may end without a newline; its template is kept here.
    if (!failed_ && !word_.empty()) {
        list_.words.push_back(UpperCaseCyr(word_));
        word_.clear();
    }
    return std::move(list_);
}

TemplateList ReadTemplateList(std::string_view text) {
    TemplateReader reader;
    reader.Take(text);
    return reader.Finish();
}
