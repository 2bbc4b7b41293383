// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/io/inputfile.h"

#include "cli/io/failure.h"
#include "text/regularfile.h"
#include "text/translation.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

InputFile::InputFile(const std::string& path)
    : name_(path == "-" ? Tr("file", "standard input") : path), standardInput_(path == "-") {
    if (standardInput_) {
        file_ = stdin;
        if (isatty(STDIN_FILENO) != 0) {
            // Not a silent wait: say what is read and how it ends.
            std::fprintf(stderr, "murmeli-cli: %s\n",
                         Tr("file", "reading standard input from the terminal; end the text "
                                    "with Ctrl-D (or give a file)")
                             .c_str());
        }
        return;
    }
    // A named pipe or a device that the user names is read as it is named (a process
    // substitution, /dev/stdin): opening it is the job, and the readers bound what they
    // take. Anything else must be a regular file, opened without blocking.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))) {
        file_ = std::fopen(path.c_str(), "rb");
        if (file_ == nullptr) {
            const int error = errno;
            throw Failure(Args(Tr("file", "cannot read %1: %2"), {path, SystemErrorText(error)}));
        }
        return;
    }
    int fd = -1;
    try {
        fd = OpenRegularFile(path);
    } catch (const FileError& error) {
        throw Failure(error.Bytes());
    }
    if (fd < 0) {
        throw Failure(Args(Tr("file", "cannot read %1: %2"), {path, SystemErrorText(ENOENT)}));
    }
    file_ = fdopen(fd, "rb");
    if (file_ == nullptr) {
        const int error = errno;
        close(fd);
        throw Failure(Args(Tr("file", "cannot read %1: %2"), {path, SystemErrorText(error)}));
    }
}

InputFile::~InputFile() {
    if (!standardInput_) {
        std::fclose(file_);
    }
}

std::size_t InputFile::Read(char* buffer, std::size_t size) {
    // The end once seen is the end: a terminal gives one more read after Ctrl-D, which
    // would wait for a second Ctrl-D.
    if (std::feof(file_) != 0) {
        return 0;
    }
    const std::size_t n = std::fread(buffer, 1, size, file_);
    if (n == 0 && std::ferror(file_) != 0) {
        const int error = errno;
        throw Failure(Args(Tr("file", "cannot read %1: %2"), {name_, SystemErrorText(error)}));
    }
    return n;
}
