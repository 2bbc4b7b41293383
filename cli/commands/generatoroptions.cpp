// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands/generatoroptions.h"

#include "cli/io/output.h"
#include "text/translation.h"

#include "generate/randomsource.h"
#include "text/cp1251.h"
#include "text/cyrillic.h"

#include <cstdio>
#include <set>

namespace {

// Turns command-line arguments into generator settings, seeds and finished texts for the prose,
// verse and experiment commands. ReadProseSettings and ReadVerseSettings start from default
// settings, replace a letter set only when its option is given, and read numbers and choices
// through ReadNumber and ReadChoice, which take their limits and defaults from the Settings
// entries. ProseText and VerseText each seed a fresh RandomSource, so a text depends only on its
// seed. WriteTexts reads the count and seed once and makes text k from seed + k. LetterSet warns
// about foreign characters at most once per option name for the whole process.
int ReadNumber(const Arguments& arguments, std::string_view name, const NumberSetting& setting) {
    return arguments.Number(name, setting.minimum, setting.maximum, setting.defaultValue);
}

template <typename Value, std::size_t N>
Value ReadChoice(const Arguments& arguments, std::string_view name,
                 const std::array<ChoiceItem<Value>, N>& items) {
    // The names keep item order, so the index Choice returns maps straight back through ChoiceAt.
    // An absent option gives index 0, the first item.
    std::vector<std::string_view> names;
    for (const ChoiceItem<Value>& item : items) {
        names.push_back(item.name);
    }
    return ChoiceAt(items, arguments.Choice(name, names, 0));
}

// A letter set (Windows-1251) of the option: a warning on standard error that names every
// character in it outside the Russian alphabet (А..я, Ё, ё), once a run. The set is used as
// given, as the settings page takes any letters; only the word list statistic counts
// nothing but А..я as words.
std::string LetterSet(std::string_view option, const std::string& set) {
    std::string foreign;
    std::set<char> named;
    for (const char c : set) {
        // A character already named makes insert return false and is skipped. For example, the set
        // "бxyx" names only 'x' and 'y', giving "'x', 'y'".
        if (IsCyrLetter(c) || c == '\xA8' || c == '\xB8' || !named.insert(c).second) {
            continue;
        }
        // Each foreign byte is converted alone from Windows-1251 to UTF-8, because the message is
        // printed in UTF-8.
        foreign += (foreign.empty() ? "'" : ", '") +
                   FromCp1251(std::string_view(&c, 1)).toStdString() + "'";
    }
    // The set is keyed by option name and is static, so it lives across calls. As a result,
    // --consonants and --vowels can each warn once.
    static std::set<std::string, std::less<>> warned; // experiment reads the sets twice
    if (!foreign.empty() && warned.insert(std::string(option)).second) {
        std::fprintf(stderr, "murmeli-cli: %s\n",
                     Args(Tr("generate", "warning: %1 holds characters outside the Russian "
                                         "alphabet (%2); the text is made with them (match counts "
                                         "only Russian letters as words)"),
                          {option, foreign})
                         .c_str());
    }
    return set;
}

// --consonants and --vowels, when given, into either generator's settings.
template <typename GeneratorSettings>
void ReadLetterSets(const Arguments& arguments, const TextCodec& codec,
                    GeneratorSettings& settings) {
    // When an option is absent, the default letter set of the settings stays in place. The empty
    // fallback of Text is never used, because Has was checked first.
    if (arguments.Has("--consonants")) {
        settings.consonants =
            LetterSet("--consonants", codec.Decode(arguments.Text("--consonants", "")));
    }
    if (arguments.Has("--vowels")) {
        settings.vowels = LetterSet("--vowels", codec.Decode(arguments.Text("--vowels", "")));
    }
}

} // namespace

std::vector<KnownOption> ProseKnownOptions() {
    return {{"--consonants"}, {"--vowels"}, {"--words"}, {"--max-length"}, {"--min-length"}};
}

std::vector<KnownOption> VerseKnownOptions() {
    return {{"--consonants"},        {"--vowels"}, {"--syllables"},
            {"--verse-word-length"}, {"--stanza"}, {"--rhyme"}};
}

ProseSettings ReadProseSettings(const Arguments& arguments, const TextCodec& codec) {
    ProseSettings settings;
    ReadLetterSets(arguments, codec, settings);
    settings.wordsPerSentence = ReadNumber(arguments, "--words", Settings::WordsPerSentence);
    settings.maxLength = ReadNumber(arguments, "--max-length", Settings::MaxLength);
    settings.minLength = ReadNumber(arguments, "--min-length", Settings::MinLength);
    return settings;
}

VerseSettings ReadVerseSettings(const Arguments& arguments, const TextCodec& codec) {
    VerseSettings settings;
    ReadLetterSets(arguments, codec, settings);
    settings.syllables = ReadNumber(arguments, "--syllables", Settings::Syllables);
    settings.wordLength = ReadNumber(arguments, "--verse-word-length", Settings::VerseWordLength);
    settings.stanza = ReadChoice(arguments, "--stanza", Settings::Stanzas);
    settings.rhyme = ReadChoice(arguments, "--rhyme", Settings::Rhymes);
    return settings;
}

std::uint64_t ReadSeed(const Arguments& arguments) {
    // A given seed is used as it stands, including 0.
    if (const auto seed = arguments.Unsigned64("--seed")) {
        return *seed;
    }
    RandomSource clock;
    const std::uint64_t seed = clock.SeedFromClock();
    // The seed is printed so the same run can be repeated with --seed.
    std::fprintf(stderr, "seed: %llu\n", static_cast<unsigned long long>(seed));
    return seed;
}

std::string ProseText(const ProseSettings& settings, std::uint64_t seed) {
    // Each text gets its own RandomSource, so a text does not depend on how many texts were made
    // before it.
    RandomSource random(seed);
    return GenerateProse(settings, random);
}

std::string VerseText(const VerseSettings& settings, std::uint64_t seed) {
    RandomSource random(seed);
    // Verse lines are joined by "\n", and the codec later writes the line ends the encoding asks
    // for.
    return JoinVerseLines(GenerateVerse(settings, random), "\n");
}

std::vector<KnownOption> WithCommon(std::vector<KnownOption> knownOptions) {
    knownOptions.insert(knownOptions.end(), {{"--count"}, {"--seed"}, {"--encoding"}});
    return knownOptions;
}

void WriteTexts(const Arguments& arguments, const TextCodec& codec,
                const std::function<std::string(std::uint64_t)>& makeText, bool separate) {
    // Between 1 and 100000 texts; the seed is read once for the whole run.
    const int count = arguments.Number("--count", 1, 100000, 1);
    const std::uint64_t seed = ReadSeed(arguments);
    for (int k = 0; k < count; ++k) {
        // The separator goes only between texts. With a count of 3, the output is text, "\n",
        // text, "\n", text.
        if (k > 0 && separate) {
            WriteOutput(codec.Encode("\n"));
        }
        WriteOutput(codec.Encode(makeText(seed + static_cast<std::uint64_t>(k))));
    }
}
