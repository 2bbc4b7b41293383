// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the fuzz targets share: a check that aborts (so that libFuzzer records the input),
// a scratch folder for the files a target writes, and a plain reading of a word list, line
// by line and byte by byte, to compare the store against.

#include "support/scratchfolder.h"
#include "support/texts.h"
#include "text/cyrillic.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// One empty folder per fuzz process, removed at exit: in memory where there is one.
inline const std::filesystem::path& ScratchPath() {
    static const ScratchFolder scratch(ScratchFolder::Place::MemoryWhereThereIsOne);
    return scratch.path;
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    FUZZ_CHECK(!file.fail());
}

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
