// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh empty folder for the files a test writes, removed with everything in it at the
// end. In memory (/dev/shm) when asked and there is one: saving the word list syncs it to
// the disk, which a fuzz target or a benchmark would otherwise spend its time on.

#include <filesystem>

class ScratchFolder {
public:
    enum class Place { TemporaryFolder, MemoryWhereThereIsOne };

    explicit ScratchFolder(Place place = Place::TemporaryFolder);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path path;
};
