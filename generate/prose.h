#pragma once
// Pseudo-language prose: ten paragraphs of sentences of pseudo-words.
//
// The window reads its settings once into ProseSettings, seeds the random source and
// calls GenerateProse, which returns the whole text in Windows-1251 with CR LF after each
// paragraph. Within a word the letters alternate between the vowel set and the consonant
// set; each sentence opens with an upper-cased letter and ends in ".", "!" or "?".

#include "generate/randomsource.h"

#include <string>

struct ProseSettings {
    std::string consonants = "\xE1\xE2\xE3\xE4\xEA\xEB\xEC\xED\xEF\xF0\xF1\xF2"; // бвгдклмнпрст
    std::string vowels = "\xE0\xE5\xE8\xEE\xF3";                                 // аеиоу
    int wordsPerSentence = 10; // a sentence has 2 .. wordsPerSentence + 1 words (<= 100 used)
    int maxLength = 5;         // word length in letters, upper bound
    int minLength = 1;         // word length in letters, lower bound
};

std::string GenerateProse(const ProseSettings& settings, RandomSource& random);
