// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one removal of many words (DictionaryStore::Remove) did with each word, and how a
// word asked for is matched to the list's entries: as it is, or also as each entry that
// spells it with ё where the word has е. The words go in upper-cased Windows-1251; each
// comes back with its outcome, in the order asked.

#include "dictionary/entrytable.h"

#include <string>
#include <string_view>
#include <vector>

struct WordRemoval {
    enum class Outcome {
        Removed,          // entries taken out: entries of them
        NotInList,        // no entry of the list is the word
        RemovedAlready,   // among the user's removed words already
        RemovedMeanwhile, // held when the removal began, gone once the file's lock was taken
    };
    std::string word; // as asked for, upper-cased
    Outcome outcome = Outcome::NotInList;
    int entries = 0;
};

// Whether a word also takes out the entries that spell it with ё (the tool's rule).
enum class YoSpellings { Exact, Too };

// What a removal in which no word is held does: the window's writes the program's list
// anew all the same (and loads it again), the tool's writes nothing.
enum class Unmatched { Rewrite, WriteNothing };

// A word as the tool compares it: ё and Ё read as Е, upper-cased.
std::string YeSpelling(std::string_view word);

// The spellings of a word (with е) among words that may spell it with ё: the word itself,
// and each other one that is the word once its ё is read as е.
std::vector<std::string> SpellingsOf(const std::string& word,
                                     const std::vector<std::string>& among);

// The entries of a list that spell a word with ё, in the order of the list.
std::vector<std::string> YoEntries(const EntryTable& list);
