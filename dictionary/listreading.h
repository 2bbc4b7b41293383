// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a load of the word list takes the file's bytes, and what it made of them.
//
// The window reads the list in Windows-1251 and warns in a box when the bytes look like
// UTF-8 (so that none of its Cyrillic words could match) and when the list holds no entry.
// The tool may read a list in UTF-8 too: decoded at the load, each character becomes its
// Windows-1251 byte (or "?") as the text at the tool's boundary does, so that the held
// entries are those of the list's Windows-1251 twin; Auto decodes a list whose bytes are
// valid UTF-8 and hold Cyrillic, and takes any other as Windows-1251. What was made of the
// bytes is part of the index cache's key: a list and its twin in another encoding, or one
// list read both ways, never share a cache file's content.

#include <cstdint>

enum class ListEncoding { Cp1251, Utf8, Auto };

struct ListReading {
    ListEncoding encoding = ListEncoding::Cp1251;
    // The window's boxes: a list read as Windows-1251 that looks like UTF-8, and a list that
    // holds no entry. The tool words such warnings itself.
    bool warnings = true;
    // ё and Ё of the held entries read as Е, as the tool's research commands read the words
    // they look up. Such a table is for look-ups only: a removal does not write it back.
    bool yoAsYe = false;
};

// What a load made of the list's bytes (the number is the index cache key's).
enum class HeldEncoding : std::uint32_t {
    Cp1251 = 0,          // taken as Windows-1251; they do not look like UTF-8
    Cp1251LooksUtf8 = 1, // taken as Windows-1251, though they look like UTF-8
    Utf8 = 2,            // decoded from UTF-8 that holds Cyrillic
    Utf8NoCyrillic = 3,  // decoded from UTF-8 without Cyrillic (when UTF-8 was asked for)
};

constexpr bool DecodedFromUtf8(HeldEncoding held) {
    return held == HeldEncoding::Utf8 || held == HeldEncoding::Utf8NoCyrillic;
}
