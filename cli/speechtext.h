#pragma once
// The shape of a Windows-1251 text made audible: the text the synthesiser is given.
//
// The synthesiser pauses by itself at a sentence mark (a sentence pause), at an
// in-sentence mark (a short one) and at an empty line (a paragraph pause, longer than a
// sentence's). It reads a single line end as a space, so SpeechMarkup adds what it would
// miss: a line pause at a line end without a mark (a verse line), and the paragraph pause
// before an indented line (a prose paragraph). The result is UTF-8 with SSML break
// elements; the text's own "&", "<" and ">" are escaped.

#include <string>
#include <string_view>

std::string SpeechMarkup(std::string_view cp1251);

// The words the text gives to speak: runs between white space that hold a letter or digit.
int CountSpokenWords(std::string_view cp1251);
