// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command table of murmeli-cli: the tool's own options (--help, --version, help
// COMMAND) and the command each name runs, with its arguments after the name.

#include "cli/io/arguments.h"

#include <string>
#include <string_view>
#include <vector>

// Runs the command line args (without the program's name); commandName gets the command's
// name once it is known, for the messages of errors thrown out of it. A wrong command line
// throws UsageError; a command's failure comes out as the command throws it.
int RunCommand(const std::vector<std::string>& args, std::string& commandName);

// The commands' names, in the table's order (that of the tool's help).
std::vector<std::string_view> CommandNames();
// The options and positional arguments a command accepts, asked of the command itself
// (SyntaxOf); empty for a name that is no command.
CommandSyntax CommandSyntaxOf(std::string_view command);
