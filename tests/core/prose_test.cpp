// SPDX-License-Identifier: GPL-3.0-or-later
#include "generate/prose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

// Windows-1251 letters used below.
const std::string Vowels = "\xE0\xE5\xE8\xEE\xF3";                                 // аеиоу
const std::string Consonants = "\xE1\xE2\xE3\xE4\xEA\xEB\xEC\xED\xEF\xF0\xF1\xF2"; // бвгдклмнпрст
const std::string UpperVowels = "\xC0\xC5\xC8\xCE\xD3";                            // АЕИОУ

// One parsed word: the letters read up to the first blank or mark, plus the single mark byte that
// directly followed them, if there was one.
struct Word {
    std::string letters;
    char mark = 0; // in-sentence or sentence mark, 0 when none
};
using Sentence = std::vector<Word>;
using Paragraph = std::vector<Sentence>;

bool IsSentenceMark(char c) {
    return c == '.' || c == '!' || c == '?';
}
// These marks may only follow a word inside a sentence. Parse stops a word's letters at them, as
// it does at sentence marks, so a letter set holding any of them would be misread.
bool IsInSentenceMark(char c) {
    return c == ',' || c == ':' || c == ';' || c == '-';
}

// Splits generated prose into paragraphs, sentences and words, checking the spacing
// rules on the way: each paragraph ends with CR LF, each word is preceded by exactly one
// space. Works for letter sets that hold no blanks or marks.
std::vector<Paragraph> Parse(const std::string& text) {
    std::vector<Paragraph> paragraphs;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A paragraph runs up to the next CR LF. A trailing fragment with no CR LF records one
        // failure and is then dropped from the result.
        const std::size_t end = text.find("\r\n", pos);
        EXPECT_NE(end, std::string::npos) << "paragraph without line end";
        if (end == std::string::npos) {
            break;
        }
        const std::string line = text.substr(pos, end - pos);
        // Skip both bytes of CR LF, so the next search starts at the first byte of the following
        // paragraph.
        pos = end + 2;
        Paragraph paragraph;
        Sentence sentence;
        EXPECT_FALSE(line.empty());
        EXPECT_EQ(line[0], ' ') << "paragraph must begin with a space";
        std::size_t i = 0;
        // Each pass reads one word: exactly one space, letters up to a blank or mark, then at most
        // one mark byte. For example, " ab, cd." gives "ab" with ',' and "cd" with '.', which
        // together close one sentence.
        while (i < line.size()) {
            // A doubled space fails here. The word with empty letters that it leaves is still
            // pushed, and the default-settings test then stops on it.
            EXPECT_EQ(line[i], ' ');
            ++i;
            Word word;
            while (i < line.size() && line[i] != ' ' && !IsSentenceMark(line[i]) &&
                   !IsInSentenceMark(line[i])) {
                word.letters += line[i++];
            }
            // The letter loop stopped on this byte, so anything other than a space must be a mark.
            // It is consumed, so the next byte should be the space that opens the following word.
            if (i < line.size() && line[i] != ' ') {
                word.mark = line[i++];
            }
            sentence.push_back(word);
            // Only '.', '!' and '?' close a sentence. Words with an in-sentence mark or with no
            // mark keep adding to the open one.
            if (IsSentenceMark(word.mark)) {
                paragraph.push_back(sentence);
                sentence.clear();
            }
        }
        // Words still open here mean the last word carried no sentence mark. They never reach the
        // returned paragraph.
        EXPECT_TRUE(sentence.empty()) << "paragraph must end with a sentence mark";
        paragraphs.push_back(paragraph);
    }
    return paragraphs;
}

bool Contains(const std::string& set, char c) {
    return set.find(c) != std::string::npos;
}

// Each call seeds a fresh RandomSource, so calls with equal settings and seeds are expected to
// give equal text, which the last test checks.
std::string Generate(const ProseSettings& settings, std::uint64_t seed) {
    RandomSource random(seed);
    return GenerateProse(settings, random);
}

