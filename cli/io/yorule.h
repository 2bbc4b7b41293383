// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ё and Ё in what the tool's commands read. The word lists spell such words with е (the
// shipped one holds no ё), so the research commands (pseudowords, evaluate, match
// --neighbours, wordlist) read ё as е and Ё as Е, in the words they are given and in the
// list itself. match and experiment keep the window's rule by default, in which ё and Ё
// separate words, so that their figures stay the window's; --yo e reads them as е there
// too. Either way the command says once on standard error how many words held ё.

#include "cli/io/arguments.h"
#include "text/yowords.h"

#include <string>
#include <string_view>
#include <vector>

enum class YoRule { Split, AsYe };

// The values --yo takes, in the order of YoRule.
inline const std::vector<std::string_view> YoRuleNames = {"split", "e"};

// --yo split or e; fallback when absent.
YoRule ReadYoRule(const Arguments& arguments, YoRule fallback);

// Words of a text with ё, or words given one by one with ё: how many, and the first few.
struct YoCount {
    std::uint64_t count = 0;
    std::vector<std::string> examples; // Windows-1251
};

// Upper-cased words given one by one (templates, items, words to remove), ё and Ё read as
// Е in place; returns how many held one, with the first few as they are read now.
YoCount FoldYoWords(std::vector<std::string>& words);

// "murmeli-cli WHO: N WHAT with ё ..." on standard error, when some held ё: how the rule
// read them, with the first few.
void TellYo(std::string_view who, const YoCount& counted, YoRule rule, const char* one,
            const char* many);
// The same for the words of a text, the first few as they were written.
void TellYo(std::string_view who, const YoWords& counted, YoRule rule, const char* one,
            const char* many);
