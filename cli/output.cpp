/*
 * Moves bytes between the program and standard output, files or standard input, and turns each
 * failed read or write into a Failure carrying the C library's error text.
 */
#include "cli/output.h"

#include "cli/failure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

void WriteOutput(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
        throw Failure(std::string("cannot write the output: ") + std::strerror(errno));
    }
}

void FinishOutput() {
    // fflush pushes buffered bytes out, so a write error still held in the buffer surfaces here,
    // and ferror reports one left by an earlier write.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        throw Failure(std::string("cannot write the output: ") + std::strerror(errno));
    }
}

std::string ReadInput(const std::string& path) {
    const bool standardInput = path == "-";
    std::FILE* file = standardInput ? stdin : std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        throw Failure("cannot read " + path + ": " + std::strerror(errno));
    }
    std::string content;
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        content.append(buffer, n);
    }
    const bool failed = std::ferror(file) != 0;
    // errno is saved before fclose, which may overwrite it.
    const int error = errno;
    // Standard input was not opened here, so it is never closed.
    if (!standardInput) {
        std::fclose(file);
    }
    if (failed) {
        throw Failure("cannot read " + (standardInput ? std::string("standard input") : path) +
                      ": " + std::strerror(error));
    }
    return content;
}
