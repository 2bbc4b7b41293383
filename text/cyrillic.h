// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Cyrillic byte rules that every part of the program shares.
//
// All text the program handles is single-byte Windows-1251. The letters А..Я are the
// codes 192..223 and а..я the codes 224..255; every other byte (Ё and ё, Latin letters,
// digits, punctuation, line ends) separates words and is never case-folded. The rules
// are fixed byte tests and do not depend on the system's locale.

#include <cstddef>
#include <string>
#include <string_view>

// а..я (224..255) become А..Я (192..223); every other byte comes back unchanged.
constexpr char UpCaseCyr(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 224 ? static_cast<char>(code - 32) : c;
}

// A Russian letter А..я (192..255); Ё, ё and everything else is not.
constexpr bool IsCyrLetter(char c) {
    return static_cast<unsigned char>(c) >= 192;
}

// The string with each byte passed through UpCaseCyr; same length.
std::string UpperCaseCyr(std::string_view s);

// ё (184) and Ё (168): not letters by the rules above, and spelt е and Е in the word lists.
constexpr bool IsYo(char c) {
    return c == '\xB8' || c == '\xA8';
}

// ё as е and Ё as Е, as the word lists spell them; every other byte comes back unchanged.
constexpr char YoAsYe(char c) {
    return c == '\xB8' ? '\xE5' : c == '\xA8' ? '\xC5' : c;
}

// Passes every byte of text through YoAsYe; returns how many it changed.
std::size_t FoldYo(std::string& text);
