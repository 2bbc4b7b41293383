// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command table of murmeli-cli: the tool's own options (--help, --version, help
// COMMAND) and the command each name runs, with its arguments after the name.

#include <string>
#include <vector>

// Runs the command line args (without the program's name); commandName gets the command's
// name once it is known, for the messages of errors thrown out of it. A wrong command line
// throws UsageError; a command's failure comes out as the command throws it.
int RunCommand(const std::vector<std::string>& args, std::string& commandName);
