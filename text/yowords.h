// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words of a text that hold ё or Ё, counted as the text comes in pieces.
//
// By the window's rules ё and Ё are no letters, so a word that holds one is split there
// (самолёт gives САМОЛ and Т); the tool's research commands read them as е and Е instead,
// as the word lists spell such words. Either way the tool says how many words held one:
// a word here is a run of the letters А..я, ё and Ё, and it counts when it holds ё or Ё.
// Feed can fold the piece as it counts (ё as е, Ё as Е, FoldYo), so that the splitter
// that follows sees whole words.

#include <cstdint>
#include <string>
#include <vector>

class YoWords {
public:
    // Counts the words with ё that the piece ends or goes on; with fold, also replaces ё
    // and Ё in the piece by е and Е.
    void Feed(std::string& piece, bool fold);
    // The end of the text: a word that runs to it counts too.
    void Finish();

    // The words with ё seen so far.
    std::uint64_t Count() const { return count_; }
    // The first few of them as they were written (Windows-1251), for a message.
    const std::vector<std::string>& Examples() const { return examples_; }

private:
    static constexpr std::size_t MaxExamples = 3;

    void EndWord();

    std::string word_; // the word being read, kept only while examples are wanted
    bool inWord_ = false;
    bool hasYo_ = false;
    std::uint64_t count_ = 0;
    std::vector<std::string> examples_;
};
