// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of one command, taken apart.
//
// Options are long ("--words 5" or "--words=5"); "--" ends the options; "-" and every
// word that does not start with "-" is a positional argument. An option not in the
// command's list, a missing value or too many positional arguments is a UsageError that
// names the option. The readers check values against their limits the same way; an
// option given twice takes its last value.
//
// A command makes its Arguments before it does anything else, so that what it reads can be
// asked of the command itself (SyntaxOf): the manual page's check and the shell completion
// take the options from there and cannot drift from what the commands accept.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct KnownOption {
    std::string_view name; // with the leading "--"
    bool takesValue = true;
};

// What a command line may hold: the options and how many positional arguments.
struct CommandSyntax {
    std::vector<KnownOption> options;
    std::size_t maxPositionals = 0;
};

// The syntax a command reads, without running it: run is called, and the first Arguments
// it makes hands over its lists (by an exception SyntaxOf alone catches) instead of taking
// a command line apart. A run that returns without making one is a logic_error.
CommandSyntax SyntaxOf(void (*run)(const std::vector<std::string>&));

class Arguments {
public:
    Arguments(const std::vector<std::string>& args, const std::vector<KnownOption>& known,
              std::size_t maxPositionals);

    bool Has(std::string_view name) const;
    // The value as given, or fallback when the option is absent.
    std::string Text(std::string_view name, const std::string& fallback) const;
    // A whole number within low..high, or fallback when the option is absent.
    int Number(std::string_view name, int low, int high, int fallback) const;
    // A decimal number (a point, not a comma) within low..high, or fallback when absent.
    double Decimal(std::string_view name, double low, double high, double fallback) const;
    // An unsigned 64-bit number, or nothing when the option is absent.
    std::optional<std::uint64_t> Unsigned64(std::string_view name) const;
    // The index of the value among choices, or fallback when the option is absent.
    int Choice(std::string_view name, const std::vector<std::string_view>& choices,
               int fallback) const;

    const std::vector<std::string>& Positionals() const { return positionals_; }

private:
    std::map<std::string, std::string, std::less<>> values_;
    std::vector<std::string> positionals_;
};
