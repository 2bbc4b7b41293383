// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/io/inputfile.h"

#include "cli/io/failure.h"
#include "text/regularfile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

InputFile::InputFile(const std::string& path)
    : name_(path == "-" ? std::string("standard input") : path), standardInput_(path == "-") {
    if (standardInput_) {
        file_ = stdin;
        return;
    }
    // A regular file only, opened without blocking: a named pipe or a device given as a
    // file would hold the run or feed it without end. Standard input is "-".
    int fd = -1;
    try {
        fd = OpenRegularFile(path);
    } catch (const FileError& error) {
        std::string message = error.Bytes();
        if (message.ends_with(", not a regular file")) {
            message += " (give - to read standard input)";
        }
        throw Failure(message);
    }
    if (fd < 0) {
        throw Failure("cannot read " + path + ": " + std::strerror(ENOENT));
    }
    file_ = fdopen(fd, "rb");
    if (file_ == nullptr) {
        const int error = errno;
        close(fd);
        throw Failure("cannot read " + path + ": " + std::strerror(error));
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
