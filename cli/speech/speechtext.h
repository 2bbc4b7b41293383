// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shape of a Windows-1251 text made audible: the text the synthesiser is given.
//
// The synthesiser pauses by itself at a sentence mark (a sentence pause), at an
// in-sentence mark (a short one) and at an empty line (a paragraph pause, longer than a
// sentence's). It reads a single line end as a space, so SpeechMarkup adds what it would
// miss: a line pause at a line end without a mark (a verse line), and the paragraph pause
// before an indented line (a prose paragraph). The result is UTF-8 with SSML break
// elements; the text's own "&", "<" and ">" are escaped. Each line of the text with words
// starts a line of the markup, so a character position in the markup (as the synthesiser
// reports how far it has come) names a line of the text.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Where a line of the text begins in the markup: the offset of its first character there
// (counted in characters from 0) and its number in the text (from 1).
struct MarkupLine {
    std::size_t offset = 0;
    int line = 0;
};

// lines, when given, receives the lines of the text that the markup holds, in order.
std::string SpeechMarkup(std::string_view cp1251, std::vector<MarkupLine>* lines = nullptr);

// The line of the text at a character offset of its markup (1 before the first line).
int LineAtOffset(const std::vector<MarkupLine>& lines, std::size_t offset);

// The least the speech of the text is expected to last, in seconds, at a rate of words a
// minute: its letters and digits at the quickest pace the eSpeak NG voices were measured
// to speak them, pauses left out. It is meant to refuse, before any sound is made, a text
// whose audio could never fit a file, so it errs on the short side.
double LeastSpeechSeconds(std::string_view cp1251, int wordsPerMinute);

// The words the text gives to speak: runs between white space that hold a letter or digit.
int CountSpokenWords(std::string_view cp1251);
