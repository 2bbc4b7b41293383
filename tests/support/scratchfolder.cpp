// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/scratchfolder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

ScratchFolder::ScratchFolder(Place place) {
    std::error_code ec;
    // The system temporary folder is used unless memory is asked for and /dev/shm is a directory;
    // ec keeps is_directory from throwing.
    const std::filesystem::path base =
        place == Place::MemoryWhereThereIsOne && std::filesystem::is_directory("/dev/shm", ec)
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
    std::string pattern = (base / "murmeli-test-XXXXXX").string();
    // mkdtemp replaces the six Xs in place and creates the folder, so pattern then holds its path.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch folder in " + base.string());
    }
    path = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // ec keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path, ec);
}
