// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the shell completion of murmeli-cli, made from its command table, into the files
// named: make-completion BASH ZSH FISH. Run by the build; not installed.

#include "cli/completion/shellcompletion.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool WriteFile(const char* path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) {
        std::fprintf(stderr, "make-completion: cannot write %s\n", path);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "Usage: make-completion BASH ZSH FISH\n");
        return 2;
    }
    const bool written = WriteFile(argv[1], BashCompletion()) &&
                         WriteFile(argv[2], ZshCompletion()) &&
                         WriteFile(argv[3], FishCompletion());
    return written ? 0 : 1;
}
