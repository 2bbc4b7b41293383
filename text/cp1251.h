#pragma once
// The Windows-1251 boundary: Unicode text from the controls and the terminal becomes the
// single-byte text the core works on, and back. Both directions go through one table made
// once from the code page (the Unicode character of each of the 256 bytes, as Qt's codec
// gives it) in one pass in linear time; a character that Windows-1251 cannot hold becomes
// "?", whatever else the text holds.

#include <QString>

#include <string>
#include <string_view>

std::string ToCp1251(const QString& text);
QString FromCp1251(std::string_view bytes);

// One Unicode code point -> its Windows-1251 byte, or '?' when the code page has none.
char Cp1251Byte(char32_t codePoint);
