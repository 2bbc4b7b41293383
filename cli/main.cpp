// SPDX-License-Identifier: GPL-3.0-or-later
// murmeli-cli: the program's generators and word list statistic on the command line.
// main() picks the command, runs it and turns its errors into messages on standard error
// and the exit status: 0 success, 1 failure, 2 usage error.

#include "cli/commands/commandtable.h"
#include "cli/io/failure.h"
#include "cli/io/usageerror.h"
#include "text/fileerror.h"
#include "text/translation.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    UseLanguage(ChosenLanguage());
    std::string command;
    try {
        return RunCommand(std::vector<std::string>(argv + 1, argv + argc), command);
    } catch (const UsageError& e) {
        const std::string where = command.empty() ? "" : " " + command;
        const std::string help =
            Args(Tr("murmeli-cli", "Try '%1 --help'."), {"murmeli-cli" + where});
        std::fprintf(stderr, "murmeli-cli%s: %s\n%s\n", where.c_str(), e.what(), help.c_str());
        return 2;
    } catch (const FileError& e) {
        // The file's name as it was given, byte for byte.
        std::fprintf(stderr, "murmeli-cli: %s\n", e.Bytes().c_str());
        return 1;
    } catch (const Failure& e) {
        std::fprintf(stderr, "murmeli-cli: %s\n", e.what());
        return 1;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "murmeli-cli: %s\n", Tr("murmeli-cli", "out of memory").c_str());
        return 1;
    }
}
