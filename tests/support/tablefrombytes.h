// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Entry tables read from bytes that a test holds, as the store reads them from a file: the
// bytes are copied into memory of their own, which the table takes.

#include "dictionary/entrytable.h"
#include "dictionary/entrytabletesting.h"

#include <cstring>
#include <string_view>

// The bytes of text in memory of the kind a word list is read into.
inline PageBuffer<char> PageBufferOf(std::string_view text) {
    PageBuffer<char> buffer(text.size());
    if (!text.empty()) {
        std::memcpy(buffer.data(), text.data(), text.size());
    }
    return buffer;
}

// The entry table of a word list text: at most maxEntries of its lines.
inline EntryTable TableOf(std::string_view text, int maxEntries = 1'000'000) {
    return EntryTable::Read(PageBufferOf(text), text.size(), maxEntries);
}

// The same, read in two halves however short the text, as a large list is read when a core
// is free.
inline EntryTable TableInHalvesOf(std::string_view text, int maxEntries = 1'000'000) {
    return EntryTableTesting::ReadInHalves(PageBufferOf(text), text.size(), maxEntries);
}
