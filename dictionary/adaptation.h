#pragma once
// Settings of the prose generator derived from the word list.
//
// Each consonant and vowel stands in a new letter set (c - 1) div m times, c being how
// often it occurs in the held entries and m the smallest positive count of its class;
// the word length limits become the lengths of the shortest and the longest entry. The
// window's handler writes the result into eConsonants, eVowels, sLength and sLengthMin.

#include "dictionary/dictionarystore.h"
#include "dictionary/entrytable.h"

#include <string>

struct AdaptedLetterSets {
    std::string consonants; // upper-case Windows-1251 letters, in byte order
    std::string vowels;
};

struct AdaptedSettings {
    std::string consonants; // for eConsonants
    std::string vowels;     // for eVowels
    int maxLength = 2;      // the longest entry, brought within 2..100
    int minLength = 1;      // the shortest entry, brought within 1..100
};

// The new letter sets from the held entries; does not load the list.
AdaptedLetterSets AdaptToDictionary(const EntryTable& dictionary);

// The whole command: loads the list when nothing is held (a DictionaryError then ends it
// and nothing is to be changed), measures the entry lengths in bytes and derives the
// letter sets. The lengths come back already within the spin edits' limits.
AdaptedSettings AdaptSettingsToDictionary(DictionaryStore& store);
