// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands/commandtable.h"

#include "cli/commands/commands.h"
#include "cli/io/helptexts.h"
#include "cli/io/output.h"
#include "cli/io/usageerror.h"
#include "cli/io/wordlistoption.h"
#include "dictionary/wordlistversion.h"
#include "text/translation.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

// One entry of the command table: the name typed after the program, and the function that receives
// the arguments that follow that name.
struct Command {
    std::string_view name;
    void (*run)(const std::vector<std::string>&);
};

// The table's order is the one CommandNames returns; RunCommand and CommandSyntaxOf find entries
// here by exact comparison of the name.
constexpr Command Commands[] = {{"prose", RunProse},
                                {"verse", RunVerse},
                                {"match", RunMatch},
                                {"experiment", RunExperiment},
                                {"adapt", RunAdapt},
                                {"speak", RunSpeak},
                                {"pseudowords", RunPseudowords},
                                {"evaluate", RunEvaluate},
                                {"wordlist", RunWordlist},
                                {"search", RunSearch}};

// --help or -h anywhere before "--".
bool WantsHelp(const std::vector<std::string>& args) {
    // Scanning stops at the first "--", so a --help after it is left to the command as an ordinary
    // argument; for example, "x -- --help" gives false.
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

} // namespace

std::vector<std::string_view> CommandNames() {
    std::vector<std::string_view> names;
    for (const Command& command : Commands) {
        names.push_back(command.name);
    }
    return names;
}

CommandSyntax CommandSyntaxOf(std::string_view name) {
    const auto command = std::find_if(std::begin(Commands), std::end(Commands),
                                      [&](const Command& c) { return c.name == name; });
    // An unknown name yields an empty CommandSyntax; a known one is passed to SyntaxOf as the
    // command's function pointer.
    return command == std::end(Commands) ? CommandSyntax{} : SyntaxOf(command->run);
}

int RunCommand(const std::vector<std::string>& args, std::string& commandName) {
    if (args.empty()) {
        throw UsageError(Tr("usage", "no command given"));
    }
    // The help checks run in this order: "help X" with a help text for X prints it; more than one
    // name is an error; an unknown X is an error unless it is help, --help or -h, which fall
    // through to the tool's help.
    if (args[0] == "help" && args.size() == 2 && !CommandHelp(args[1]).empty()) {
        // "help COMMAND": the command's help, as "COMMAND --help" gives it.
        WriteOutput(CommandHelp(args[1]));
        FinishOutput();
        return 0;
    }
    if (args[0] == "help" && args.size() > 2) {
        throw UsageError(Tr("usage", "help takes one command name"));
    }
    if (args[0] == "help" && args.size() == 2 && args[1] != "help" && args[1] != "--help" &&
        args[1] != "-h") {
        throw UsageError(Args(Tr("usage", "help: unknown command '%1'"), {args[1]}));
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        WriteOutput(ToolHelp());
        FinishOutput();
        return 0;
    }
    // --version is recognised only as the first argument; its output is the tool's version line
    // followed by the word list's version line.
    if (args[0] == "--version") {
        WriteOutput("murmeli-cli " MURMELI_VERSION "\n" + WordListVersionLine(ToolFiles()));
        FinishOutput();
        return 0;
    }
    const auto command = std::find_if(std::begin(Commands), std::end(Commands),
                                      [&](const Command& c) { return c.name == args[0]; });
    if (command == std::end(Commands)) {
        throw UsageError(Args(Tr("usage", "unknown command '%1'"), {args[0]}));
    }
    // commandName is set only once the name is found in the table, so usage errors raised before
    // this point leave it as the caller had it.
    commandName = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // A --help or -h anywhere before "--" prints the command's help instead of running the
    // command.
    if (WantsHelp(rest)) {
        WriteOutput(CommandHelp(commandName));
    } else {
        command->run(rest);
    }
    // Output is finished after either the help or a normal run; a command that throws skips this
    // step.
    FinishOutput();
    return 0;
}
