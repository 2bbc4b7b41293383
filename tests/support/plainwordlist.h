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
