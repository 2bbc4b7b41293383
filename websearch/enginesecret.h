// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's key for an engine whose profile asks for one: from the environment variable
// the profile names, else from the file it names when that file is the user's own and
// readable by the user alone. The key is held in memory only; nothing the program shows or
// writes holds it.

#include "websearch/engineprofile.h"

#include <string>

// The key for profile; empty for a profile that needs none. A profile that needs one and
// finds none throws EngineProfileError, whose message (UTF-8) names the variable (and the
// file) and never a key.
std::string ReadEngineSecret(const EngineProfile& profile);
