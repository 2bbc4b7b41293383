// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/io/output.h"

#include "cli/io/failure.h"
#include "cli/io/inputfile.h"
#include "text/translation.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

void WriteOutput(std::string_view bytes) {
    // A count short of the size is a failure; errno is read at once, before another call can
    // change it.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
        const int error = errno;
        throw Failure(Args(Tr("file", "cannot write the output: %1"), {SystemErrorText(error)}));
    }
}

void FinishOutput() {
    // ferror also reports an error flag left by any earlier write on standard output.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno;
        throw Failure(Args(Tr("file", "cannot write the output: %1"), {SystemErrorText(error)}));
    }
}

std::string ReadInput(const std::string& path, std::size_t most, const std::string& what) {
    InputFile input(path);
    std::string content;
    char buffer[65536];
    while (const std::size_t n = input.Read(buffer, sizeof buffer)) {
        // Written as most - content.size(), which never wraps since content never passes most;
        // with most at 1 MiB and 1 MiB less 10 bytes read, the next 64 KiB piece is refused.
        if (n > most - content.size()) {
            throw Failure(Args(Tr("file", "%1: larger than %2 MiB, the most %3 may be"),
                               {path == "-" ? Tr("file", "standard input") : path,
                                std::to_string(most >> 20), what}));
        }
        content.append(buffer, n);
    }
    return content;
}

std::string ReadInput(const std::string& path) {
    InputFile input(path);
    std::string content;
    char buffer[65536];
    // No bound: the whole input is held in memory.
    while (const std::size_t n = input.Read(buffer, sizeof buffer)) {
        content.append(buffer, n);
    }
    return content;
}
