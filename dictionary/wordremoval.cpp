// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/wordremoval.h"

#include "text/cyrillic.h"

#include <algorithm>
#include <string_view>

namespace {

// True when any byte of the word passes IsYo; an empty word gives false.
bool HasYo(std::string_view word) {
    return std::any_of(word.begin(), word.end(), IsYo);
}

} // namespace

std::string YeSpelling(std::string_view word) {
    std::string folded(word);
    FoldYo(folded);
    return UpperCaseCyr(folded);
}

std::vector<std::string> SpellingsOf(const std::string& word,
                                     const std::vector<std::string>& among) {
    // The word itself always comes first, even when among lacks it, so the result is never empty.
    std::vector<std::string> spellings = {word};
    for (const std::string& other : among) {
        // Each letter is one byte, so reading ё as е keeps the length and the size test skips most
        // words cheaply; the find keeps a repeated entry once, e.g. word ЕЛКА among {ЁЛКА, ЁЛКА,
        // ЕЛКА} gives {ЕЛКА, ЁЛКА}.
        if (other != word && other.size() == word.size() && HasYo(other) &&
            YeSpelling(other) == word &&
            std::find(spellings.begin(), spellings.end(), other) == spellings.end()) {
            spellings.push_back(other);
        }
    }
    return spellings;
}

std::vector<std::string> YoEntries(const EntryTable& list) {
    std::vector<std::string> entries;
    for (int slot = 0; slot < list.Count(); ++slot) {
        const std::string_view entry = list[slot];
        if (HasYo(entry)) {
            entries.emplace_back(entry);
        }
    }
    return entries;
}
