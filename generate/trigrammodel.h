// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The positional letter trigram model of one word length, which pseudo-words are chained
// from.
//
// Built from the distinct entries of one length of the word list (as the neighbour index
// holds them, back to back in list order). Only entries made of Russian letters alone
// (А..Я as the list upper-cases them, Ё and ё) are taken. Every trigram of a taken entry
// is counted at the position where it starts, and every bigram likewise. A word is drawn
// by starting with a trigram seen at position 0, drawn in proportion to its count, and
// adding one letter at a time: at position p the next trigram is one of those seen at p
// that begin with the word's last two letters, again in proportion to their counts. When
// there is none the draw is a dead end. A letter class pattern ("VCCV…", see
// LetterClass) narrows each step to the trigrams whose new letters are of the asked
// class.
//
// Short words chain shorter links (Order): a chain of three-letter links over a word of
// three letters is one trigram of the list, that is an entry, so three-letter words chain
// bigrams (a bigram seen at 0, then at p one seen at p that begins with the word's last
// letter) and two-letter words single letters (each drawn from the letters seen at its
// position). From four letters on the links are trigrams.
//
// The counts are kept per position as sorted tables (context of two letters, third
// letter, count), built with dense scratch tables of letter codes so that the whole list
// takes one counting pass per position and length; the links of a short word are kept in
// the same shape, with a context of one letter or none.

#include "generate/randomsource.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TrigramModel {
public:
    // A model of no entries.
    TrigramModel() = default;
    // entries: the distinct entries of one length, each length bytes, back to back.
    TrigramModel(std::string_view entries, int length);

    int Length() const { return length_; }
    // The entries taken into the model (those of Russian letters alone).
    int EntryCount() const { return entryCount_; }
    // Whether there is any word to draw: at least one entry of length 2 or more was taken.
    bool CanDraw() const { return entryCount_ > 0 && length_ >= 2; }
    // The letters of one link of the chains: 3 from length 4 on, else length - 1.
    int Order() const { return order_; }

    // How often the trigram abc starts at position among the taken entries; 0 for none.
    int TrigramCount(int position, char a, char b, char c) const;
    // How often the bigram ab starts at position among the taken entries; 0 for none.
    int BigramCount(int position, char a, char b) const;
    // The mean over the word's bigram positions of log10(1 + the bigram's count at that
    // position); a word of another length than the model's, or shorter than 2, gives 0.
    double MeanBigramFrequency(std::string_view word) const;
    // Whether every link of word occurs at its position (a word of the model's length).
    bool Legal(std::string_view word) const;

    // One chained word into word. classes: empty, or one letter class ('V' or 'C', see
    // LetterClass) per position that every letter must have. False at a dead end (word
    // then holds the letters drawn so far).
    bool Draw(RandomSource& random, std::string& word, std::string_view classes = {}) const;

    // How many different words the chains can make, the taken entries among them (every
    // taken entry is one); as a floating-point number, exact up to 2^53. classes: as for
    // Draw, the words of that pattern alone.
    double PathCount(std::string_view classes = {}) const;

private:
    struct Trigram {
        std::uint16_t context; // the first two letters, first in the high byte
        char letter;           // the third
        std::uint32_t count;
    };
    struct Bigram {
        std::uint16_t pair;
        std::uint32_t count;
    };

    // The chains' links, indexed by the position of their first letter: the trigrams, or
    // for short words links_ (the context's first letter 0, or no context at all).
    const std::vector<std::vector<Trigram>>& Links() const {
        return order_ == 3 ? trigrams_ : links_;
    }
    // The context of the link that adds the letter at position + order - 1 to word.
    std::uint16_t ContextAt(std::string_view word, std::size_t position) const;
    // Dense indexes of what a chain has drawn so far: the link's context, and its context
    // with its letter (the next link's context).
    std::size_t StateOf(std::uint16_t context) const;
    std::size_t StateAfter(std::uint16_t context, char letter) const;

    int length_ = 0;
    int order_ = 3;
    int entryCount_ = 0;
    // Indexed by position: sorted by context, then letter.
    std::vector<std::vector<Trigram>> trigrams_;
    std::vector<std::vector<Bigram>> bigrams_;
    std::vector<std::vector<Trigram>> links_;
};

// 'V' for a vowel (А Е И О У Ы Э Ю Я, either case, and Ё, ё), 'C' for any other letter.
char LetterClass(char letter);
// The letter classes of a word, one per letter.
std::string LetterClasses(std::string_view word);
// The vowels of a word: its syllables.
int VowelCount(std::string_view word);