// Twenty seeds must each give ten paragraphs. The sentence bound of 2..11 words is
// wordsPerSentence plus one, the same rule the next test's cases follow (2 gives 2..3, 100 gives
// 2..101).
TEST(Prose, DefaultsObeyEveryStructureRule) {
    const ProseSettings settings; // аеиоу, бвгдклмнпрст, 10 words, lengths 1..5
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        const std::string text = Generate(settings, seed);
        const auto paragraphs = Parse(text);
        ASSERT_EQ(paragraphs.size(), 10u);
        for (const auto& paragraph : paragraphs) {
            EXPECT_GE(paragraph.size(), 1u);
            EXPECT_LE(paragraph.size(), 10u);
            for (const auto& sentence : paragraph) {
                EXPECT_GE(sentence.size(), 2u);
                EXPECT_LE(sentence.size(), 11u);
                for (std::size_t w = 0; w < sentence.size(); ++w) {
                    const Word& word = sentence[w];
                    // Only the last word of a sentence carries a sentence mark. Earlier words
                    // carry an in-sentence mark or none.
                    const bool last = w + 1 == sentence.size();
                    ASSERT_FALSE(word.letters.empty());
                    EXPECT_LE(word.letters.size(), 5u);
                    if (last) {
                        EXPECT_TRUE(IsSentenceMark(word.mark));
                    } else {
                        EXPECT_TRUE(word.mark == 0 || IsInSentenceMark(word.mark));
                    }
                    // A word of one letter must be a vowel, never a lone consonant.
                    if (word.letters.size() == 1) {
                        EXPECT_TRUE(Contains(Vowels, word.letters[0]));
                    }
                    // Only a sentence's first letter is upper-case; after an upper-cased
                    // first letter (no vowel of the set) a vowel follows.
                    for (std::size_t k = 0; k < word.letters.size(); ++k) {
                        const char c = word.letters[k];
                        // The sentence's first letter is either a capital vowel or a capital
                        // consonant. Adding 32 turns such a capital back into the lower-case code
                        // that Consonants holds; the streamed byte value names the failing letter.
                        if (k == 0 && w == 0) {
                            const bool upperVowel = Contains(UpperVowels, c);
                            EXPECT_TRUE(
                                upperVowel ||
                                Contains(Consonants,
                                         static_cast<char>(static_cast<unsigned char>(c) + 32)))
                                << int(static_cast<unsigned char>(c));
                        } else {
                            // Every letter after the sentence's first must come from the
                            // lower-case sets; capitals are allowed nowhere else.
                            EXPECT_TRUE(Contains(Vowels, c) || Contains(Consonants, c));
                        }
                        if (k > 0) {
                            const char previous = word.letters[k - 1];
                            // Comparing vowel-ness of neighbours fails on two vowels or two
                            // consonants in a row. Because capitals are outside Vowels, a capital
                            // opening letter is always followed by a vowel here.
                            EXPECT_EQ(Contains(Vowels, c), !Contains(Vowels, previous))
                                << "letters must alternate";
                        }
                    }
                }
            }
        }
    }
}

