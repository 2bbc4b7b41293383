// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading an engine's answer by its profile: the word's count, that it was not found, that
// the engine asks to wait and ask again, or that the answer is an error (never a count).
//
// In this order: an HTTP status the profile names as "not found"; 429 (too many requests),
// or 503 with a Retry-After, asks to wait; any other status of 400 or more is an error;
// the profile's error chain finding a code is an error, or a wait when the code is one of
// its wait-on codes; a not-a-count chain that finds something makes the word not found
// (the engine searched for something else, which it does only where the word itself gave
// nothing); a not-found chain that finds something makes it not found; then the count
// chain: a whole number is the count (0: not found), anything else (no such member, text
// that is not a number) is an error.

#include "websearch/engineanswer.h"
#include "websearch/engineprofile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct CountAnswer {
    enum class Kind { Count, NotFound, Wait, Error };
    Kind kind = Kind::Error;
    std::int64_t count = 0;
    std::string raw;     // the count as decimal text
    int waitSeconds = 0; // Wait: how long (Retry-After, else a default)
    int httpStatus = 0;  // Error from an HTTP status
    std::string reason;  // Wait and Error: the engine's code or what is wrong, Windows-1251
};

// How long to wait when the engine asks to without saying how long.
inline constexpr int DefaultWaitSeconds = 5;

CountAnswer ReadCount(const EngineProfile& profile, const EngineAnswer& answer);

// What chain finds in text: the text of the last step (a JSON number written as decimal
// digits, a JSON string as its UTF-8 text), or nothing when a step finds nothing.
std::optional<std::string> Follow(const CountChain& chain, std::string_view text);
