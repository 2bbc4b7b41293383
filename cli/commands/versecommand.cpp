// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands/commands.h"
#include "cli/commands/generatoroptions.h"

// Builds the verse command's arguments from the common options and the verse ones, reads the text
// codec and verse settings from them, then lets WriteTexts write each text VerseText makes from
// those settings and a seed.
void RunVerse(const std::vector<std::string>& args) {
    const Arguments arguments(args, WithCommon(VerseKnownOptions()), 0);
    const TextCodec codec = TextCodec::FromArguments(arguments);
    const VerseSettings settings = ReadVerseSettings(arguments, codec);
    WriteTexts(
        arguments, codec, [&](std::uint64_t seed) { return VerseText(settings, seed); }, false);
}
