#pragma once
// The words of a text as the word list statistics see them.
//
// A word is a run of the letters А..я (IsCyrLetter); every other byte, Ё and ё included,
// separates words, and consecutive separators give no empty words. Each word comes out
// upper-cased with UpCaseCyr, in the order of the text; a word that runs to the end of
// the text counts too. The window's statistics and the command-line tool both split by it.

#include "text/cyrillic.h"

#include <string>
#include <string_view>

// Calls visit(word) for every word of text; word is a const std::string&.
template <typename Visit> void ForEachTextWord(std::string_view text, Visit&& visit) {
    std::string word;
    for (const char c : text) {
        if (IsCyrLetter(c)) {
            word += UpCaseCyr(c);
        } else if (!word.empty()) {
            visit(static_cast<const std::string&>(word));
            word.clear();
        }
    }
    if (!word.empty()) {
        visit(static_cast<const std::string&>(word));
    }
}
