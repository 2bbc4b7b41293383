// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Settings of the prose generator derived from the word list.
//
// The letters keep their proportions in the word list: each consonant and vowel stands
// in a new letter set once for every whole multiple of the rarest letter of its class
// (the smallest positive count) in its own count less one, so the rarest letter of a
// class drops out and a letter twice as frequent stands once. The word length limits
// become the lengths of the shortest and the longest entry, within the settings' limits.
// The window's handler and the tool's adapt command show the result.

#include "dictionary/dictionarystore.h"
#include "dictionary/entrytable.h"

#include <string>

struct AdaptedLetterSets {
    std::string consonants; // upper-case Windows-1251 letters, in byte order
    std::string vowels;
};

struct AdaptedSettings {
    std::string consonants;
    std::string vowels;
    int maxLength = 0; // the longest entry, within the maximum word length's limits
    int minLength = 0; // the shortest entry, within the minimum word length's limits
};

// The new letter sets from the held entries; does not load the list.
AdaptedLetterSets AdaptToDictionary(const EntryTable& dictionary);

// The whole command: loads the list when nothing is held (a DictionaryError then ends it
// and nothing is to be changed), measures the entry lengths in bytes and derives the
// letter sets. The lengths come back already within the settings' limits.
AdaptedSettings AdaptSettingsToDictionary(DictionaryStore& store);
