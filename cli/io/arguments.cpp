// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/io/arguments.h"

#include "cli/io/usageerror.h"
#include "text/translation.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace {

// Set while SyntaxOf asks a command for its syntax.
thread_local bool listingSyntax = false;

// Thrown by Arguments to carry the syntax out of the command to SyntaxOf. It does not derive from
// std::exception, so a handler for std::exception inside the command does not catch it.
struct SyntaxListing {
    CommandSyntax syntax;
};

} // namespace

// The guard sets the flag for the call and clears it on every way out, including an exception
// other than SyntaxListing, which propagates to the caller.
CommandSyntax SyntaxOf(void (*run)(const std::vector<std::string>&)) {
    struct Listing {
        Listing() { listingSyntax = true; }
        ~Listing() { listingSyntax = false; }
    } listing;
    try {
        // The command gets an empty command line. It must build its Arguments before doing
        // anything with effects, because code before that point runs for real.
        run({});
    } catch (const SyntaxListing& listed) {
        return listed.syntax;
    }
    throw std::logic_error("a command ran without taking its command line apart");
}

Arguments::Arguments(const std::vector<std::string>& args, const std::vector<KnownOption>& known,
                     std::size_t maxPositionals) {
    // The flag is cleared before throwing, so only the first Arguments made during the call
    // reports its lists.
    if (listingSyntax) {
        listingSyntax = false;
        throw SyntaxListing{{known, maxPositionals}};
    }
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only the first "--" ends the options; any later one is a positional.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        // A lone "-", the empty string and words not starting with '-' are positionals. A word
        // like "-x" is looked up as an option named "-x".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            positionals_.push_back(arg);
            continue;
        }
        std::string name = arg;
        std::optional<std::string> value;
        // Only long options split at '=', and only at the first one: "--rhyme=a=b" gives the name
        // "--rhyme" and the value "a=b", and "--words=" gives an empty value.
        if (const auto equals = arg.find('=');
            arg.starts_with("--") && equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        const auto option = std::find_if(known.begin(), known.end(),
                                         [&](const KnownOption& k) { return k.name == name; });
        if (option == known.end()) {
            throw UsageError(Args(Tr("usage", "unknown option %1"), {name}));
        }
        if (option->takesValue) {
            if (!value) {
                if (i + 1 >= args.size()) {
                    throw UsageError(Args(Tr("usage", "option %1 needs a value"), {name}));
                }
                // The next word is taken as the value even if it starts with '-', so "--seed
                // --verse" sets the seed text to "--verse".
                value = args[++i];
            }
            // A repeated option overwrites the earlier value, so its last value wins.
            values_[name] = *value;
        } else {
            if (value) {
                throw UsageError(Args(Tr("usage", "option %1 takes no value"), {name}));
            }
            // Flags are stored with an empty value; only their presence matters to Has.
            values_[name] = "";
        }
    }
    // The error names the first extra word: with maxPositionals 1 and the positionals "a b", it
    // reports 'b'.
    if (positionals_.size() > maxPositionals) {
        throw UsageError(
            Args(Tr("usage", "unexpected argument '%1'"), {positionals_[maxPositionals]}));
    }
}

// The transparent comparator lets a string_view name be looked up without building a string.
bool Arguments::Has(std::string_view name) const {
    return values_.find(name) != values_.end();
}

std::string Arguments::Text(std::string_view name, const std::string& fallback) const {
    const auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second;
}

int Arguments::Number(std::string_view name, int low, int high, int fallback) const {
    const auto it = values_.find(name);
    if (it == values_.end()) {
        return fallback;
    }
    const std::string& text = it->second;
    int value = 0;
    // from_chars accepts a leading minus but not a plus sign or spaces. Trailing characters, int
    // overflow and values outside low..high all give the same message, e.g. for "--words 7x" or
    // "--words 101".
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low ||
        value > high) {
        throw UsageError(Args(Tr("usage", "%1 must be a whole number from %2 to %3, not '%4'"),
                              {name, std::to_string(low), std::to_string(high), text}));
    }
    return value;
}

double Arguments::Decimal(std::string_view name, double low, double high, double fallback) const {
    const auto it = values_.find(name);
    if (it == values_.end()) {
        return fallback;
    }
    const std::string& text = it->second;
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // The fixed format rejects exponents such as "1e2". The negated range test also rejects NaN,
    // for which both comparisons are false.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !(value >= low && value <= high)) {
        char lowest[32];
        char highest[32];
        // %g prints the limits in short form, e.g. 100 as "100" and 0.5 as "0.5".
        std::snprintf(lowest, sizeof lowest, "%g", low);
        std::snprintf(highest, sizeof highest, "%g", high);
        throw UsageError(Args(Tr("usage", "%1 must be a number from %2 to %3, not '%4'"),
                              {name, lowest, highest, text}));
    }
    return value;
}

std::optional<std::uint64_t> Arguments::Unsigned64(std::string_view name) const {
    const auto it = values_.find(name);
    if (it == values_.end()) {
        return std::nullopt;
    }
    const std::string& text = it->second;
    std::uint64_t value = 0;
    // Unsigned from_chars does not accept a minus sign, so "-1" fails instead of wrapping. Values
    // above 18446744073709551615 fail as out of range.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw UsageError(Args(Tr("usage", "%1 must be a whole number from %2 to %3, not '%4'"),
                              {name, "0", std::to_string(UINT64_MAX), text}));
    }
    return value;
}

int Arguments::Choice(std::string_view name, const std::vector<std::string_view>& choices,
                      int fallback) const {
    const auto it = values_.find(name);
    if (it == values_.end()) {
        return fallback;
    }
    const auto found = std::find(choices.begin(), choices.end(), it->second);
    if (found == choices.end()) {
        std::string allowed;
        for (const auto choice : choices) {
            allowed += (allowed.empty() ? "" : ", ") + std::string(choice);
        }
        throw UsageError(
            Args(Tr("usage", "%1 must be one of %2, not '%3'"), {name, allowed, it->second}));
    }
    // Returns the position in choices, e.g. "couplet" among {"quatrain", "couplet"} gives 1. The
    // error above lists the choices separated by ", ".
    return static_cast<int>(found - choices.begin());
}
