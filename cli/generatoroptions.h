// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The generator settings on the command line, with the defaults and limits of
// generate/settings.h (as the settings page has them), and the seed of the random source.
//
// prose, verse and experiment read their settings here and hand them to the core
// generators unchanged. Text k of a run (counted from 0) is made from seed + k, so that
// any one text can be made again alone; without --seed the seed comes from the clock and
// is printed to standard error as "seed: N".

#include "cli/arguments.h"
#include "cli/textcodec.h"
#include "generate/prose.h"
#include "generate/settings.h"
#include "generate/verse.h"

#include <cstdint>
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
