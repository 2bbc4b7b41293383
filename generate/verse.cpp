// SPDX-License-Identifier: GPL-3.0-or-later
#include "generate/verse.h"

#include "text/cyrillic.h"

#include <algorithm>

namespace {

constexpr int Stanzas = 8;
constexpr char PauseMarks[] = ",,,;-";
constexpr char EndMarks[] = "...!?";
// The longest line: a longer one keeps its first 255 characters.
constexpr std::size_t MaxLineLength = LetterSets::MaxLength;

// Appends to a line: whatever would pass the 255th character is lost.
void AppendShort(std::string& s, std::string_view tail) {
    if (s.size() < MaxLineLength) {
        s.append(tail.substr(0, MaxLineLength - s.size()));
    }
}

// A pause mark with a chance of 1 in `chance`: decided before its line is made.
std::string DrawPauseMark(int chance, RandomSource& random) {
    if (random.Random(chance) == 1) {
        return std::string(1, PauseMarks[random.Random(5)]);
    }
    return {};
}

// The first line of a stanza: mark appended, cut to 255, first letter upper-cased.
std::string FirstLine(int n, const std::string& rhyme, const LetterSets& sets, int wordLength,
                      RandomSource& random) {
    const std::string mark = DrawPauseMark(10, random);
    std::string line = MakeVerseLine(n, rhyme, sets, wordLength, random);
    AppendShort(line, mark);
    return CapitalizeFirst(line);
}

// An inner line: verse line and pause mark, not cut (it may reach 256 characters).
std::string InnerLine(int chance, int n, const std::string& rhyme, const LetterSets& sets,
                      int wordLength, RandomSource& random) {
    const std::string mark = DrawPauseMark(chance, random);
    return MakeVerseLine(n, rhyme, sets, wordLength, random) + mark;
}

// The last line of a stanza: verse line, then always an end mark, not cut.
std::string LastLine(int n, const std::string& rhyme, const LetterSets& sets, int wordLength,
                     RandomSource& random) {
    std::string line = MakeVerseLine(n, rhyme, sets, wordLength, random);
    line += EndMarks[random.Random(5)];
    return line;
}

} // namespace

std::string MakeSyllable(const LetterSets& sets, RandomSource& random) {
    // A draw from an empty set adds no character; the draw is made all the same.
    std::string syllable;
    const char first = sets.DrawFromAlphabet(random);
    if (!sets.Alphabet().empty()) {
        syllable += first;
    }
    const bool vowelFirst = !syllable.empty() && sets.IsVowel(first);
    const std::string& from = vowelFirst ? sets.Consonants() : sets.Vowels();
    const char second = vowelFirst ? sets.DrawConsonant(random) : sets.DrawVowel(random);
    if (!from.empty()) {
        syllable += second;
    }
    return syllable;
}

std::string MakeVerseLine(int n, std::string_view rhyme, const LetterSets& sets, int wordLength,
                          RandomSource& random) {
    // The line is full after 255 syllables at the latest (each adds a character unless
    // both sets are empty): further ones would only spend time, hours for a count near 2^31.
    const int syllables = std::min(n, static_cast<int>(MaxLineLength));
    std::string line = MakeSyllable(sets, random);
    int wordCounter = 2;
    for (int i = 1; i < syllables; ++i) {
        AppendShort(line, MakeSyllable(sets, random));
        wordCounter += 2;
        const int r = random.Random(wordLength);
        if (r == 0 || wordCounter >= wordLength) {
            AppendShort(line, " ");
            wordCounter = 0;
        }
    }
    AppendShort(line, rhyme);
    return line;
}

std::string CapitalizeFirst(std::string_view line) {
    std::string result(line);
    if (!result.empty()) {
        result[0] = UpCaseCyr(result[0]);
    }
    return result;
}

std::vector<std::string> GenerateVerse(const VerseSettings& settings, RandomSource& random) {
    const LetterSets sets(settings.consonants, settings.vowels);
    const int n = settings.syllables;
    const int length = settings.wordLength;
    std::vector<std::string> lines;
    lines.reserve(Stanzas * 5);
    for (int stanza = 0; stanza < Stanzas; ++stanza) {
        const bool feminine = settings.rhyme == Rhyme::Feminine;
        const bool quatrain = settings.stanza == Stanza::Quatrain;
        std::string rhymeA = MakeSyllable(sets, random);
        std::string rhymeB;
        if (quatrain) {
            rhymeB = MakeSyllable(sets, random);
        }
        if (feminine) {
            AppendShort(rhymeA, MakeSyllable(sets, random));
            if (quatrain) {
                AppendShort(rhymeB, MakeSyllable(sets, random));
            }
        }
        if (quatrain) {
            lines.push_back(FirstLine(n, rhymeA, sets, length, random));
            lines.push_back(InnerLine(2, n, rhymeB, sets, length, random));
            lines.push_back(InnerLine(10, n, rhymeA, sets, length, random));
            lines.push_back(LastLine(n, rhymeB, sets, length, random));
        } else {
            lines.push_back(FirstLine(n, rhymeA, sets, length, random));
            lines.push_back(LastLine(n, rhymeA, sets, length, random));
        }
        lines.emplace_back();
    }
    return lines;
}

std::string JoinVerseLines(const std::vector<std::string>& lines, std::string_view lineEnd) {
    std::string text;
    for (const std::string& line : lines) {
        text += std::string_view(line).substr(0, line.find('\0'));
        text += lineEnd;
    }
    return text;
}
