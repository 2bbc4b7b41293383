// SPDX-License-Identifier: GPL-3.0-or-later
// murmeli-cli through its built binary: each test runs the program and checks its output
// and exit status; the core is linked only to say what the window would answer.

#include "clirun.h"
#include "dictionary/adaptation.h"
#include "dictionary/dictionarystore.h"
#include "dictionary/matchstatistics.h"
#include "dictionary/neighbourindex.h"
#include "generate/prose.h"
#include "generate/settings.h"
#include "generate/verse.h"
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

// Runs murmeli-cli with arguments that are bytes in no particular encoding: QProcess would
// convert them, xargs hands them over as they are.
Result RunCliBytes(const std::vector<std::string>& args) {
    // The folder and the argument file in it last only as long as this call.
    QTemporaryDir dir;
    QFile list(QDir(dir.path()).filePath(QStringLiteral("args")));
    EXPECT_TRUE(list.open(QIODevice::WriteOnly));
    for (const std::string& arg : args) {
        // c_str ends with a NUL, so writing one byte past the string's size gives xargs -0 its
        // separator.
        list.write(arg.c_str(), static_cast<qint64>(arg.size()) + 1); // with its NUL
    }
    list.close();
    // xargs reads the NUL-separated arguments from the file given with -a and runs the program
    // with them, so they reach it as bytes. The exit status is xargs's own: 0 when the program
    // exits 0, 123 when it exits with 1 to 125.
    return RunCli({"-0", "-a", list.fileName(), "--", QStringLiteral(MURMELI_CLI)}, "",
                  QStringLiteral("xargs"));
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // The search goes on after the inserted text, so a replacement that holds the searched text is
    // not replaced again; "a\r\n\r\nb" with "\r\n" to "\n" gives "a\n\nb".
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A small word list in a temporary folder.
class WordList {
public:
    // The bytes go into the file as they are. dir_ is made before the constructor body, so Path()
    // already has a folder; the file closes when the QFile goes out of scope.
    explicit WordList(const std::string& cp1251Lines) {
        QFile file(Path());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(cp1251Lines.data(), static_cast<qint64>(cp1251Lines.size()));
    }
    QString Folder() const { return dir_.path(); }
    // Always the same name in the object's own folder, so each WordList has exactly one list.
    QString Path() const { return QDir(dir_.path()).filePath(QStringLiteral("words.lst")); }

private:
    // The folder and the list in it are removed when the WordList is destroyed.
    QTemporaryDir dir_;
};

// Words that the default prose often makes, and a few others.
const std::string FixtureWords =
    W("а\nи\nо\nу\nне\nно\nда\nто\nпо\nдо\nон\nни\nкот\nдом\nлес\nмир\nсон\nрот\nпир\nбег\n");

// A parse error or a document that is not an object fails the test without stopping it; the object
// returned may then be empty.
QJsonObject ParseJson(const std::string& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << text;
    EXPECT_TRUE(document.isObject()) << text;
    return document.object();
}

TEST(CliGenerate, SameSeedSameTextOtherSeedAnother) {
    const QStringList cases[] = {
        {"prose"},
        {"prose", "--words", "100", "--max-length", "100"},
        {"verse"},
        {"verse", "--stanza", "couplet", "--rhyme", "feminine"},
    };
    for (const QStringList& command : cases) {
        SCOPED_TRACE(command.join(' ').toStdString());
        // "--seed 7" and "--seed=7" must give the same text, and seed 8 another one.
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
    const auto prose = [](const ProseSettings& s, std::uint64_t seed) {
        // A fresh RandomSource for each call, so each text starts from its seed alone, as the
        // tool's does.
        RandomSource random(seed);
        return GenerateProse(s, random); // CR LF after each paragraph
    };
    const auto verse = [](const VerseSettings& s, std::uint64_t seed) {
        RandomSource random(seed);
        return JoinVerseLines(GenerateVerse(s, random), "\r\n"); // as the window joins them
    };
    // The core ends lines with CR LF; the tool's default UTF-8 output has LF, so the expected text
    // has its CR LF pairs made LF before Utf8 converts it.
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
    // With --count N the tool writes the texts of seeds S, S+1 and on: prose texts with an extra
    // CR LF between them, verse texts back to back. The largest 64-bit seed, 18446744073709551615,
    // is accepted, and in cp1251 the core's bytes and CR LF are written as they are.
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
        // Exact bytes: any change of line ends, separators or letters shows here.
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
        // The limits and default that the window's setting keeps, which the tool must take over
        // unchanged.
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
        const auto run = [&](int value) {
            return RunCli({c.command, "--seed", "1", c.option, QString::number(value)});
        };
        // One below the minimum and one above the maximum are usage errors with status 2; the
        // limits themselves are accepted.
        EXPECT_EQ(run(c.setting.minimum - 1).exitCode, 2);
        EXPECT_EQ(run(c.setting.minimum).exitCode, 0);
        EXPECT_EQ(run(c.setting.maximum).exitCode, 0);
        EXPECT_EQ(run(c.setting.maximum + 1).exitCode, 2);
        // The default given explicitly writes the same as leaving the option out.
        EXPECT_EQ(run(c.setting.defaultValue).out, RunCli({c.command, "--seed", "1"}).out);

        const std::string help = RunCli({c.command, "--help"}).out;
        // A help line is found by two spaces, the option and a space; it must end with "MIN to
        // MAX, default D", e.g. "2 to 100, default ..." for --words.
        const std::size_t at = help.find(std::string("  ") + c.option + " ");
        ASSERT_NE(at, std::string::npos);
        // With no newline after the line, the length is huge and substr takes the rest of the
        // help.
        const std::string line = help.substr(at, help.find('\n', at) - at);
        EXPECT_TRUE(line.ends_with(std::to_string(c.setting.minimum) + " to " +
                                   std::to_string(c.setting.maximum) + ", default " +
                                   std::to_string(c.setting.defaultValue)))
            << line;
    }
}

TEST(CliGenerate, Cp1251LetterSets) {
    ProseSettings settings;
    settings.vowels = W("аяАЯ");
    settings.consonants = W("шщ");
    RandomSource random(21);
    // The letter sets are Windows-1251 bytes, which QProcess would convert, so the arguments go
    // through xargs.
    const Result result = RunCliBytes({"prose", "--encoding", "cp1251", "--seed", "21", "--vowels",
                                       settings.vowels, "--consonants", settings.consonants});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Output in cp1251 is the core's text with no conversion at all.
    EXPECT_EQ(result.out, GenerateProse(settings, random));
}

TEST(CliGenerate, ClockSeedIsPrintedAndRepeatsTheText) {
    for (const char* command : {"prose", "verse"}) {
        SCOPED_TRACE(command);
        // Without --seed the tool picks a seed itself and names it on standard error.
        const Result clock = RunCli({command, "--count", "2"});
        ASSERT_EQ(clock.exitCode, 0) << clock.err;
        ASSERT_TRUE(clock.err.starts_with("seed: ")) << clock.err;
        ASSERT_TRUE(clock.err.ends_with("\n"));
        // Drops "seed: " (6 bytes) and the final newline; the number read must repeat both texts
        // of the run.
        const QString seed =
            QString::fromStdString(clock.err.substr(6, clock.err.size() - 7)).trimmed();
        const Result repeated = RunCli({command, "--count", "2", "--seed", seed});
        EXPECT_EQ(repeated.out, clock.out);
    }
}

// The statistic of the window (MatchStatistics into a results view) for the same text and
// list: its two heading lines and the number of words it lists.
struct WindowAnswer {
    std::string totalLine;
    std::string matchLine;
    int listed = 0;
    // The same lines as a set, for the number of distinct matched words.
    std::set<std::string> distinctListed;
};

WindowAnswer WindowStatistic(const std::string& cp1251Text, const WordList& list) {
    FakeMessageSink messages;
    DictionaryStore store = DictionaryStore::ForFile(list.Path(), messages);
    FakeResultsView view;
    MatchStatistics(cp1251Text, store, view, messages);
    // The count is taken before the loop fills the set.
    WindowAnswer answer{view.Line(0), view.Line(1), view.LineCount() - 3, {}};
    for (int i = 3; i < view.LineCount(); ++i) {
        answer.distinctListed.insert(view.Line(i));
    }
    return answer;
}

TEST(CliMatch, AgreesWithTheWindowsStatistic) {
    const WordList list(FixtureWords);
    // Repeats in mixed case, a hyphenated word and ё, a text with no Cyrillic word, one ending in
    // a letter, one of CR LF and one-letter words, and below, three prose texts.
    std::vector<std::string> texts = {
        W("дом, Дом дом."),
        W("северо-запад ёлка Ёж"),
        W("house 123 -- !"),
        W("кот и лес"), // ends with a letter
        W("\r\nа\r\n\r\nи о у\r\n"),
    };
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        RandomSource random(seed);
        texts.push_back(GenerateProse({}, random));
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(Utf8(text.substr(0, 40)));
        // The text goes to standard input in UTF-8, the tool's default.
        const Result json =
            RunCli({"match", "--format", "json", "--dictionary", list.Path()}, Utf8(text));
        ASSERT_EQ(json.exitCode, 0) << json.err;
        const QJsonObject report = ParseJson(json.out);
        const int words = report["words"].toInt();
        const int matched = report["matched"].toInt();

        const WindowAnswer window = WindowStatistic(text, list);
        // The window's heading lines built from the tool's numbers and converted to Windows-1251
        // must equal the window's own.
        EXPECT_EQ(ToCp1251(QStringLiteral("Всего слов в сгенерённом тексте: %1").arg(words)),
                  window.totalLine);
        // With no words there is no share: JSON gives null, and the window writes a different
        // second line.
        if (words > 0) {
            EXPECT_EQ(ToCp1251(QStringLiteral("Совпало с реальными словами: %1 (%2%)")
                                   .arg(matched)
                                   .arg(report["share"].toInt())),
                      window.matchLine);
        } else {
            EXPECT_TRUE(report["share"].isNull());
            EXPECT_EQ(window.matchLine,
                      W("Из-за отсутствия слов в словаре совпадения не обнаружены"));
        }
        // The window lists one line per matched word, repeats included.
        EXPECT_EQ(matched, window.listed);
        EXPECT_EQ(report["distinctMatched"].toInt(),
                  static_cast<int>(window.distinctListed.size()));

        // The per-length rows add up to the whole.
        int lengthWords = 0, lengthMatched = 0;
        // The byLength rows add up to the totals.
        for (const auto row : report["byLength"].toArray()) {
            lengthWords += row.toObject()["words"].toInt();
            lengthMatched += row.toObject()["matched"].toInt();
        }
        EXPECT_EQ(lengthWords, words);
        EXPECT_EQ(lengthMatched, matched);

        // Windows-1251 from a file gives the same report as UTF-8 on standard input.
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("text.txt"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        file.close();
        // The same bytes from a file, read as cp1251; the report must match the UTF-8 one.
        const Result fromFile = RunCli(
            {"match", path, "--encoding", "cp1251", "--format=json", "--dictionary", list.Path()});
        EXPECT_EQ(fromFile.exitCode, 0) << fromFile.err;
        // cp1251 output ends its lines with CR LF, which are made LF before the comparison.
        EXPECT_EQ(ReplaceAll(fromFile.out, "\r\n", "\n"), json.out);
    }
}

TEST(CliMatch, DistinctWordsAndLengths) {
    const WordList list(FixtureWords);
    // КОТ И КОТ ДОМ ЛКА ЛЕС ТО: 7 words, 6 in the list; 6 distinct, 5 in the list.
    const Result csv = RunCli({"match", "--format", "csv", "--dictionary", list.Path(), "-"},
                              "Кот и кот, дом; ёлка лес-то");
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    // Shares are whole percents: 6 of 7 is 85.7 and gives 86, 5 of 6 gives 83. The three-letter
    // row is КОТ, КОТ, ДОМ, ЛКА, ЛЕС: 5 words, 4 in the list (80), 4 distinct of which 3 are in it
    // (75); И and ТО fill the rows of lengths 1 and 2.
    EXPECT_EQ(csv.out, "length,words,matched,share,distinct_words,distinct_matched,distinct_share\n"
                       "all,7,6,86,6,5,83\n"
                       "1,1,1,100,1,1,100\n"
                       "2,1,1,100,1,1,100\n"
                       "3,5,4,80,4,3,75\n");
    const Result text =
        RunCli({"match", "--dictionary", list.Path()}, "Кот и кот, дом; ёлка лес-то");
    EXPECT_TRUE(text.out.starts_with("words: 7\nmatched: 6 (86%)\ndistinct words: 6\n"
                                     "distinct matched: 5 (83%)\n"))
        << text.out;

    // No words at all: no share.
    const Result none = RunCli({"match", "--format", "csv", "--dictionary", list.Path()}, "abc 1");
    // Latin letters and digits make no word, so every count is 0 and each share field is empty;
    // there are no length rows.
    EXPECT_EQ(none.out,
              "length,words,matched,share,distinct_words,distinct_matched,distinct_share\n"
              "all,0,0,,0,0,\n");
}

// The text is read in pieces of a megabyte: a letter or a word cut by the end of a piece
// counts as if nothing had cut it. Bytes that are not UTF-8 separate words and are named
// once on standard error with the offset of the first one; Windows-1251 is never warned of.
TEST(CliMatch, TextInPiecesAndBadBytes) {
    const WordList list(FixtureWords);
    // 1048576 bytes.
    const std::size_t piece = std::size_t{1} << 20;
    // One byte short of a piece, so the two bytes of "д" lie on both sides of the first piece's
    // end.
    const std::string pad(piece - 1, ' ');
    struct Case {
        const char* name;
        std::string input;
        const char* encoding;
        int words;
        int matched;
        long long badAt; // -1: no warning
    };
    // Offsets count bytes from 0: "дом" is 6 bytes, so the byte after it is at 6; "до" is 4 bytes,
    // and the stray byte after it makes "до" and "м" two words, one matched; "дом " is 7 bytes. In
    // the last UTF-8 case the lone \xD0 at piece - 1 is cut by the lead byte of "д" that starts
    // the next piece. Under cp1251 the \x98 and \xA0 bytes separate words.
    const Case cases[] = {
        {"a letter cut by the piece's end", pad + "дом кот", "utf-8", 2, 2, -1},
        {"a word cut by the piece's end", std::string(piece - 3, ' ') + "дом кот", "utf-8", 2, 2,
         -1},
        {"a three-byte character cut", std::string(piece - 2, ' ') + "№дом", "utf-8", 1, 1, -1},
        {"a byte-order mark first", "\xEF\xBB\xBFдом", "utf-8", 1, 1, -1},
        {"zero-width characters inside words", "дом до\u200Bм до\uFEFFм ко\u2060т", "utf-8", 4, 4,
         -1},
        {"a zero-width space cut by the piece's end", std::string(piece - 4, ' ') + "д\u200Bом",
         "utf-8", 1, 1, -1},
        {"a bad byte between two words", "дом\xFFкот", "utf-8", 2, 2, 6},
        {"a stray continuation byte", "до\x80м", "utf-8", 2, 1, 4},
        {"an over-long form", "дом \xC0\xAF \xE0\x80\xAF", "utf-8", 1, 1, 7},
        {"a surrogate", "дом\xED\xA0\x80", "utf-8", 1, 1, 6},
        {"a sequence cut by the end of the text", "дом\xD0", "utf-8", 1, 1, 6},
        {"a bad byte first in the second piece", pad + " \xFFдом", "utf-8", 1, 1,
         static_cast<long long>(piece)},
        {"a sequence cut by a bad byte across the pieces", pad + "\xD0" + "\xD0\xB4ом", "utf-8", 1,
         1, static_cast<long long>(piece - 1)},
        {"Windows-1251 is never warned of", W("дом") + "\x98" + W("кот") + "\xA0", "cp1251", 2, 2,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result result =
            RunCli({"match", "--encoding", c.encoding, "--dictionary", list.Path()}, c.input);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::string totals =
            "words: " + std::to_string(c.words) + "\nmatched: " + std::to_string(c.matched) + " (";
        std::string out = result.out;
        std::erase(out, '\r'); // Windows-1251 output ends its lines with CR LF
        // Only the totals are checked; what follows the "(" of the share is not.
        EXPECT_TRUE(out.starts_with(totals)) << result.out;
        if (c.badAt < 0) {
            EXPECT_EQ(result.err, "");
        } else {
            EXPECT_EQ(result.err, "murmeli-cli: warning: the text is not valid UTF-8 (the first "
                                  "bad byte is at offset " +
                                      std::to_string(c.badAt) +
                                      ", counted from 0); bad bytes separate words\n");
        }
    }
}

// A word list that is a pipe gives the entries of the file.
TEST(CliMatch, WordListFromAPipe) {
    const WordList list(FixtureWords);
    const std::string text = "дом и кот, лес; ёж";
    const Result fromFile = RunCli({"match", "--dictionary", list.Path()}, text);
    ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err;
    // ДОМ, И, КОТ, ЛЕС and Ж: 5 words, all but Ж in the list, 4 of 5 being 80%.
    EXPECT_TRUE(fromFile.out.starts_with("words: 5\nmatched: 4 (80%)\n")) << fromFile.out;
    // bash runs the program as $0 with the list as $1; <(cat ...) gives it a path to a pipe, which
    // cannot be seeked, in place of the file.
    const Result fromPipe = RunCli(
        {"-c", "\"$0\" match --dictionary <(cat \"$1\")", QStringLiteral(MURMELI_CLI), list.Path()},
        text, QStringLiteral("bash"));
    EXPECT_EQ(fromPipe.exitCode, 0) << fromPipe.err;
    EXPECT_EQ(fromPipe.out, fromFile.out);
}

TEST(CliReports, CsvAndJsonParse) {
    const WordList list(FixtureWords);
    const QString path = list.Path();
    RandomSource random(11);
    // The same prose text, seed 11, on standard input for every case.
    const std::string text = Utf8(GenerateProse({}, random));
    struct Case {
        QStringList args;
        QStringList jsonKeys;
        std::string csvHeader;
    };
    const Case cases[] = {
        {{"match", "--dictionary", path},
         {"words", "matched", "share", "distinctWords", "distinctMatched", "distinctShare",
          "byLength"},
         "length,words,matched,share,distinct_words,distinct_matched,distinct_share"},
        {{"experiment", "--runs", "20", "--seed", "1", "--dictionary", path},
         {"kind", "runs", "seed", "all", "byLength"},
         "length,texts,words,matched,mean,sd,ci95_low,ci95_high"},
        {{"experiment", "--verse", "--runs", "1", "--seed", "1", "--dictionary", path},
         {"kind", "runs", "seed", "all", "byLength"},
         "length,texts,words,matched,mean,sd,ci95_low,ci95_high"},
        {{"experiment", "--neighbours", "--runs", "3", "--seed", "1", "--dictionary", path},
         {"kind", "measure", "runs", "seed", "all", "byLength"},
         "length,texts,words,mean,sd,ci95_low,ci95_high"},
        {{"adapt", "--dictionary", path},
         {"consonants", "vowels", "maxLength", "minLength"},
         "setting,value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result json = RunCli(c.args + QStringList{"--format", "json"}, text);
        ASSERT_EQ(json.exitCode, 0) << json.err;
        const QJsonObject object = ParseJson(json.out);
        // Both key lists are sorted, so order does not matter, but the set must be exact: no key
        // missing, none added.
        QStringList keys = object.keys();
        QStringList expected = c.jsonKeys;
        keys.sort();
        expected.sort();
        EXPECT_EQ(keys, expected) << json.out;
        // A report without byLength gives an empty array, so the loop then checks nothing.
        for (const auto row : object["byLength"].toArray()) {
            EXPECT_TRUE(row.toObject()["length"].isDouble());
        }

        const Result csv = RunCli(c.args + QStringList{"--format", "csv"}, text);
        ASSERT_EQ(csv.exitCode, 0) << csv.err;
        ASSERT_TRUE(csv.out.ends_with("\n"));
        // The last newline is dropped before parsing, after it was checked to be there.
        const auto rows = ParseCsv(csv.out.substr(0, csv.out.size() - 1));
        ASSERT_GE(rows.size(), 2u);
        // The header is parsed too, so it is compared field by field.
        EXPECT_EQ(rows[0], ParseCsv(c.csvHeader)[0]);
        for (const auto& row : rows) {
            EXPECT_EQ(row.size(), rows[0].size());
        }
        // Every figure but the first column (the row's label) is a number or empty.
        if (c.args[0] != "adapt") {
            for (std::size_t r = 1; r < rows.size(); ++r) {
                for (std::size_t f = 1; f < rows[r].size(); ++f) {
                    bool number = true;
                    QString::fromStdString(rows[r][f]).toDouble(&number);
                    EXPECT_TRUE(number || rows[r][f].empty()) << rows[r][f];
                }
            }
        }
    }
}

TEST(CliErrors, UsageErrorsExit2AndNameTheOption) {
    struct Case {
        QStringList args;
        std::string named; // must appear in the message
    };
    // "18446744073709551616" is one past the largest seed that 477's cases accept; "--syllables"
    // is a verse option, so prose must refuse it.
    const Case cases[] = {
        {{}, "no command"},
        {{"rhyme"}, "'rhyme'"},
        {{"prose", "--colour", "red"}, "--colour"},
        {{"prose", "--words", "500"}, "--words must be a whole number from 2 to 100"},
        {{"prose", "--words", "1"}, "from 2 to 100"},
        {{"prose", "--min-length", "0"}, "--min-length must be a whole number from 1 to 100"},
        {{"prose", "--max-length", "five"}, "--max-length"},
        {{"prose", "--count", "0"}, "--count"},
        {{"prose", "--seed", "-1"}, "--seed"},
        {{"prose", "--seed", "18446744073709551616"}, "--seed"},
        {{"prose", "--words"}, "--words needs a value"},
        {{"prose", "--syllables", "4"}, "--syllables"}, // a verse option
        {{"prose", "extra"}, "'extra'"},
        {{"verse", "--stanza", "sonnet"}, "--stanza must be one of quatrain, couplet"},
        {{"verse", "--rhyme", "dactylic"}, "--rhyme"},
        {{"verse", "--syllables", "101"}, "--syllables"},
        {{"verse", "--verse-word-length", "1"}, "--verse-word-length"},
        {{"prose", "--encoding", "koi8-r"}, "--encoding"},
        {{"match", "--format", "xml"}, "--format must be one of text, csv, json"},
        {{"match", "a.txt", "b.txt"}, "'b.txt'"},
        {{"experiment", "--runs", "0"}, "--runs"},
        {{"experiment", "--syllables", "4"}, "--syllables is a verse setting"},
        {{"experiment", "--verse", "--words", "4"}, "--words is a prose setting"},
        {{"experiment", "--verse=yes"}, "--verse takes no value"},
        {{"adapt", "--seed", "1"}, "--seed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // Standard input holds a word, so no case can meet the empty-text error, which exits 1,
        // instead of a usage error.
        const Result result = RunCli(c.args, "дом");
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
        // Every usage message points to --help, and nothing goes to standard output.
        EXPECT_NE(result.err.find("--help"), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

TEST(CliErrors, MissingFilesExit1AndNameTheFile) {
    QTemporaryDir dir;
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("missing.lst"));
    // Each command that reads a list stops with status 1 and names the missing file after "File
    // not found: ".
    for (const QStringList& args :
         {QStringList{"match", "--dictionary", missing},
          QStringList{"experiment", "--runs", "2", "--dictionary", missing},
          QStringList{"adapt", "--dictionary", missing}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Result result = RunCli(args, "дом");
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("File not found: " + missing.toStdString()), std::string::npos)
            << result.err;
        EXPECT_EQ(result.out, "");
    }

    const QString text = QDir(dir.path()).filePath(QStringLiteral("no-text.txt"));
    // A missing text file is named too, with status 1.
    const Result noText = RunCli({"match", text});
    EXPECT_EQ(noText.exitCode, 1);
    EXPECT_NE(noText.err.find(text.toStdString()), std::string::npos) << noText.err;

    // No text file and empty standard input is an error of status 1 that says the input is empty.
    const Result empty = RunCli({"match"}, "");
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_NE(empty.err.find("empty"), std::string::npos) << empty.err;
}

// A list without a single entry is not an error, but every word would count as not
// matched: the tool says so. One empty line is an entry (the empty one) and is not warned of.
TEST(CliMatch, EmptyWordListIsWarnedOf) {
    struct Case {
        const char* name;
        std::string list;
        QStringList command;
        bool warned;
    };
    const Case cases[] = {
        {"match, an empty file", "", {"match"}, true},
        {"experiment, an empty file", "", {"experiment", "--runs", "2", "--seed", "1"}, true},
        {"match, one empty line", "\n", {"match"}, false},
        {"match, a word", W("дом\n"), {"match"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WordList list(c.list);
        const Result result = RunCli(c.command + QStringList{"--dictionary", list.Path()}, "дом");
        EXPECT_EQ(result.exitCode, 0) << result.err;
        const std::string warning = "murmeli-cli: warning: the word list " +
                                    list.Path().toStdString() +
                                    " has no entries; no word can match\n";
        // The warning's presence must match warned: an empty file is warned of, one empty line or
        // a word is not.
        EXPECT_EQ(result.err.find(warning) != std::string::npos, c.warned) << result.err;
    }
}

// Without --dictionary the list is "dic.txt" in the folder of the program, wherever it runs
// from.
TEST(CliErrors, DefaultListIsBesideTheProgram) {
    QTemporaryDir dir;
    // A copy of the program in a folder with no dic.txt: the first run must fail, naming the list
    // beside the copy, not the one beside the built program.
    const QString program = QDir(dir.path()).filePath(QStringLiteral("murmeli-cli"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MURMELI_CLI), program));
    const Result missing = RunCli({"match"}, "дом", program);
    EXPECT_EQ(missing.exitCode, 1);
    const std::string listPath = QDir(dir.path()).filePath(QStringLiteral("dic.txt")).toStdString();
    EXPECT_NE(missing.err.find("File not found: " + listPath), std::string::npos) << missing.err;

    QFile list(QString::fromStdString(listPath));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(W("дом\n").c_str());
    list.close();
    const Result found = RunCli({"match", "--format", "csv"}, "дом кот", program);
    EXPECT_EQ(found.exitCode, 0) << found.err;
    // ДОМ and КОТ are 2 words, ДОМ alone is in the list: 1 matched, 50%.
    EXPECT_NE(found.out.find("\nall,2,1,50,"), std::string::npos) << found.out;
}

// A list in a folder of any name is read, and a message names it by the very bytes given.
TEST(CliErrors, ListInAnyFolderIsNamedAsGiven) {
    QTemporaryDir dir;
    // The path as local 8-bit bytes, the form the program gets its arguments in.
    const std::string base = QFile::encodeName(dir.path()).toStdString();
    const std::string text = base + "/text.txt";
    std::ofstream(text, std::ios::binary) << "дом кот";
    // Non-ASCII names, one that is not valid UTF-8 and one with a space, all passed through xargs
    // as bytes.
    for (const char* folderName : {"Программа", "bad\xff", "数据 ✓"}) {
        SCOPED_TRACE(folderName);
        const std::string folder = base + "/" + folderName;
        ASSERT_TRUE(std::filesystem::create_directory(folder));
        std::ofstream(folder + "/dic.txt", std::ios::binary) << W("дом\n");
        const Result found =
            RunCliBytes({"match", "--format", "csv", "--dictionary", folder + "/dic.txt", text});
        EXPECT_EQ(found.exitCode, 0) << found.err;
        EXPECT_NE(found.out.find("\nall,2,1,50,"), std::string::npos) << found.out;

        const std::string missing = folder + "/missing.txt";
        const Result none = RunCliBytes({"match", "--dictionary", missing, text});
        EXPECT_EQ(none.exitCode, 123); // xargs: the tool failed (exit status 1 to 125)
        // The whole of standard error: the tool's prefix and the path in the bytes given.
        EXPECT_EQ(none.err, "murmeli-cli: File not found: " + missing + "\n");
    }
}

// Installed where the user cannot write, the tool reads the user's copy of the list (in the
// user's data folder) once there is one, else the list beside it. Run as the user
// "nobody", so that the program's folder is really not writable.
TEST(CliErrors, UserCopyWhenTheProgramFolderIsNotWritable) {
    // Switching to another user needs root, and setpriv to do it.
    if (::geteuid() != 0 || !QFile::exists(QStringLiteral("/usr/bin/setpriv"))) {
        GTEST_SKIP() << "needs root and setpriv to run as another user";
    }
    QTemporaryDir installed;
    QTemporaryDir data;
    const QString program = QDir(installed.path()).filePath(QStringLiteral("murmeli-cli"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MURMELI_CLI), program));
    QFile list(QDir(installed.path()).filePath(QStringLiteral("dic.txt")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(W("дом\n").c_str());
    list.close();
    const QByteArray installedPath = QFile::encodeName(installed.path());
    // 0755 lets the other user read and run the program but not write in its folder.
    ASSERT_EQ(::chmod(installedPath.constData(), 0755), 0); // readable, not writable by others
    ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0755), 0);
    // The data folder belongs to the user the program runs as, so that user may write in it.
    ASSERT_EQ(::chown(QFile::encodeName(data.path()).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(data.path()).constData(), 0755), 0);

    // Saved, so that it can be put back after the runs.
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const auto matched = [&] {
        // setpriv sets the real and effective user and group to 65534, clears the extra groups,
        // then starts the program with the rest of the arguments.
        const Result result = RunCli({"--reuid=65534", "--regid=65534", "--clear-groups", program,
                                      "match", "--format", "csv"},
                                     "дом кот", QStringLiteral("/usr/bin/setpriv"));
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out;
    };
    // No user copy yet: the list beside the program, with ДОМ alone, gives 1 of 2.
    EXPECT_NE(matched().find("\nall,2,1,50,"), std::string::npos);

    const QString userFolder = QDir(data.path()).filePath(QStringLiteral("murmeli"));
    ASSERT_TRUE(QDir().mkpath(userFolder));
    QFile copy(QDir(userFolder).filePath(QStringLiteral("dic.txt")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    // The user copy has both words, so 2 of 2 shows that it is the copy that is read.
    copy.write(W("дом\nкот\n").c_str());
    copy.close();
    ASSERT_EQ(::chown(QFile::encodeName(userFolder).constData(), 65534, 65534), 0);
    EXPECT_NE(matched().find("\nall,2,2,100,"), std::string::npos);
    if (savedData.isNull()) {
        qunsetenv("XDG_DATA_HOME");
    } else {
        qputenv("XDG_DATA_HOME", savedData);
    }
}

// Figures that a script can work out from the other commands: the shares of the texts
// "prose --seed N+k", matched one by one.
TEST(CliExperiment, StableFiguresOfTheTextsItNames) {
    const WordList list(FixtureWords);
    FakeMessageSink messages;
    DictionaryStore store = DictionaryStore::ForFile(list.Path(), messages);
    // Loaded here, so Contains below answers from the same list that the tool reads.
    store.LoadDictionary();

    VerseSettings couplets;
    couplets.stanza = Stanza::Couplet;
    struct Case {
        QStringList args;
        std::function<std::string(std::uint64_t)> text;
    };
    // Each case's text function gives the text for one seed; the tool's k-th text uses seed + k.
    // Verse lines are joined with LF.
    const Case cases[] = {
        {{"--seed", "99"},
         [](std::uint64_t seed) {
             RandomSource random(seed);
             return GenerateProse({}, random);
         }},
        {{"--seed", "1234", "--verse", "--stanza", "couplet"},
         [&](std::uint64_t seed) {
             RandomSource random(seed);
             std::string text;
             for (const auto& line : GenerateVerse(couplets, random)) {
                 text += line + "\n";
             }
             return text;
         }},
    };
    constexpr int Runs = 25;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // c.args come last, so "--seed" is always c.args[0] and its value c.args[1].
        const QStringList args =
            QStringList{"experiment", "--runs", QString::number(Runs), "--dictionary", list.Path(),
                        "--format",   "json"} +
            c.args;
        const Result first = RunCli(args);
        ASSERT_EQ(first.exitCode, 0) << first.err;
        EXPECT_EQ(first.err, "");
        // A second run with the same arguments writes the same report.
        EXPECT_EQ(RunCli(args).out, first.out);

        // The figures over all words, worked out here from the same texts.
        const std::uint64_t seed = c.args[1].toULongLong();
        std::vector<double> shares;
        long long words = 0, matched = 0;
        for (int k = 0; k < Runs; ++k) {
            int total = 0, found = 0;
            ForEachTextWord(c.text(seed + k), [&](const std::string& word) {
                ++total;
                found += store.Dictionary().Contains(word) ? 1 : 0;
            });
            // The share of each text in percent; the figures below are over these shares, not over
            // the words pooled.
            shares.push_back(100.0 * found / total);
            words += total;
            matched += found;
        }
        double mean = 0;
        for (double s : shares) {
            mean += s / Runs;
        }
        double squares = 0;
        for (double s : shares) {
            squares += (s - mean) * (s - mean);
        }
        // Sample deviation with Runs - 1 in the divisor.
        const double sd = std::sqrt(squares / (Runs - 1));
        // Half the width of the 95% interval: the quantile times the deviation over the square
        // root of the number of texts.
        const double half = 2.0639 * sd / std::sqrt(double{Runs}); // t(0.975, 24)

        const QJsonObject all = ParseJson(first.out)["all"].toObject();
        EXPECT_EQ(all["texts"].toInt(), Runs);
        // toInteger, since the pooled counts are long long here.
        EXPECT_EQ(all["words"].toInteger(), words);
        EXPECT_EQ(all["matched"].toInteger(), matched);
        EXPECT_NEAR(all["mean"].toDouble(), mean, 1e-6);
        EXPECT_NEAR(all["sd"].toDouble(), sd, 1e-6);
        EXPECT_NEAR(all["ci95Low"].toDouble(), mean - half, 1e-6);
        EXPECT_NEAR(all["ci95High"].toDouble(), mean + half, 1e-6);
    }

    // One text: a mean, but no deviation and no interval.
    const Result one = RunCli({"experiment", "--runs", "1", "--seed", "5", "--format", "csv",
                               "--dictionary", list.Path()});
    // Columns are length, texts, words, matched, mean, sd, ci95_low and ci95_high: with one text
    // the mean (index 4) is given, and sd and ci95_low (indexes 5 and 6) are empty.
    const auto rows = ParseCsv(one.out);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[1][0], "all");
    EXPECT_EQ(rows[1][1], "1");
    EXPECT_FALSE(rows[1][4].empty());
    EXPECT_EQ(rows[1][5], "");
    EXPECT_EQ(rows[1][6], "");
}

TEST(CliAdapt, TheAdaptationOfTheList) {
    // The worked example: counts Д 2, О 2, М 4, А 3; lengths 3 and 4.
    const WordList list(W("дом\nдома\nмама\n"));
    // Word lengths are 3, 4 and 4, hence max-length 4 and min-length 3; of the counts, М (4
    // against Д's 2) is given for the consonants and А (3 against О's 2) for the vowels.
    const Result text = RunCli({"adapt", "--dictionary", list.Path()});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out, "consonants: М\nvowels: А\nmax-length: 4\nmin-length: 3\n");
    // In cp1251 the letters are Windows-1251 bytes and each line ends with CR LF.
    const Result cp1251 = RunCli({"adapt", "--encoding", "cp1251", "--dictionary", list.Path()});
    EXPECT_EQ(cp1251.out, W("consonants: М\r\nvowels: А\r\nmax-length: 4\r\nmin-length: 3\r\n"));
    const QJsonObject json =
        ParseJson(RunCli({"adapt", "--format", "json", "--dictionary", list.Path()}).out);
    EXPECT_EQ(json["consonants"].toString(), QStringLiteral("М"));

    // An empty list: empty sets, the lengths at their limits, as the window gives them.
    const WordList empty("");
    FakeMessageSink messages;
    DictionaryStore store = DictionaryStore::ForFile(empty.Path(), messages);
    // The expected text is built from the core's answer for the same empty file, so the test holds
    // whatever limits the core gives.
    const AdaptedSettings window = AdaptSettingsToDictionary(store);
    EXPECT_EQ(RunCli({"adapt", "--dictionary", empty.Path()}).out,
              "consonants: " + window.consonants + "\nvowels: " + window.vowels +
                  "\nmax-length: " + std::to_string(window.maxLength) +
                  "\nmin-length: " + std::to_string(window.minLength) + "\n");
}

TEST(CliHelp, HelpAndVersion) {
    const Result tool = RunCli({"--help"});
    EXPECT_EQ(tool.exitCode, 0);
    EXPECT_TRUE(tool.out.starts_with("Usage: murmeli-cli COMMAND")) << tool.out;
    for (const char* command : {"prose", "verse", "match", "experiment", "adapt"}) {
        // Help wins over anything else on the line, even a wrong option.
        const Result help = RunCli({command, "--words", "500", "--help"});
        // "--words 500" is a usage error, and for some commands an unknown option, yet help still
        // exits 0.
        EXPECT_EQ(help.exitCode, 0) << command;
        EXPECT_TRUE(help.out.starts_with(std::string("Usage: murmeli-cli ") + command)) << help.out;
        // "help COMMAND" gives the same page.
        const Result named = RunCli({"help", command});
        EXPECT_EQ(named.exitCode, 0) << command;
        // The same page, byte for byte.
        EXPECT_EQ(named.out, help.out) << command;
    }
    // "help" alone, or with a name that is no command, gives the tool's help.
    EXPECT_EQ(RunCli({"help"}).out, tool.out);
    // Only the output is compared, not the exit status.
    EXPECT_EQ(RunCli({"help", "nonsense"}).out, tool.out);
    const Result version = RunCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.starts_with("murmeli-cli ")) << version.out;
}

// КОТ, КИТ, ДОМ against the text's КОТ (in the list; КИТ one away, ДОМ two), КАТ (КОТ and
// КИТ one away: КОТ comes first), ДОМ (no entry one away) and Ж (from "ёж": every entry
// three away). Fewer than twenty entries: OLD20 is the mean over all three.
TEST(CliNeighbours, MatchInEveryFormat) {
    // Entries in any case are compared in capitals, as the КОТ rows of the output show.
    const WordList list(W("кот\nКИТ\nдом\n"));
    const std::string text = "кот Кат, кот дом ёж";
    const Result csv =
        RunCli({"match", "--neighbours", "--format", "csv", "--dictionary", list.Path()}, text);
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    // OLD20 by word: КОТ (0+1+2)/3 = 1, КАТ (1+1+3)/3 = 1.667, ДОМ (2+3+0)/3 = 1.667, Ж 3. Their
    // mean is 22/12 = 1.833; the three-letter row is 13/9 = 1.444. n counts the other entries one
    // away, so ДОМ has n 0 though it is its own nearest at 0; 2 of 4 words have n > 0. Words come
    // in the order they first appear.
    EXPECT_EQ(csv.out, "kind,length,word,nearest,distance,n,old20,words,with_neighbours,"
                       "share_with_neighbours\n"
                       "all,,,,,,1.833333,4,2,50.000000\n"
                       "length,1,,,,,3.000000,1,0,0.000000\n"
                       "length,3,,,,,1.444444,3,2,66.666667\n"
                       "word,3,КОТ,КОТ,0,1,1.000000,,,\n"
                       "word,3,КАТ,КОТ,1,2,1.666667,,,\n"
                       "word,3,ДОМ,ДОМ,0,0,1.666667,,,\n"
                       "word,1,Ж,КОТ,3,0,3.000000,,,\n");

    const Result json =
        RunCli({"match", "--neighbours", "--format", "json", "--dictionary", list.Path()}, text);
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const QJsonObject report = ParseJson(json.out);
    EXPECT_EQ(report["distinctWords"].toInt(), 4);
    EXPECT_NEAR(report["meanOld20"].toDouble(), 22.0 / 12, 1e-6);
    EXPECT_EQ(report["withNeighbours"].toInt(), 2);
    EXPECT_EQ(report["byLength"].toArray().size(), 2);
    const QJsonArray words = report["words"].toArray();
    ASSERT_EQ(words.size(), 4);
    // Index 1 is КАТ, the second distinct word of the text.
    const QJsonObject kat = words[1].toObject();
    EXPECT_EQ(kat["word"].toString(), QStringLiteral("КАТ"));
    EXPECT_EQ(kat["nearest"].toString(), QStringLiteral("КОТ"));
    EXPECT_EQ(kat["distance"].toInt(), 1);
    EXPECT_EQ(kat["n"].toInt(), 2);

    const Result plain = RunCli({"match", "--neighbours", "--dictionary", list.Path()}, text);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_TRUE(plain.out.starts_with("distinct words: 4\nmean OLD20: 1.83\n"
                                      "words with N > 0: 2 (50.00%)\n"))
        << plain.out;
    // Plain text aligns the columns and gives OLD20 to two decimals, against six in CSV.
    EXPECT_NE(plain.out.find("КАТ   КОТ             1      2    1.67\n"), std::string::npos)
        << plain.out;

    // In Windows-1251 the words are written in it too.
    const Result cp1251 = RunCli({"match", "--neighbours", "--format", "csv", "--encoding",
                                  "cp1251", "--dictionary", list.Path()},
                                 W("кот"));
    EXPECT_NE(cp1251.out.find("word,3," + W("КОТ") + "," + W("КОТ") + ",0,1,"), std::string::npos)
        << cp1251.out;
}

TEST(CliNeighbours, NothingToMeasureAgainst) {
    struct Case {
        const char* name;
        std::string list;
        std::string text;
        std::string csv;
    };
    const std::string header = "kind,length,word,nearest,distance,n,old20,words,with_neighbours,"
                               "share_with_neighbours\n";
    // The empty list gives a word row with n 0 and empty nearest, distance and OLD20; the text
    // without words gives only the all row, with 0 words and an empty share.
    const Case cases[] = {
        // No entry: no nearest, no distance, no OLD20; nobody has a neighbour.
        {"empty list", "", "кот",
         header + "all,,,,,,,1,0,0.000000\nlength,3,,,,,,1,0,0.000000\n"
                  "word,3,КОТ,,,0,,,,\n"},
        {"text without words", W("КОТ\n"), "abc 1", header + "all,,,,,,,0,0,\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WordList list(c.list);
        const Result csv = RunCli(
            {"match", "--neighbours", "--format", "csv", "--dictionary", list.Path()}, c.text);
        EXPECT_EQ(csv.exitCode, 0) << csv.err;
        EXPECT_EQ(csv.out, c.csv);
        const Result json = RunCli(
            {"match", "--neighbours", "--format", "json", "--dictionary", list.Path()}, c.text);
        EXPECT_EQ(json.exitCode, 0) << json.err;
        // JSON has null for the mean in both cases.
        EXPECT_TRUE(ParseJson(json.out)["meanOld20"].isNull()) << json.out;
    }
}

// The mean OLD20 of the texts "prose --seed N+k", worked out here with the index.
TEST(CliNeighbours, ExperimentMeanOld20OfTheTexts) {
    const WordList list(FixtureWords);
    FakeMessageSink messages;
    DictionaryStore store = DictionaryStore::ForFile(list.Path(), messages);
    store.LoadDictionary();
    // Built on the loaded list, as the tool's --neighbours search is.
    const NeighbourIndex index(store.Dictionary());
    constexpr int Runs = 4;
    std::vector<double> means;
    for (int k = 0; k < Runs; ++k) {
        // Seeds 7 to 10, those the tool's run with --seed 7 and four runs uses.
        RandomSource random(7 + k);
        std::set<std::string> distinct;
        // Repeats count once: each text's mean is over its distinct words.
        ForEachTextWord(GenerateProse({}, random),
                        [&](const std::string& word) { distinct.insert(word); });
        double sum = 0;
        for (const std::string& word : distinct) {
            sum += index.Find(word).Old20();
        }
        means.push_back(sum / static_cast<double>(distinct.size()));
    }
    double mean = 0;
    for (const double m : means) {
        mean += m / Runs;
    }
    double squares = 0;
    for (const double m : means) {
        squares += (m - mean) * (m - mean);
    }
    // Sample deviation over the four texts' means, with Runs - 1 in the divisor.
    const double sd = std::sqrt(squares / (Runs - 1));
    const double half = 3.1824 * sd / std::sqrt(double{Runs}); // t(0.975, 3)

    const Result json = RunCli({"experiment", "--neighbours", "--runs", QString::number(Runs),
                                "--seed", "7", "--format", "json", "--dictionary", list.Path()});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const QJsonObject report = ParseJson(json.out);
    EXPECT_EQ(report["measure"].toString(), QStringLiteral("old20"));
    const QJsonObject all = report["all"].toObject();
    EXPECT_EQ(all["texts"].toInt(), Runs);
    EXPECT_NEAR(all["mean"].toDouble(), mean, 1e-6);
    EXPECT_NEAR(all["sd"].toDouble(), sd, 1e-6);
    EXPECT_NEAR(all["ci95Low"].toDouble(), mean - half, 1e-6);
    EXPECT_NEAR(all["ci95High"].toDouble(), mean + half, 1e-6);

    const Result text = RunCli(
        {"experiment", "--neighbours", "--runs", "2", "--seed", "7", "--dictionary", list.Path()});
    // Two runs from seed 7 are named in the first line of the plain report.
    EXPECT_TRUE(text.out.starts_with("2 prose texts from seed 7\nmean OLD20")) << text.out;
}

} // namespace
