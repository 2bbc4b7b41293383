// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/io/output.h"

#include "cli/io/failure.h"
#include "cli/io/inputfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

void WriteOutput(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
        throw Failure(std::string("cannot write the output: ") + std::strerror(errno));
    }
}

void FinishOutput() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        throw Failure(std::string("cannot write the output: ") + std::strerror(errno));
    }
}

std::string ReadInput(const std::string& path, std::size_t most, const std::string& what) {
    InputFile input(path);
    std::string content;
    char buffer[65536];
    while (const std::size_t n = input.Read(buffer, sizeof buffer)) {
        if (n > most - content.size()) {
            throw Failure((path == "-" ? std::string("standard input") : path) + ": larger than " +
                          std::to_string(most >> 20) + " MiB, the most " + what + " may be");
        }
        content.append(buffer, n);
    }
    return content;
}

std::string ReadInput(const std::string& path) {
    InputFile input(path);
    std::string content;
    char buffer[65536];
    while (const std::size_t n = input.Read(buffer, sizeof buffer)) {
        content.append(buffer, n);
    }
    return content;
}
