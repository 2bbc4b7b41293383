// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an option's value is, for the shell completion: one of the names its reader takes
// (--format, --encoding, --stanza, --rhyme: the lists the readers themselves use), a file,
// a folder, or a value of the user's own (a number, a letter set, a voice). An option the
// table below does not name takes a value of the user's own.

#include "cli/io/arguments.h"

#include <string_view>
#include <vector>

struct OptionValues {
    enum class Kind { None, Free, Choice, File, Folder };
    Kind kind = Kind::Free;
    std::vector<std::string_view> choices; // for Choice
};

OptionValues ValuesOf(const KnownOption& option);
