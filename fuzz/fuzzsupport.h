// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the fuzz targets share: a check that aborts (so that libFuzzer records the input),
// a scratch folder for the files a target writes, and (support/plainwordlist.h) a plain
// reading of a word list to compare the store against.

#include "support/plainwordlist.h"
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
