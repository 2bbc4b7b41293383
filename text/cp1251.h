// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Windows-1251 boundary: Unicode text from the controls and the terminal becomes the
// single-byte text the core works on, and back. Both directions go through one table made
// once from the code page (the Unicode character of each of the 256 bytes, as Qt's codec
// gives it) in one pass in linear time; a character that Windows-1251 cannot hold becomes
// "?", whatever else the text holds, except the zero-width characters (byte-order mark,
// zero-width space, joiners, word joiner), which are dropped: they are invisible, so they
// must not split a word that the user sees whole.

#include <QString>

#include <string>
#include <string_view>

std::string ToCp1251(const QString& text);
QString FromCp1251(std::string_view bytes);

// One Unicode code point -> its Windows-1251 byte, or '?' when the code page has none.
// Check IsZeroWidth first: those characters have no byte and are dropped.
char Cp1251Byte(char32_t codePoint);

// U+FEFF, U+200B, U+200C, U+200D and U+2060: dropped at the boundary.
constexpr bool IsZeroWidth(char32_t codePoint) {
    return codePoint == 0xFEFF || (codePoint >= 0x200B && codePoint <= 0x200D) ||
           codePoint == 0x2060;
}
