// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pseudo-verse: eight rhymed stanzas built from two-letter syllables.
//
// The window (or the tool) reads its settings once into VerseSettings, seeds the random
// source and calls GenerateVerse, which returns the lines of the verse (Windows-1251, no
// line ends); JoinVerseLines turns them into the text shown (CR LF in the window, LF in
// the tool). MakeSyllable makes one syllable, MakeVerseLine one line of n syllables
// grouped into words and ending in a rhyme, and CapitalizeFirst upper-cases the first
// letter of a stanza. A verse line holds at most 255 characters (an append that would
// pass 255 keeps only the first 255); the mark after an inner or last line may make 256.
// A draw from an empty set yields no character: the syllable is shorter, and the line
// keeps its spaces, its rhyme and its marks.

#include "generate/lettersets.h"
#include "generate/randomsource.h"
#include "generate/settings.h"

#include <string>
#include <string_view>
#include <vector>

struct VerseSettings {
    std::string consonants = DefaultConsonants();
    std::string vowels = DefaultVowels();
    Stanza stanza = Settings::Stanzas[0].value;
    Rhyme rhyme = Settings::Rhymes[0].value;
    int syllables = Settings::Syllables.defaultValue;        // syllables per verse line
    int wordLength = Settings::VerseWordLength.defaultValue; // longest word of a verse line
};

// One syllable: a letter of the alphabet, then a consonant after a vowel or a vowel after
// anything else; each is NUL when drawn from an empty set.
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

// The whole text of the lines: each line up to its first NUL, then lineEnd.
std::string JoinVerseLines(const std::vector<std::string>& lines, std::string_view lineEnd);
