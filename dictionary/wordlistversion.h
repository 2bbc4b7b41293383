// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which word list the program reads and which version of it, for --version.
//
// A list carries no version inside it, and the user may replace it with any file, so the
// version is told from outside: the date the list was last changed (its modification time,
// in UTC; a package keeps the time it was built with), and the version of the package
// that shipped it, from a small file "<list>.version" beside it ("dic.version", one line,
// written by the build that made the list) when there is one. A copy of the user's own has
// no such file beside it and is told by its date alone.

#include "text/programfiles.h"

#include <filesystem>
#include <string>

// "version 0.4, 2026-12-15", or "2026-12-15" without a version file; "missing" when the
// list cannot be seen.
std::string WordListVersion(const std::filesystem::path& list);

// The line for --version: "word list: PATH (version 0.4, 2026-12-15)\n", adding how many
// words the user removed from a shared list when there are any. PATH is the name's bytes.
std::string WordListVersionLine(const ProgramFiles& files);
