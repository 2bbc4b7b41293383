// SPDX-License-Identifier: GPL-3.0-or-later
// The words of a text: the same words whether the text comes whole, in pieces split
// anywhere, or one word at a time from a position, with the position left where the next
// word's scan starts.

#include "text/textwords.h"

#include "support/texts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

struct WordsCase {
    const char* text;
    std::vector<const char*> words;
    std::vector<std::size_t> ends; // where the scan of each word leaves the position
};

const WordsCase WordsCases[] = {
    {"", {}, {}},
    {"  12 abc, !", {}, {}},
    {"кот", {"КОТ"}, {3}},
    {"Кот и КОТ.", {"КОТ", "И", "КОТ"}, {3, 5, 9}},
    {"ла-ла ЛА", {"ЛА", "ЛА", "ЛА"}, {2, 5, 8}},
    {"ёлка", {"ЛКА"}, {4}}, // Ё and ё separate words
    {"ЁжИк", {"ЖИК"}, {4}}, // mixed case upper-cased
    {"\r\nдом\r\n\r\nлес", {"ДОМ", "ЛЕС"}, {5, 12}},
    {"a1б2в", {"Б", "В"}, {3, 5}}, // Latin letters and digits separate
};

std::vector<std::string> Expected(const WordsCase& c) {
    std::vector<std::string> words;
    for (const char* word : c.words) {
        words.push_back(W(word));
    }
    return words;
}

TEST(TextWords, WholeTextAndPiecesSplitAnywhere) {
    for (const WordsCase& c : WordsCases) {
        const std::string text = W(c.text);
        SCOPED_TRACE(c.text);
        std::vector<std::string> whole;
        ForEachTextWord(text, [&](const std::string& word) { whole.push_back(word); });
        EXPECT_EQ(whole, Expected(c));
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            std::vector<std::string> pieces;
            const auto add = [&](const std::string& word) { pieces.push_back(word); };
            TextWordSplitter splitter;
            splitter.Feed(std::string_view(text).substr(0, cut), add);
            splitter.Feed(std::string_view(text).substr(cut), add);
            splitter.Finish(add);
            EXPECT_EQ(pieces, Expected(c)) << "cut at " << cut;
        }
    }
}

TEST(TextWords, OneWordAtATimeFromAPosition) {
    for (const WordsCase& c : WordsCases) {
        const std::string text = W(c.text);
        SCOPED_TRACE(c.text);
        std::vector<std::string> words;
        std::vector<std::size_t> ends;
        std::size_t pos = 0;
        for (;;) {
            std::string word;
            ScanTextWord(text, pos, word);
            if (word.empty()) {
                EXPECT_EQ(pos, text.size());
                break;
            }
            words.push_back(word);
            ends.push_back(pos);
        }
        EXPECT_EQ(words, Expected(c));
        EXPECT_EQ(ends, c.ends);
    }
}

} // namespace
