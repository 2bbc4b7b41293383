// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shell completion of murmeli-cli for bash, zsh and fish, made from the command table
// when the tool is built: the commands (with the summaries of the tool's help), each
// command's options as the command itself reads them (CommandSyntaxOf), the values an
// option takes (OptionValues) and files where a command reads a FILE. A program run by the
// build writes the three scripts; nothing of them is written by hand.

#include <string>

std::string BashCompletion();
std::string ZshCompletion();
std::string FishCompletion();
