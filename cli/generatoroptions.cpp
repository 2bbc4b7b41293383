/*
 * Turns command-line options into generator settings and seeds. Each reader starts from
 * default-constructed settings and overrides only the options that were given, decoding letter
 * sets with the command's codec and checking numbers against fixed limits. ProseText and VerseText
 * build a fresh RandomSource from the seed for every text, so a text depends only on its settings
 * and its seed.
 */
#include "cli/generatoroptions.h"

#include "generate/randomsource.h"

#include <cstdio>

std::vector<KnownOption> ProseKnownOptions() {
    return {{"--consonants"}, {"--vowels"}, {"--words"}, {"--max-length"}, {"--min-length"}};
}

std::vector<KnownOption> VerseKnownOptions() {
    return {{"--consonants"},        {"--vowels"}, {"--syllables"},
            {"--verse-word-length"}, {"--stanza"}, {"--rhyme"}};
}

ProseSettings ReadProseSettings(const Arguments& arguments, const TextCodec& codec) {
    ProseSettings settings;
    if (arguments.Has("--consonants")) {
        settings.consonants = codec.Decode(arguments.Text("--consonants", ""));
    }
    if (arguments.Has("--vowels")) {
        settings.vowels = codec.Decode(arguments.Text("--vowels", ""));
    }
    // Number throws a UsageError for a value outside its range and keeps the settings' default
    // when the option is absent.
    settings.wordsPerSentence = arguments.Number("--words", 2, 100, settings.wordsPerSentence);
    settings.maxLength = arguments.Number("--max-length", 2, 100, settings.maxLength);
    settings.minLength = arguments.Number("--min-length", 1, 100, settings.minLength);
    return settings;
}

VerseSettings ReadVerseSettings(const Arguments& arguments, const TextCodec& codec) {
    VerseSettings settings;
    if (arguments.Has("--consonants")) {
        settings.consonants = codec.Decode(arguments.Text("--consonants", ""));
    }
    if (arguments.Has("--vowels")) {
        settings.vowels = codec.Decode(arguments.Text("--vowels", ""));
    }
    settings.syllables = arguments.Number("--syllables", 2, 100, settings.syllables);
    settings.wordLength = arguments.Number("--verse-word-length", 2, 100, settings.wordLength);
    // Choice yields the position in its list, so quatrain is 0 and couplet 1, and masculine is 0
    // and feminine 1.
    settings.strophe = arguments.Choice("--stanza", {"quatrain", "couplet"}, settings.strophe);
    settings.accent = arguments.Choice("--rhyme", {"masculine", "feminine"}, settings.accent);
    return settings;
}

std::uint64_t ReadSeed(const Arguments& arguments) {
    if (const auto seed = arguments.Unsigned64("--seed")) {
        return *seed;
    }
    RandomSource clock;
    // The seed is printed as an unsigned decimal, so the same text can be made again with --seed.
    const std::uint64_t seed = clock.SeedFromClock();
    std::fprintf(stderr, "seed: %llu\n", static_cast<unsigned long long>(seed));
    return seed;
}

std::string ProseText(const ProseSettings& settings, std::uint64_t seed) {
    RandomSource random(seed);
    return GenerateProse(settings, random);
}

std::string VerseText(const VerseSettings& settings, std::uint64_t seed) {
    RandomSource random(seed);
    std::string text;
    // Every line, the last included, is followed by '\n'.
    for (const std::string& line : GenerateVerse(settings, random)) {
        text += line;
        text += '\n';
    }
    return text;
}
