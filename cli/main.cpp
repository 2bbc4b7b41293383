// SPDX-License-Identifier: GPL-3.0-or-later
// murmeli-cli: the program's generators and word list statistic on the command line.
// main() picks the command, runs it and turns its errors into messages on standard error
// and the exit status: 0 success, 1 failure, 2 usage error.

#include "cli/commands.h"
#include "cli/failure.h"
#include "cli/helptexts.h"
#include "cli/output.h"
#include "cli/usageerror.h"
#include "text/fileerror.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace {

struct Command {
    std::string_view name;
    void (*run)(const std::vector<std::string>&);
};

constexpr Command Commands[] = {{"prose", RunProse},
                                {"verse", RunVerse},
                                {"match", RunMatch},
                                {"experiment", RunExperiment},
                                {"adapt", RunAdapt},
                                {"speak", RunSpeak},
                                {"pseudowords", RunPseudowords}};

// --help or -h anywhere before "--".
bool WantsHelp(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--") {
            return false;
        }
        if (arg == "--help" || arg == "-h") {
            return true;
        }
    }
    return false;
}

int Run(const std::vector<std::string>& args, std::string& commandName) {
    if (args.empty()) {
        throw UsageError("no command given");
    }
    if (args[0] == "help" && args.size() == 2 && !CommandHelp(args[1]).empty()) {
        // "help COMMAND": the command's help, as "COMMAND --help" gives it.
        WriteOutput(CommandHelp(args[1]));
        FinishOutput();
        return 0;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        WriteOutput(ToolHelp());
        FinishOutput();
        return 0;
    }
    if (args[0] == "--version") {
        WriteOutput("murmeli-cli " MURMELI_VERSION "\n");
        FinishOutput();
        return 0;
    }
    const auto command = std::find_if(std::begin(Commands), std::end(Commands),
                                      [&](const Command& c) { return c.name == args[0]; });
    if (command == std::end(Commands)) {
        throw UsageError("unknown command '" + args[0] + "'");
    }
    commandName = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (WantsHelp(rest)) {
        WriteOutput(CommandHelp(commandName));
    } else {
        command->run(rest);
    }
    FinishOutput();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string command;
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc), command);
    } catch (const UsageError& e) {
        const std::string where = command.empty() ? "" : " " + command;
        std::fprintf(stderr, "murmeli-cli%s: %s\nTry 'murmeli-cli%s --help'.\n", where.c_str(),
                     e.what(), where.c_str());
        return 2;
    } catch (const FileError& e) {
        // The file's name as it was given, byte for byte.
        std::fprintf(stderr, "murmeli-cli: %s\n", e.Bytes().c_str());
        return 1;
    } catch (const Failure& e) {
        std::fprintf(stderr, "murmeli-cli: %s\n", e.what());
        return 1;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "murmeli-cli: out of memory\n");
        return 1;
    }
}
