// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What goes to an engine that answers data rather than a result page (a search API), and
// what comes back: the request made from the engine's profile for one word, and the
// engine's answer as the network navigator hands it to the search run.

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct EngineRequest {
    std::string address; // percent-encoded ASCII
    bool post = false;
    std::vector<std::pair<std::string, std::string>> headers; // UTF-8
    std::string body;                                         // UTF-8
    // The key that the request carries (empty: none), which nothing the program shows or
    // writes may hold.
    std::string secret;
};

struct EngineAnswer {
    int status = 200;
    // Retry-After in seconds, when the answer had one (a date is taken as the time from
    // now).
    std::optional<int> retryAfter;
    std::string body;    // as sent, bounded in size by the navigator
    std::string address; // where it finally came from
};

// The largest answer the navigator takes: a longer one is abandoned as a failure.
inline constexpr long long LargestAnswer = 1024 * 1024;

struct EngineProfile;

// The request for word (Windows-1251, upper case as the scanner takes it) by profile, with
// secret in place of {secret}: {word} and {secret} percent-encoded UTF-8 in the address,
// JSON-escaped in the body, as they are in a header.
EngineRequest BuildRequest(const EngineProfile& profile, const std::string& word,
                           const std::string& secret);

// text with every occurrence of secret hidden: each run of hidden bytes becomes "***" (or
// three of another mark when the key holds a '*'); text as it is when secret is empty.
std::string Scrubbed(std::string text, const std::string& secret);
