// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The generator settings on the command line, with the defaults and limits of
// generate/settings.h (as the settings page has them), and the seed of the random source.
//
// prose, verse and experiment read their settings here and hand them to the core
// generators unchanged. Text k of a run (counted from 0) is made from seed + k, so that
// any one text can be made again alone; without --seed the seed comes from the clock and
// is printed to standard error as "seed: N".

#include "cli/io/arguments.h"
#include "cli/io/textcodec.h"
#include "generate/prose.h"
#include "generate/settings.h"
#include "generate/verse.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// --consonants --vowels --words --max-length --min-length
std::vector<KnownOption> ProseKnownOptions();
// --consonants --vowels --syllables --verse-word-length --stanza --rhyme
std::vector<KnownOption> VerseKnownOptions();

ProseSettings ReadProseSettings(const Arguments& arguments, const TextCodec& codec);
VerseSettings ReadVerseSettings(const Arguments& arguments, const TextCodec& codec);

// --seed, or a seed from the clock that is then printed to standard error.
std::uint64_t ReadSeed(const Arguments& arguments);

// One whole text (the codec writes its line ends as the encoding asks): the prose as
// generated, or the verse lines joined as the window joins them, each cut at a NUL.
std::string ProseText(const ProseSettings& settings, std::uint64_t seed);
std::string VerseText(const VerseSettings& settings, std::uint64_t seed);

// The options every generator command takes besides its settings: --count, --seed and
// --encoding, added to knownOptions.
std::vector<KnownOption> WithCommon(std::vector<KnownOption> knownOptions);

// Writes --count K texts (1 when absent), text k made by makeText from seed + k. Prose gets
// an empty line between two texts (separate); verse has one already, after every stanza.
void WriteTexts(const Arguments& arguments, const TextCodec& codec,
                const std::function<std::string(std::uint64_t)>& makeText, bool separate);
