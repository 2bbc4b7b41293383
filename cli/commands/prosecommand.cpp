// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands/commands.h"
#include "cli/commands/generatoroptions.h"

// Parses the prose settings and the common options, then writes the requested number of prose
// texts, text k from seed + k, with a line end written between consecutive texts.
void RunProse(const std::vector<std::string>& args) {
    const Arguments arguments(args, WithCommon(ProseKnownOptions()), 0);
    const TextCodec codec = TextCodec::FromArguments(arguments);
    const ProseSettings settings = ReadProseSettings(arguments, codec);
    WriteTexts(
        arguments, codec, [&](std::uint64_t seed) { return ProseText(settings, seed); }, true);
}
