// SPDX-License-Identifier: GPL-3.0-or-later
// murmeli-cli's prose and verse, through the built binary: each test runs the program and checks
// its output and exit status; the core is linked only to say what the window would answer.

#include "clitestsupport.h"
#include "dictionary/dictionarystore.h"
#include "generate/prose.h"
#include "generate/settings.h"
#include "generate/verse.h"
#include "measure/adaptation.h"
#include "measure/matchstatistics.h"
#include "neighbours/neighbourindex.h"
#include "support/fakes.h"
#include "support/texts.h"
#include "text/cp1251.h"
#include "text/textwords.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs each command three times. The seed given as two arguments and as one "--seed=7" argument
// must give the same text, so both spellings of the option are read alike. The neighbouring seed 8
// must give a different text.
TEST(CliGenerate, SameSeedSameTextOtherSeedAnother) {
    const QStringList cases[] = {
        {"prose"},
        {"prose", "--words", "100", "--max-length", "100"},
        {"verse"},
        {"verse", "--stanza", "couplet", "--rhyme", "feminine"},
    };
    for (const QStringList& command : cases) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const Result first = RunCli(command + QStringList{"--seed", "7"});
        const Result again = RunCli(command + QStringList{"--seed=7"});
        const Result other = RunCli(command + QStringList{"--seed", "8"});
        EXPECT_EQ(first.exitCode, 0) << first.err;
        EXPECT_EQ(first.err, ""); // a given seed is not printed
        EXPECT_FALSE(first.out.empty());
        EXPECT_EQ(first.out, again.out);
        EXPECT_NE(first.out, other.out);
    }
}

