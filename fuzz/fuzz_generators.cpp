// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the prose and verse generators with any settings: letter sets of 0 to 300 bytes
// of any value, every number (words per sentence, word lengths, syllables) within the
// settings' limits, just outside them or anywhere in the int range, and either stanza and
// rhyme type. Every call must finish, and its output stays within fixed bounds:
//   prose: exactly ten paragraphs, at most 10 x 10 sentences of at most 101 words of at
//          most 255 characters each (with their spaces and marks, under 2.6 MB);
//   verse: 40 lines (quatrains) or 24 (couplets), every fifth or third one empty, none
//          longer than 256 characters; a verse line at most 255, a syllable at most 2.
// The run script gives each input at most 10 seconds (libFuzzer's -timeout).

#include "fuzz/fuzzsupport.h"
#include "generate/lettersets.h"
#include "generate/prose.h"
#include "generate/verse.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>
#include <string>

namespace {

constexpr std::size_t MaxSentenceWords = Settings::WordsPerSentence.maximum + 1;
constexpr std::size_t MaxProseBytes = 10 * 10 * (MaxSentenceWords * (1 + 255) + 1) + 10 * 2;

// A setting: mostly near the limits, sometimes anywhere.
int Setting(FuzzedDataProvider& input) {
    static constexpr int Interesting[] = {INT_MIN, INT_MIN + 1, -1000000, -1,          0,
                                          1,       2,           99,       100,         101,
                                          255,     256,         1000000,  INT_MAX - 1, INT_MAX};
    switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
        return input.ConsumeIntegralInRange(-3, 300);
    case 1:
        return input.PickValueInArray(Interesting);
    default:
        return input.ConsumeIntegral<int>();
    }
}

bool IsSeparator(char c) {
    return std::string_view(" ,:;-.!?\r\n").find(c) != std::string_view::npos;
}

// A byte that can stand in for CR in the letter sets: no generator rule treats it
// specially (not NUL, not a lower-case Cyrillic letter, no mark, space or line end) and
// neither set holds it. 0 when there is none.
char StandIn(const std::string& consonants, const std::string& vowels) {
    for (int code = 1; code < 192; ++code) {
        const char c = static_cast<char>(code);
        if (!IsSeparator(c) && consonants.find(c) == std::string::npos &&
            vowels.find(c) == std::string::npos) {
            return c;
        }
    }
    return '\0';
}

void CheckProse(ProseSettings settings, std::uint64_t seed) {
    RandomSource random(seed);
    const std::string text = GenerateProse(settings, random);
    FUZZ_CHECK(text.size() <= MaxProseBytes);
    FUZZ_CHECK(text.ends_with("\r\n"));
    const auto crs = std::count(text.begin(), text.end(), '\r');
    const bool setsHoldCr =
        settings.consonants.substr(0, LetterSets::MaxLength).find('\r') != std::string::npos ||
        settings.vowels.substr(0, LetterSets::MaxLength).find('\r') != std::string::npos;
    if (!setsHoldCr) {
        // Every CR is a paragraph's end.
        FUZZ_CHECK(crs == 10);
        return;
    }
    // A CR in a letter set: the same draws with a stand-in for it give the same text with
    // the stand-in in place of the letter CR, and there the paragraphs can be counted.
    const char standIn = StandIn(settings.consonants, settings.vowels);
    if (standIn == '\0') {
        return;
    }
    std::replace(settings.consonants.begin(), settings.consonants.end(), '\r', standIn);
    std::replace(settings.vowels.begin(), settings.vowels.end(), '\r', standIn);
    RandomSource again(seed);
    std::string relabelled = GenerateProse(settings, again);
    FUZZ_CHECK(std::count(relabelled.begin(), relabelled.end(), '\r') == 10);
    std::replace(relabelled.begin(), relabelled.end(), standIn, '\r');
    FUZZ_CHECK(relabelled == text);
}

void CheckVerse(const VerseSettings& settings, std::uint64_t seed) {
    RandomSource random(seed);
    const std::vector<std::string> lines = GenerateVerse(settings, random);
    const std::size_t stanza = settings.stanza == Stanza::Couplet ? 3 : 5;
    FUZZ_CHECK(lines.size() == 8 * stanza);
    // A draw from an empty set adds nothing: a NUL stands in a line only when a set holds one.
    const bool setsHoldNul = settings.consonants.find('\0') != std::string::npos ||
                             settings.vowels.find('\0') != std::string::npos;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i % stanza == stanza - 1) {
            FUZZ_CHECK(lines[i].empty());
        } else {
            FUZZ_CHECK(lines[i].size() <= 256);
            FUZZ_CHECK(setsHoldNul || lines[i].find('\0') == std::string::npos);
        }
        if (i % stanza == stanza - 2) {
            FUZZ_CHECK(std::string_view(".!?").find(lines[i].back()) != std::string_view::npos);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const int which = input.ConsumeIntegralInRange(0, 3);
    const auto seed = input.ConsumeIntegral<std::uint64_t>();
    std::string consonants = input.ConsumeRandomLengthString(300);
    std::string vowels = input.ConsumeRandomLengthString(300);
    switch (which) {
    case 0: {
        ProseSettings settings{consonants, vowels, 0, 0, 0};
        settings.wordsPerSentence = Setting(input);
        settings.maxLength = Setting(input);
        settings.minLength = Setting(input);
        CheckProse(settings, seed);
        break;
    }
    case 1: {
        VerseSettings settings;
        settings.consonants = consonants;
        settings.vowels = vowels;
        settings.stanza = input.ConsumeBool() ? Stanza::Couplet : Stanza::Quatrain;
        settings.rhyme = input.ConsumeBool() ? Rhyme::Feminine : Rhyme::Masculine;
        settings.syllables = Setting(input);
        settings.wordLength = Setting(input);
        CheckVerse(settings, seed);
        break;
    }
    case 2: {
        const LetterSets sets(consonants, vowels);
        RandomSource random(seed);
        const int n = Setting(input);
        const int wordLength = Setting(input);
        const std::string rhyme = input.ConsumeRandomLengthString(300).substr(0, 255);
        FUZZ_CHECK(MakeVerseLine(n, rhyme, sets, wordLength, random).size() <= 255);
        break;
    }
    default: {
        const LetterSets sets(consonants, vowels);
        RandomSource random(seed);
        for (int i = 0; i < 8; ++i) {
            FUZZ_CHECK(MakeSyllable(sets, random).size() <= 2);
        }
    }
    }
    return 0;
}
