// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The input of a command: a file, or standard input for "-", read piece by piece. Standard
// input that is a terminal is said so on standard error when it is opened, so that the
// command does not wait without a word.

#include <cstdio>
#include <string>

class InputFile {
public:
    // Opens the file, which must be a regular file ("-": standard input); a Failure naming
    // it when it cannot be opened or is no regular file.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Reads up to size bytes into buffer; 0 at the end of the input. A Failure naming the
    // file when it cannot be read.
    std::size_t Read(char* buffer, std::size_t size);

private:
    std::string name_; // as messages name it
    std::FILE* file_ = nullptr;
    bool standardInput_ = false;
};
