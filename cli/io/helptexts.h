// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The --help texts of the tool and of each command (UTF-8).

#include <string_view>

std::string_view ToolHelp();
// Empty for a name that is no command.
std::string_view CommandHelp(std::string_view command);
