// SPDX-License-Identifier: GPL-3.0-or-later
#include "neighbours/myerspattern.h"
#include "support/neighbourreference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

constexpr int Beyond = MyersPattern::Beyond;

// A random string of length bytes drawn from alphabet.
std::string RandomString(std::mt19937& random, std::size_t length, const std::string& alphabet) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += alphabet[random() % alphabet.size()];
    }
    return text;
}

// length letters of A..Z in a run that does not repeat within 26.
std::string Letters(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += static_cast<char>('A' + (i * 7) % 26);
    }
    return text;
}

// text with the byte at changed by a substitution (to a digit, which Letters never holds).
std::string Changed(std::string text, std::size_t at) {
    text.replace(at, 1, 1, '0');
    return text;
}

// One word against one text from scratch, the columns of the text crossing the edges of the
// pattern's 64-bit blocks where the word is long.
TEST(MyersPattern, TableOfDistancesAndLimits) {
    const std::string w64 = Letters(64);
    const std::string w65 = Letters(65);
    const std::string w128 = Letters(128);
    const std::string w129 = Letters(129);
    const struct {
        const char* name;
        std::string word;
        std::string text;
        int limit;
        int expected;
    } cases[] = {
        {"both empty", "", "", 0, 0},
        {"empty word: the text's length, whatever the limit", "", "ABC", 1, 3},
        {"empty text: the word's length", "ABC", "", 3, 3},
        {"empty text past the limit", "ABC", "", 2, Beyond},
        {"one letter, equal", "A", "A", 0, 0},
        {"one letter, substituted", "A", "B", 1, 1},
        {"one letter against two", "A", "BA", 1, 1},
        {"at the limit", "KITTEN", "SITTING", 3, 3},
        {"one past the limit", "KITTEN", "SITTING", 2, Beyond},
        {"nothing in common, limit 0", "ABCD", "WXYZ", 0, Beyond},
        {"text far longer than the word", "AB", Letters(40), 100, 38},
        {"text far longer, given up", "AB", Letters(40), 37, Beyond},
        {"64 letters, equal", w64, w64, 0, 0},
        {"64 letters, last substituted", w64, Changed(w64, 63), 1, 1},
        {"64 letters, last deleted", w64, w64.substr(0, 63), 1, 1},
        {"64 letters, one inserted at the end", w64, w64 + "Q", 1, 1},
        {"65 letters, equal", w65, w65, 0, 0},
        {"65 letters, the second block's letter substituted", w65, Changed(w65, 64), 1, 1},
        {"65 letters, the first block's last substituted", w65, Changed(w65, 63), 0, Beyond},
        {"65 letters against 64", w65, w64, 1, 1},
        {"65 letters against 64, limit 0", w65, w64, 0, Beyond},
        {"128 letters, both block edges substituted", w128, Changed(Changed(w128, 63), 64), 2, 2},
        {"128 letters, last substituted", w128, Changed(w128, 127), 1, 1},
        {"129 letters, the third block's letter substituted", w129, Changed(w129, 128), 1, 1},
        {"129 letters against 128", w129, w128, 5, 1},
        {"129 letters against none", w129, "", 129, 129},
        {"129 letters against none, given up", w129, "", 128, Beyond},
        {"128 letters against 129, the first deleted", w128, "Q" + w128, 1, 1},
        {"64 letters against 129", w64, w129, 65, 65},
        {"64 letters against 129, given up", w64, w129, 64, Beyond},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int plain = PlainDistance(c.word, c.text);
        ASSERT_EQ(c.expected, plain <= c.limit || c.word.empty() ? plain : Beyond);
        MyersPattern pattern(c.word, c.text.size());
        EXPECT_EQ(pattern.Distance(c.text.data(), c.text.size(), 0, c.limit), c.expected);
    }
}

// Texts of one length in sorted order, each starting from the columns it shares with the
// last (as far as those were worked out): the answer is the distance when it is at most the
// limit, else Beyond, as from scratch; a text that shares a beginning given up is given up.
TEST(MyersPattern, SharedColumnsGiveTheDistanceFromScratch) {
    std::mt19937 random(7);
    const std::string alphabet = "ABCD";
    for (const std::size_t wordLength : {1, 5, 63, 64, 65, 128, 129}) {
        for (const std::size_t textLength :
             {std::size_t{0}, wordLength / 2, wordLength, wordLength + 3}) {
            std::string word = RandomString(random, wordLength, alphabet);
            std::vector<std::string> texts;
            for (int i = 0; i < 60; ++i) {
                // Mostly near the word, so that the limits both keep and give up.
                std::string text = word.substr(0, std::min(wordLength, textLength));
                text.resize(textLength, 'A');
                for (int edit = 0; edit < static_cast<int>(random() % 8); ++edit) {
                    if (!text.empty()) {
                        text[random() % text.size()] = alphabet[random() % alphabet.size()];
                    }
                }
                texts.push_back(text);
            }
            std::sort(texts.begin(), texts.end());
            MyersPattern pattern(word, textLength);
            std::string last;
            for (const std::string& text : texts) {
                const int limit = static_cast<int>(random() % 8);
                std::size_t shared = 0;
                while (shared < last.size() && last[shared] == text[shared]) {
                    ++shared;
                }
                const std::size_t kept = std::min(shared, pattern.Worked());
                const int plain = PlainDistance(word, text);
                ASSERT_EQ(pattern.Distance(text.data(), text.size(), kept, limit),
                          plain <= limit ? plain : Beyond)
                    << "word " << word << ", text " << text << ", kept " << kept << ", limit "
                    << limit;
                last = text;
            }
        }
    }
}

} // namespace