// Sentence length bounds and exact word lengths at the extremes of the settings.
TEST(Prose, SettingsBoundSentencesAndWords) {
    struct Case {
        int words, minLength, maxLength;
        std::size_t minSentence, maxSentence;
        std::size_t minWord, maxWord;
    };
    // Each row holds wordsPerSentence, minLength and maxLength, then the expected ranges of
    // sentence and word lengths. For example, 2 words per sentence allows sentences of 2..3 words.
    const Case cases[] = {
        {2, 1, 5, 2, 3, 1, 5},
        {100, 1, 5, 2, 101, 1, 5},
        {10, 4, 4, 2, 11, 4, 4},
        {10, 1, 2, 2, 11, 1, 2},
        {10, 100, 100, 2, 11, 100, 100},
        {10, 7, 3, 2, 11, 3, 7}, // minimum above maximum: drawn from 3..7
    };
    for (const auto& c : cases) {
        ProseSettings settings;
        settings.wordsPerSentence = c.words;
        settings.minLength = c.minLength;
        settings.maxLength = c.maxLength;
        std::size_t longestSentence = 0;
        // A histogram of word lengths over all five seeds, used below to require that each
        // permitted length appears.
        std::map<std::size_t, int> lengths;
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            for (const auto& paragraph : Parse(Generate(settings, seed))) {
                for (const auto& sentence : paragraph) {
                    EXPECT_GE(sentence.size(), c.minSentence);
                    EXPECT_LE(sentence.size(), c.maxSentence);
                    longestSentence = std::max(longestSentence, sentence.size());
                    for (const auto& word : sentence) {
                        EXPECT_GE(word.letters.size(), c.minWord) << c.words << " " << c.minLength;
                        EXPECT_LE(word.letters.size(), c.maxWord) << c.words << " " << c.minLength;
                        ++lengths[word.letters.size()];
                        if (word.letters.size() == 1) {
                            EXPECT_TRUE(Contains(Vowels, word.letters[0]));
                        }
                    }
                }
            }
        }
        // Only bounds of at most 11 words are expected to reach their longest sentence within five
        // seeds. The 101-word case is left out of this check.
        if (c.maxSentence <= 11) {
            EXPECT_EQ(longestSentence, c.maxSentence);
        }
        // Every permitted length above one letter turns up.
        for (std::size_t len = std::max<std::size_t>(c.minWord, 2); len <= c.maxWord; ++len) {
            // operator[] inserts zero for a length never seen, so a missing length fails this
            // expectation instead of going unnoticed.
            EXPECT_GT(lengths[len], 0) << "length " << len;
        }
    }
}

// Values far outside the settings' limits (only a caller other than the window can pass
// them) still give ten paragraphs at once: sentences keep to 2..101 words, words to 255
// letters.
TEST(Prose, SettingsFarOutsideTheLimitsFinish) {
    struct Case {
        int words, minLength, maxLength;
        std::size_t maxSentence, minWord, maxWord;
    };
    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    // Expected results of these rows: Max words caps sentences at 101, Min words gives exactly 2,
    // Max or 300..1000 letters gives words of 255, and both 1..Max and the reversed pair Max, Min
    // give 1..255.
    const Case cases[] = {
        {Max, 1, 5, 101, 1, 5},        {Min, 1, 5, 2, 1, 5},     {10, Max, Max, 11, 255, 255},
        {10, 300, 1000, 11, 255, 255}, {10, 1, Max, 11, 1, 255}, {10, Max, Min, 11, 1, 255},
    };
    for (const auto& c : cases) {
        ProseSettings settings;
        settings.wordsPerSentence = c.words;
        settings.minLength = c.minLength;
        settings.maxLength = c.maxLength;
        // A single seed is used, since the rows check bounds and the paragraph count rather than
        // spread.
        const auto paragraphs = Parse(Generate(settings, 7));
        ASSERT_EQ(paragraphs.size(), 10u);
        for (const auto& paragraph : paragraphs) {
            for (const auto& sentence : paragraph) {
                EXPECT_GE(sentence.size(), 2u);
                EXPECT_LE(sentence.size(), c.maxSentence) << c.words;
                for (const auto& word : sentence) {
                    EXPECT_GE(word.letters.size(), c.minWord) << c.minLength << " " << c.maxLength;
                    EXPECT_LE(word.letters.size(), c.maxWord) << c.minLength << " " << c.maxLength;
                }
            }
        }
    }
}

// With the capitals added to the vowel set, a one-letter opening word must be a capital vowel, and
// seed 7 is expected to produce at least one such word.
TEST(Prose, UpperCaseVowelsLetSentencesOpenWithOneCapitalVowel) {
    ProseSettings settings;
    settings.vowels = Vowels + UpperVowels;
    int singleCapital = 0;
    for (const auto& paragraph : Parse(Generate(settings, 7))) {
        for (const auto& sentence : paragraph) {
            const std::string& first = sentence[0].letters;
            if (first.size() == 1) {
                EXPECT_TRUE(Contains(UpperVowels, first[0]));
                ++singleCapital;
            }
            // Alternation is judged against the widened set, so here a capital vowel counts as a
            // vowel, unlike in the default-settings test.
            for (std::size_t k = 1; k < first.size(); ++k) {
                EXPECT_NE(Contains(settings.vowels, first[k]),
                          Contains(settings.vowels, first[k - 1]));
            }
        }
    }
    EXPECT_GT(singleCapital, 0);
}

