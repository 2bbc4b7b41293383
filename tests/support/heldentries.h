// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a store holds, looked at the plain way, for the word list tests to compare with: its
// entries one by one, the slot a scan for the first equal entry finds, and the entries a
// file should give by the rules applied one line at a time.

#include "dictionary/dictionarystore.h"
#include "support/plainwordlist.h"

#include <string>
#include <string_view>
#include <vector>

inline std::vector<std::string> Entries(const DictionaryStore& store) {
    std::vector<std::string> entries;
    for (int slot = 0; slot < store.DictionaryCount(); ++slot) {
        entries.emplace_back(store.Dictionary()[slot]);
    }
    return entries;
}

// The slot a scan from slot 0 upward finds first, or -1.
inline int FirstEqual(const DictionaryStore& store, std::string_view word) {
    for (int slot = 0; slot < store.DictionaryCount(); ++slot) {
        if (store.Dictionary()[slot] == word) {
            return slot;
        }
    }
    return -1;
}

// The entries of a file by the rules applied one line at a time: split at LF; a Ctrl-Z
// first in a line ends the list; CRs are dropped; a Ctrl-Z cuts the entry; upper-cased.
inline std::vector<std::string> PlainEntries(const std::string& file) {
    return ReadPlainWordList(file, std::string::npos).entries;
}
