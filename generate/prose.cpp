// SPDX-License-Identifier: GPL-3.0-or-later
#include "generate/prose.h"

#include "generate/lettersets.h"
#include "text/cyrillic.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr int Paragraphs = 10;
constexpr char InSentenceMarks[] = ",:;-";
constexpr char SentenceMarks[] = ".!?";

// The word length before the one-letter rule, uniform over minimum..maximum. While
// minimum <= maximum <= 255, lengths 1..maximum are drawn until one is at least the
// minimum (at most 255 draws on average); a minimum below 1 takes no draw and gives 0.
// Beyond that (a maximum longer than a word holds, or a minimum above the maximum) the
// search would take up to billions of draws or never end, so the length is drawn once,
// uniformly between the smaller and the larger bound.
int DrawLength(int minLength, int maxLength, RandomSource& random) {
    const int longestWord = static_cast<int>(LetterSets::MaxLength);
    if (minLength <= maxLength && (maxLength <= longestWord || minLength <= 0)) {
        int length = 0;
        while (length < minLength) {
            length = random.Random(maxLength) + 1;
        }
        return length;
    }
    if (minLength <= maxLength) {
        return minLength + random.Random(maxLength - minLength + 1); // 1 <= minimum
    }
    const std::int64_t span = std::int64_t{minLength} - maxLength + 1;
    const int range =
        static_cast<int>(std::min<std::int64_t>(span, std::numeric_limits<int>::max()));
    return maxLength + random.Random(range);
}

// Appends one space and the word, up to its first "no character" (a draw from an empty
// set ends the word there, its mark included).
void AppendWord(std::string& text, const char* word, std::size_t length) {
    text += ' ';
    const char* end = std::find(word, word + length, '\0');
    text.append(word, end);
}

} // namespace

std::string GenerateProse(const ProseSettings& settings, RandomSource& random) {
    const LetterSets sets(settings.consonants, settings.vowels);
    std::string text;
    text.reserve(4096);

    char word[LetterSets::MaxLength];
    for (int paragraph = 0; paragraph < Paragraphs; ++paragraph) {
        const int sentences = random.Random(10) + 1;
        for (int sentence = 0; sentence < sentences; ++sentence) {
            const int lastWord = random.Random(std::min(settings.wordsPerSentence,
                                                        Settings::WordsPerSentence.maximum)) +
                                 1;
            for (int i = 0; i <= lastWord; ++i) {
                std::size_t length = 0;
                char first = sets.DrawFromAlphabet(random);
                if (i == 0) {
                    first = UpCaseCyr(first);
                }
                word[length++] = first;

                int letters = DrawLength(settings.minLength, settings.maxLength, random);
                if (letters == 1 && !sets.IsVowel(first)) {
                    letters = 2;
                }
                // A word holds at most 255 characters; further letters would be cut.
                for (int k = 1; k < letters && length < LetterSets::MaxLength; ++k) {
                    const char last = word[length - 1];
                    word[length++] =
                        sets.IsVowel(last) ? sets.DrawConsonant(random) : sets.DrawVowel(random);
                }
                if (i < lastWord && random.Random(50) == 1) {
                    const char mark = InSentenceMarks[random.Random(4)];
                    if (length < LetterSets::MaxLength) {
                        word[length++] = mark;
                    }
                }
                AppendWord(text, word, length);
            }
            text += SentenceMarks[random.Random(3)];
        }
        text += "\r\n";
    }
    return text;
}
