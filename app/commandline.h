// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window program's command line, read before the application object exists, so that
// --help and --version answer on standard output without a display. The program takes no
// arguments of its own besides those two; Qt's standard options (-platform, -style, ...)
// pass through to Qt; anything else is a usage error.

#include <string>

struct CommandLine {
    enum class Action { Run, Help, Version, Usage };
    Action action = Action::Run;
    std::string error; // for Usage: what was wrong

    static CommandLine Read(int argc, const char* const* argv);
};

// The texts for --help and --version and the message of a usage error.
std::string WindowHelpText();
std::string WindowVersionText();
std::string WindowUsageText(const std::string& error);
