// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words of a text as the word list statistics see them.
//
// A word is a run of the letters А..я (IsCyrLetter); every other byte, Ё and ё included,
// separates words, and consecutive separators give no empty words. Each word comes out
// upper-cased with UpCaseCyr, in the order of the text; a word that runs to the end of
// the text counts too. The window's statistics, the web search run and the command-line tool
// all split by it; the tool hands the text over in pieces, as it reads it, the web search run
// takes one word at a time.

#include "text/cyrillic.h"

#include <cstddef>
#include <string>
#include <string_view>

// The splitter for a text that comes in pieces: a word that runs over the end of a piece
// goes on in the next one.
class TextWordSplitter {
public:
    // Calls visit(word) for every word that the piece ends; word is a const std::string&.
    template <typename Visit> void Feed(std::string_view piece, Visit&& visit) {
        for (const char c : piece) {
            if (IsCyrLetter(c)) {
                word_ += UpCaseCyr(c);
            } else if (!word_.empty()) {
                visit(static_cast<const std::string&>(word_));
                word_.clear();
            }
        }
    }
    // The end of the text: calls visit(word) for a word that runs to it.
    template <typename Visit> void Finish(Visit&& visit) {
        if (!word_.empty()) {
            visit(static_cast<const std::string&>(word_));
            word_.clear();
        }
    }

private:
    std::string word_;
};

// The next word of text from pos, one word at a time (the web search run takes one a tick):
// separators at pos are passed over, the word's letters appended to word upper-cased, and pos
// left on the separator that ends it (the next call passes over it), or at the end of the
// text. word comes back empty, with pos at the end, when no word is left.
inline void ScanTextWord(std::string_view text, std::size_t& pos, std::string& word) {
    while (pos < text.size()) {
        const char c = text[pos];
        if (IsCyrLetter(c)) {
            word += UpCaseCyr(c);
            ++pos;
        } else if (!word.empty()) {
            break;
        } else {
            ++pos;
        }
    }
}

// Calls visit(word) for every word of text; word is a const std::string&.
template <typename Visit> void ForEachTextWord(std::string_view text, Visit&& visit) {
    TextWordSplitter splitter;
    splitter.Feed(text, visit);
    splitter.Finish(visit);
}