// The tool writes exactly the core generators' text, converted at the edge.
TEST(CliGenerate, WritesTheCoreGeneratorsText) {
    // Each call builds a fresh RandomSource, so every expected text starts from the seed's first
    // state, as each run of the binary does.
    const auto prose = [](const ProseSettings& s, std::uint64_t seed) {
        RandomSource random(seed);
        return GenerateProse(s, random); // CR LF after each paragraph
    };
    const auto verse = [](const VerseSettings& s, std::uint64_t seed) {
        RandomSource random(seed);
        return JoinVerseLines(GenerateVerse(s, random), "\r\n"); // as the window joins them
    };
    // The core ends lines with CR LF. In UTF-8 the tool writes LF, so the expected text drops the
    // CR before conversion. The cp1251 case below uses the core's bytes unchanged, CR LF included.
    const auto utf8 = [](const std::string& crlf) { return Utf8(ReplaceAll(crlf, "\r\n", "\n")); };

    ProseSettings wide;
    wide.consonants = W("бвгджзклмнпрстфхцчшщ");
    wide.vowels = W("аеёиоуыэюя");
    wide.wordsPerSentence = 2;
    wide.maxLength = 100;
    wide.minLength = 50;
    ProseSettings inverted; // minimum above maximum: the core bounds it
    inverted.vowels = W("аяАЯ");
    inverted.maxLength = 3;
    inverted.minLength = 7;
    ProseSettings emptyVowels;
    emptyVowels.vowels = "";
    VerseSettings couplets;
    couplets.stanza = Stanza::Couplet;
    couplets.rhyme = Rhyme::Feminine;
    couplets.syllables = 2;
    couplets.wordLength = 100;
    VerseSettings long_;
    long_.syllables = 100;
    long_.wordLength = 2;
    long_.consonants = W("тк");
    VerseSettings noVowels; // every syllable is one consonant
    noVowels.vowels = "";

    struct Case {
        QStringList args;
        std::string expected;
    };
    // The seed 18446744073709551615 is the largest std::uint64_t, so the whole range must parse.
    // With --count the pieces take seeds seed, seed+1, and so on: "--seed 10 --count 3" expects
    // seeds 10, 11 and 12. Prose pieces are separated by one more CR LF, while verse pieces (seeds
    // 9 and 10) are joined directly.
    const Case cases[] = {
        {{"prose", "--seed", "3"}, utf8(prose({}, 3))},
        {{"prose", "--seed", "18446744073709551615", "--consonants", "бвгджзклмнпрстфхцчшщ",
          "--vowels", "аеёиоуыэюя", "--words", "2", "--max-length", "100", "--min-length", "50"},
         utf8(prose(wide, 18446744073709551615ull))},
        {{"prose", "--seed", "0", "--vowels", "аяАЯ", "--max-length", "3", "--min-length", "7"},
         utf8(prose(inverted, 0))},
        {{"prose", "--seed", "5", "--vowels", ""}, utf8(prose(emptyVowels, 5))},
        {{"prose", "--seed", "10", "--count", "3"},
         utf8(prose({}, 10) + "\r\n" + prose({}, 11) + "\r\n" + prose({}, 12))},
        {{"verse", "--seed", "4"}, utf8(verse({}, 4))},
        {{"verse", "--seed", "4", "--encoding", "cp1251"}, verse({}, 4)},
        {{"verse", "--seed", "9", "--stanza", "couplet", "--rhyme", "feminine", "--syllables", "2",
          "--verse-word-length", "100"},
         utf8(verse(couplets, 9))},
        {{"verse", "--seed", "9", "--syllables", "100", "--verse-word-length", "2", "--consonants",
          "тк", "--count", "2"},
         utf8(verse(long_, 9) + verse(long_, 10))},
        {{"verse", "--seed", "6", "--vowels", ""}, utf8(verse(noVowels, 6))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result result = RunCli(c.args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, c.expected);
    }
}

// With --encoding cp1251 the letter sets are Windows-1251 bytes too.
// Every number option takes exactly its setting's limits, defaults to its default, and
// its help line names both.
TEST(CliGenerate, OptionsFollowTheSettings) {
    struct Case {
        const char* command;
        const char* option;
        NumberSetting setting;
    };
    const Case cases[] = {
        {"prose", "--words", Settings::WordsPerSentence},
        {"prose", "--max-length", Settings::MaxLength},
        {"prose", "--min-length", Settings::MinLength},
        {"verse", "--syllables", Settings::Syllables},
        {"verse", "--verse-word-length", Settings::VerseWordLength},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // Seed 1 is fixed, so only the option under test changes between runs.
        const auto run = [&](int value) {
            return RunCli({c.command, "--seed", "1", c.option, QString::number(value)});
        };
        // A value one below the minimum or one above the maximum is rejected with exit status 2.
        // Both bounds themselves are accepted with status 0.
        EXPECT_EQ(run(c.setting.minimum - 1).exitCode, 2);
        EXPECT_EQ(run(c.setting.minimum).exitCode, 0);
        EXPECT_EQ(run(c.setting.maximum).exitCode, 0);
        EXPECT_EQ(run(c.setting.maximum + 1).exitCode, 2);
        // Giving the default value explicitly must give the same text as leaving the option out,
        // under the same seed.
        EXPECT_EQ(run(c.setting.defaultValue).out, RunCli({c.command, "--seed", "1"}).out);

        const std::string help = RunCli({c.command, "--help"}).out;
        // The help line is found by two leading spaces, the option and a following space, so a
        // longer option that starts with the same name does not match. The line runs to the next
        // newline and must end with "MIN to MAX, default D".
        const std::size_t at = help.find(std::string("  ") + c.option + " ");
        ASSERT_NE(at, std::string::npos);
        const std::string line = help.substr(at, help.find('\n', at) - at);
        EXPECT_TRUE(line.ends_with(std::to_string(c.setting.minimum) + " to " +
                                   std::to_string(c.setting.maximum) + ", default " +
                                   std::to_string(c.setting.defaultValue)))
            << line;
    }
}

// RunCliBytes passes the letter sets as raw bytes. The expected output is the core's text exactly,
// CR LF kept, because Windows-1251 output is not converted.
TEST(CliGenerate, Cp1251LetterSets) {
    ProseSettings settings;
    settings.vowels = W("аяАЯ");
    settings.consonants = W("шщ");
    RandomSource random(21);
    const Result result = RunCliBytes({"prose", "--encoding", "cp1251", "--seed", "21", "--vowels",
                                       settings.vowels, "--consonants", settings.consonants});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, GenerateProse(settings, random));
}

