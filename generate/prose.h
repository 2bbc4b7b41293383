// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pseudo-language prose: ten paragraphs of sentences of pseudo-words.
//
// The window reads its settings once into ProseSettings, seeds the random source and
// calls GenerateProse, which returns the whole text in Windows-1251 with CR LF after each
// paragraph. Within a word the letters alternate between the vowel set and the consonant
// set; each sentence opens with an upper-cased letter and ends in ".", "!" or "?".

#include "generate/randomsource.h"
#include "generate/settings.h"

#include <string>

struct ProseSettings {
    std::string consonants = DefaultConsonants();
    std::string vowels = DefaultVowels();
    // A sentence has 2 .. wordsPerSentence + 1 words; more than the setting's maximum is
    // taken as the maximum.
    int wordsPerSentence = Settings::WordsPerSentence.defaultValue;
    int maxLength = Settings::MaxLength.defaultValue; // word length in letters, upper bound
    int minLength = Settings::MinLength.defaultValue; // word length in letters, lower bound
};

std::string GenerateProse(const ProseSettings& settings, RandomSource& random);
