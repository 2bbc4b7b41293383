// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A failure that ends a command: a file that cannot be read, output that cannot be
// written. The tool prints the text (UTF-8, naming the file) and exits with status 1.
// A word list that cannot be loaded comes as the core's DictionaryError instead.

#include <stdexcept>
#include <string>

class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message) : std::runtime_error(message) {}
};
