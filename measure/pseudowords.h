// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pseudo-words for experiments: chained from the word list, or matched to template words.
//
// Both draw words from the trigram model of one length (generate/trigrammodel.h) with the
// program's random source, so that a seed gives the same words on every run. A drawn word
// is kept only when it is not an entry of the list (compared as the word list statistic
// compares, upper-cased, through the list's own look-up) and was not kept before; a dead
// end of the chain draws again. Every try counts against a bound, so that a model that
// cannot give enough words ends the search instead of spinning.
//
// Matching narrows every step of the chain to the template's pattern of vowels and
// consonants, keeps the words that differ from the template in enough letters, measures
// them in the neighbour index (in rounds, until enough are found) and keeps those whose
// OLD20 lies within the tolerance of the template's, closest first by mean positional
// bigram frequency, then by OLD20.

#include "dictionary/entrytable.h"
#include "generate/randomsource.h"
#include "generate/trigrammodel.h"
#include "neighbours/neighbourindex.h"

#include <string>
#include <vector>

struct ChainedWords {
    std::vector<std::string> words;
    // How many pseudo-words the model can make at all: its chains less the entries in it.
    double capacity = 0;
};

// Up to count distinct pseudo-words of the model's length.
ChainedWords ChainPseudoWords(const TrigramModel& model, const EntryTable& list, int count,
                              RandomSource& random);

struct MatchSettings {
    int count = 20;
    double changedShare = 1.0 / 3; // of the template's letters, at least
    double old20Tolerance = 0.3;
    int threads = 1; // for the neighbour searches
};

// A word with the measures that rank it.
struct MeasuredWord {
    std::string word;
    Neighbours found;
    double bigramFrequency = 0;
};

struct MatchedWord {
    MeasuredWord measured;
    int changed = 0; // letters that differ from the template's at the same position
};

struct TemplateMatch {
    MeasuredWord templateWord;
    // At most count words, the closest first; fewer when fewer met the constraints.
    std::vector<MatchedWord> words;
};

// The least number of letters a word of length letters must change under share.
int LettersToChange(int length, double share);

// Letters of word that differ from those of other at the same position (same length).
int ChangedLetters(std::string_view word, std::string_view other);

// Pseudo-words matched to one template (upper-cased Russian letters); model is the model
// of the template's length. A template of the list is measured against the other entries
// (FindOthers), as its pseudo-words are: none of them is an entry.
TemplateMatch MatchTemplate(const std::string& templateWord, const TrigramModel& model,
                            const EntryTable& list, const NeighbourIndex& index,
                            const MatchSettings& settings, RandomSource& random);
