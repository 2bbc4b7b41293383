// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/io/inputfile.h"

#include "cli/io/failure.h"

#include <cerrno>
#include <cstring>

InputFile::InputFile(const std::string& path)
    : name_(path == "-" ? std::string("standard input") : path), standardInput_(path == "-") {
    file_ = standardInput_ ? stdin : std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) {
        throw Failure("cannot read " + path + ": " + std::strerror(errno));
    }
}

InputFile::~InputFile() {
    if (!standardInput_) {
        std::fclose(file_);
    }
}

std::size_t InputFile::Read(char* buffer, std::size_t size) {
    const std::size_t n = std::fread(buffer, 1, size, file_);
    if (n == 0 && std::ferror(file_) != 0) {
        throw Failure("cannot read " + name_ + ": " + std::strerror(errno));
    }
    return n;
}
