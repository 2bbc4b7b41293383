// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"
#include "cli/generatoroptions.h"
#include "cli/output.h"

namespace {

// --count K texts, text k from seed + k. Prose gets an empty line between two texts; verse
// has one already, after every stanza.
template <typename Settings, typename MakeText>
void WriteTexts(const Arguments& arguments, const TextCodec& codec, const Settings& settings,
                MakeText makeText, bool separate) {
    // --count is 1 to 100000 with default 1. The seed is read once, so a clock seed is printed
    // only once for all the texts.
    const int count = arguments.Number("--count", 1, 100000, 1);
    const std::uint64_t seed = ReadSeed(arguments);
    for (int k = 0; k < count; ++k) {
        // The separator goes only between two texts, never after the last one.
        if (k > 0 && separate) {
            WriteOutput(codec.Encode("\n"));
        }
        WriteOutput(codec.Encode(makeText(settings, seed + static_cast<std::uint64_t>(k))));
    }
}

// Takes its list by value and returns it with --count, --seed and --encoding appended.
std::vector<KnownOption> WithCommon(std::vector<KnownOption> knownOptions) {
    knownOptions.insert(knownOptions.end(), {{"--count"}, {"--seed"}, {"--encoding"}});
    return knownOptions;
}

} // namespace

void RunProse(const std::vector<std::string>& args) {
    const Arguments arguments(args, WithCommon(ProseKnownOptions()), 0);
    const TextCodec codec = TextCodec::FromArguments(arguments);
    // The settings are read before WriteTexts reads the seed, so a bad setting fails before any
    // clock seed is printed.
    WriteTexts(arguments, codec, ReadProseSettings(arguments, codec), ProseText, true);
}

void RunVerse(const std::vector<std::string>& args) {
    const Arguments arguments(args, WithCommon(VerseKnownOptions()), 0);
    const TextCodec codec = TextCodec::FromArguments(arguments);
    WriteTexts(arguments, codec, ReadVerseSettings(arguments, codec), VerseText, false);
}
