// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A word list read the slow, obvious way, line by line and byte by byte: what the word
// list reader must give, for the tests and the fuzz targets to compare it against.

#include "text/cyrillic.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A word list read the slow, obvious way: the entries of at most maxEntries lines, and
// the bytes after the last line read when the limit stopped the reading.
struct PlainWordList {
    std::vector<std::string> entries;
    std::string rest;
};

inline PlainWordList ReadPlainWordList(std::string_view text, std::size_t maxEntries) {
    constexpr char CtrlZ = '\x1A';
    PlainWordList list;
    std::size_t i = 0;
    while (i < text.size()) {
        if (list.entries.size() == maxEntries) {
            list.rest = text.substr(i);
            break;
        }
        if (text[i] == CtrlZ) {
            break; // the end of the text: nothing after it counts
        }
        std::string entry;
        while (i < text.size()) {
            const char c = text[i++];
            if (c == '\n') {
                break;
            }
            if (c == '\r') {
                if (i < text.size() && text[i] == '\n') {
                    ++i;
                    break;
                }
                continue; // a lone CR is dropped
            }
            if (c == CtrlZ) {
                while (i < text.size() && text[i++] != '\n') {
                }
                break;
            }
            entry += UpCaseCyr(c);
        }
        list.entries.push_back(entry);
    }
    return list;
}

// The word list as the store holds it: lines whose entry (their bytes without CRs, up to a
// Ctrl-Z) is longer than maxEntryBytes are not entries; each is kept, with its line end,
// as the line numbered number (from 1) that stood after entriesBefore entries. The rest is
// what the limit or a Ctrl-Z line that ends the list left unread (that line included).
struct PlainStoreList {
    struct Skipped {
        std::size_t number = 0;
        std::string bytes;
        std::size_t entriesBefore = 0;
    };
    std::vector<std::string> entries;
    std::vector<Skipped> skipped;
    std::string rest;
    std::size_t ctrlZLine = 0; // the line whose Ctrl-Z ended the list, or 0
};

inline PlainStoreList ReadPlainStoreList(std::string_view text, std::size_t maxEntries,
                                         std::size_t maxEntryBytes = 255) {
    constexpr char CtrlZ = '\x1A';
    PlainStoreList list;
    std::size_t i = 0;
    std::size_t number = 0;
    while (i < text.size()) {
        if (list.entries.size() == maxEntries) {
            list.rest = text.substr(i);
            break;
        }
        if (text[i] == CtrlZ) {
            list.rest = text.substr(i);
            list.ctrlZLine = number + 1;
            break;
        }
        ++number;
        const std::size_t lf = text.find('\n', i);
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
        const std::string_view line = text.substr(i, end - i);
        i = end;
        std::string entry;
        for (const char c : line) {
            if (c == CtrlZ || c == '\n') {
                break;
            }
            if (c != '\r') {
                entry += UpCaseCyr(c);
            }
        }
        if (entry.size() > maxEntryBytes) {
            list.skipped.push_back({number, std::string(line), list.entries.size()});
        } else {
            list.entries.push_back(entry);
        }
    }
    return list;
}
