#pragma once
// Pseudo-verse: eight rhymed stanzas built from two-letter syllables.
//
// The window reads its settings once into VerseSettings, seeds the random source and
// calls GenerateVerse, which returns the lines of the verse (Windows-1251, no line ends),
// to be appended one by one to a centred text view. MakeSyllable makes one syllable,
// MakeVerseLine one line of n syllables grouped into words and ending in a rhyme, and
// CapitalizeFirst upper-cases the first letter of a stanza. Every value is a short string:
// an append that would pass 255 characters keeps only the first 255.

#include "generate/lettersets.h"
#include "generate/randomsource.h"

#include <string>
#include <string_view>
#include <vector>

struct VerseSettings {
    std::string consonants = "\xE1\xE2\xE3\xE4\xEA\xEB\xEC\xED\xEF\xF0\xF1\xF2"; // бвгдклмнпрст
    std::string vowels = "\xE0\xE5\xE8\xEE\xF3";                                 // аеиоу
    int strophe = 0;    // item index of the stanza type: 1 couplets, anything else quatrains
    int accent = 0;     // item index of the stress type: above 0 feminine, else masculine
    int syllables = 8;  // syllables per verse line
    int wordLength = 6; // maximum word length of a verse line
};

// One syllable: a letter of the alphabet, then a consonant after a vowel or a vowel after
// anything else. A draw from an empty set gives no character, so the syllable is shorter.
std::string MakeSyllable(const LetterSets& sets, RandomSource& random);

// n syllables, a space after a syllable when Random(wordLength) is 0 or the word has
// reached wordLength letters (never after the first), then the rhyme; cut at 255.
std::string MakeVerseLine(int n, std::string_view rhyme, const LetterSets& sets, int wordLength,
                          RandomSource& random);

// The line with its first character passed through UpCaseCyr.
std::string CapitalizeFirst(std::string_view line);

// The 40 (quatrains) or 24 (couplets) lines of eight stanzas, each stanza followed by an
// empty line.
std::vector<std::string> GenerateVerse(const VerseSettings& settings, RandomSource& random);
