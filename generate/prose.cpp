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
// More words per sentence than the setting's upper limit are taken as that limit: a
// sentence of up to 2^31 words would not fit in memory.
constexpr int MaxWordsPerSentence = 100;

// The word length before the one-letter rule. With minimum <= maximum this is the
// rejection loop "L := 0; while L < minimum do L := Random(maximum) + 1", uniform over
// minimum..maximum. With minimum > maximum no length satisfies both, so the length is
// drawn uniformly from the smaller value to the larger. Up to a maximum of 255 the loop
// takes at most 255 passes on average; beyond it (more letters than a word holds) it
// could take billions (both bounds near 2^31), so the same uniform length is drawn at once.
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
            const int lastWord =
                random.Random(std::min(settings.wordsPerSentence, MaxWordsPerSentence)) + 1;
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
