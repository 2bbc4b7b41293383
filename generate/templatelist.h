// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The template words of matched pseudo-words, from a file or a command line.
//
// A template list is Windows-1251 text, one template a line (LF or CR LF); spaces and tabs
// around a template are dropped and empty lines skipped. A template must be 1 to
// MaxTemplateLength Russian letters (А..я, Ё, ё) and nothing else; it is upper-cased as
// the word list is. The first line that breaks a rule ends the reading with its line
// number and what is wrong, and no template is kept.

#include <string>
#include <string_view>
#include <vector>

struct TemplateList {
    std::vector<std::string> words; // upper-cased, in the order given
    int errorLine = 0;              // 1-based; 0 when the list is good
    std::string error;              // what is wrong with that line (UTF-8)
};

constexpr std::size_t MaxTemplateLength = 100;

// What is wrong with one template (UTF-8), or empty when it is good.
std::string TemplateProblem(std::string_view word);

TemplateList ReadTemplateList(std::string_view text);

class TemplateReader {
public:
    // Reads the next piece of the list's text; false once a line has broken a rule, when
    // nothing more need be read.
    bool Take(std::string_view piece);
    // The list, once its text has ended (or Take has said no).
    TemplateList Finish();

private:
    enum class Phase { Leading, Letters, Trailing };
    void Fail(std::string problem);

    TemplateList list_;
    std::string word_;
    Phase phase_ = Phase::Leading;
    int number_ = 1;
    bool failed_ = false;
};