// Every byte of thirty texts is tallied, spaces and marks included. Only the two vowel counts are
// compared, and the ratio must lie within 0.15 of 2.
TEST(Prose, DoubledLetterIsDrawnTwiceAsOften) {
    ProseSettings settings;
    settings.vowels = "\xE0\xE0\xE5"; // а twice, е once
    std::map<char, int> counts;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        for (char c : Generate(settings, seed)) {
            ++counts[c];
        }
    }
    const double ratio = double(counts['\xE0']) / counts['\xE5'];
    EXPECT_NEAR(ratio, 2.0, 0.15);
}

TEST(Prose, LongConsonantSetLeavesVowelsOutOfTheAlphabet) {
    ProseSettings settings;
    settings.consonants = std::string(200, '\xE1') + std::string(100, '\xE2'); // б x200, в x100
    // With 300 consonant positions, the test expects no word to begin with a vowel. Going by the
    // comment below, 200 copies of one consonant and 55 of the other already fill the first 255
    // positions.
    for (const auto& paragraph : Parse(Generate(settings, 3))) {
        for (const auto& sentence : paragraph) {
            for (const auto& word : sentence) {
                // First letters come from the first 255 consonant positions only.
                const char first = word.letters[0];
                EXPECT_TRUE(first == '\xE1' || first == '\xE2' || first == '\xC1' ||
                            first == '\xC2');
            }
        }
    }
}

TEST(Prose, EmptySetsEndWordsWhereALetterIsMissing) {
    // Empty vowel set: every word is one consonant, no marks inside sentences.
    {
        ProseSettings settings;
        settings.vowels = "";
        for (const auto& paragraph : Parse(Generate(settings, 5))) {
            for (const auto& sentence : paragraph) {
                for (std::size_t w = 0; w < sentence.size(); ++w) {
                    // ASSERT ends the test at the first longer word rather than reporting every
                    // later one.
                    ASSERT_EQ(sentence[w].letters.size(), 1u);
                    if (w + 1 < sentence.size()) {
                        EXPECT_EQ(sentence[w].mark, 0);
                    }
                }
            }
        }
    }
    // Empty consonant set: words inside sentences are one vowel; the first word is its
    // capital alone (in the set) or the capital and one vowel.
    {
        ProseSettings settings;
        settings.consonants = "";
        for (const auto& paragraph : Parse(Generate(settings, 5))) {
            for (const auto& sentence : paragraph) {
                // Default capitals are not in the vowel set, so the test expects each opening word
                // to be exactly a capital vowel followed by one lower-case vowel.
                EXPECT_EQ(sentence[0].letters.size(), 2u);
                EXPECT_TRUE(Contains(UpperVowels, sentence[0].letters[0]));
                for (std::size_t w = 1; w < sentence.size(); ++w) {
                    ASSERT_EQ(sentence[w].letters.size(), 1u);
                    EXPECT_TRUE(Contains(Vowels, sentence[w].letters[0]));
                }
            }
        }
    }
    // Both empty: only spaces, sentence marks and line breaks.
    {
        ProseSettings settings;
        settings.consonants = "";
        settings.vowels = "";
        const std::string text = Generate(settings, 5);
        EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) {
            return c == ' ' || IsSentenceMark(c) || c == '\r' || c == '\n';
        }));
        // Parse still finds ten paragraphs here, each built of words with empty letters and a
        // sentence mark.
        EXPECT_EQ(Parse(text).size(), 10u);
    }
}

// Equal seeds must give identical text, while seeds 42 and 43 are expected to differ.
TEST(Prose, SameSeedSameTextOtherSeedOtherText) {
    const ProseSettings settings;
    EXPECT_EQ(Generate(settings, 42), Generate(settings, 42));
    EXPECT_NE(Generate(settings, 42), Generate(settings, 43));
}

} // namespace
