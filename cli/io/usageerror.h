// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A wrong command line: an unknown command or option, a missing or out-of-range value.
// The tool prints the text (UTF-8, naming the option) and exits with status 2.

#include <stdexcept>
#include <string>

class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};
