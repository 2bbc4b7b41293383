// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For the tests of the word list alone: the way into an EntryTable that the program does
// not take.

#include "dictionary/entrytable.h"

struct EntryTableTesting {
    // EntryTable::Read that takes the two halves however short the text (on one thread
    // unless two pay), as a large list is read when a core is free.
    static EntryTable ReadInHalves(PageBuffer<char> text, std::size_t size, int maxEntries) {
        return EntryTable::ReadIn(EntryTable::Halves::Always, std::move(text), size, maxEntries,
                                  {});
    }
};