// A letter set may hold any characters, as on the settings page, but those outside the
// Russian alphabet are named in a warning (once, though experiment reads the sets twice);
// the text is made with them all the same.
TEST(CliGenerate, LettersOutsideTheRussianAlphabetAreWarnedOf) {
    const std::string tail = "; the text is made with them (match counts only Russian letters "
                             "as words)\n";
    const std::string consonants =
        "murmeli-cli: warning: --consonants holds characters outside the Russian alphabet ";
    struct Case {
        const char* name;
        QStringList args;
        std::string err;
    };
    // Each outside character is named once, in order of first appearance: "бвxгx" names 'x' only
    // once. "ё" and "Ё" count as Russian. In "а, e" the comma, the space and the Latin 'e' are
    // named in that order. The experiment case expects the warning once, even though that command
    // reads the sets twice.
    const Case cases[] = {
        {"Latin consonants",
         {"prose", "--consonants", "xyz"},
         consonants + "('x', 'y', 'z')" + tail},
        {"one named once among Russian letters",
         {"prose", "--consonants", "бвxгx", "--vowels", "аеёЁ"},
         consonants + "('x')" + tail},
        {"marks in a verse's vowels",
         {"verse", "--vowels", "а, e"},
         "murmeli-cli: warning: --vowels holds characters outside the Russian alphabet "
         "(',', ' ', 'e')" +
             tail},
        {"experiment warns once",
         {"experiment", "--runs", "1", "--consonants", "q"},
         consonants + "('q')" + tail},
        {"Russian letters only", {"prose", "--consonants", "бвгЖ", "--vowels", "аёя"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A seed is appended so no clock seed line appears on standard error, which would break
        // the exact comparison with the expected warning.
        const Result result = RunCli(c.args + QStringList{"--seed", "3"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_FALSE(result.out.empty());
        EXPECT_EQ(result.err, c.err);
    }
    // The text is the one the core makes of the sets as given.
    ProseSettings settings;
    // The core is given "xyz" unchanged, so the test checks that characters outside the alphabet
    // are used in the text rather than dropped.
    settings.consonants = "xyz";
    RandomSource random(3);
    EXPECT_EQ(RunCli({"prose", "--seed", "3", "--consonants", "xyz"}).out,
              ReplaceAll(Utf8(GenerateProse(settings, random)), "\r\n", "\n"));
}

TEST(CliGenerate, ClockSeedIsPrintedAndRepeatsTheText) {
    for (const char* command : {"prose", "verse"}) {
        SCOPED_TRACE(command);
        // Without --seed the tool takes a seed from the clock and prints "seed: N" and a newline
        // on standard error.
        const Result clock = RunCli({command, "--count", "2"});
        ASSERT_EQ(clock.exitCode, 0) << clock.err;
        ASSERT_TRUE(clock.err.starts_with("seed: ")) << clock.err;
        ASSERT_TRUE(clock.err.ends_with("\n"));
        // The substring skips the six characters of "seed: " and the final newline. For example,
        // "seed: 42\n" has size 9, and substr(6, 2) gives "42". trimmed() drops any surrounding
        // spaces.
        const QString seed =
            QString::fromStdString(clock.err.substr(6, clock.err.size() - 7)).trimmed();
        // Rerunning with the printed seed and the same --count must repeat every piece. This shows
        // that one printed seed is enough to reproduce the whole output.
        const Result repeated = RunCli({command, "--count", "2", "--seed", seed});
        EXPECT_EQ(repeated.out, clock.out);
    }
}

} // namespace
