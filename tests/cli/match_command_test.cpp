// SPDX-License-Identifier: GPL-3.0-or-later
// murmeli-cli's match and match --neighbours, against the window's statistic, through the built
// binary: each test runs the program and checks its output and exit status; the core is linked only
// to say what the window would answer.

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

// The statistic of the window (MatchStatistics into a results view) for the same text and
// list: its two heading lines and the number of words it lists.
struct WindowAnswer {
    std::string totalLine;
    std::string matchLine;
    int listed = 0;
    std::set<std::string> distinctListed;
};

WindowAnswer WindowStatistic(const std::string& cp1251Text, const WordList& list) {
    FakeMessageSink messages;
    DictionaryStore store = DictionaryStore::ForFile(list.Path(), messages);
    FakeResultsView view;
    MatchStatistics(cp1251Text, store, view, messages);
    WindowAnswer answer{view.Line(0), view.Line(1), view.LineCount() - 3, {}};
    for (int i = 3; i < view.LineCount(); ++i) {
        answer.distinctListed.insert(view.Line(i));
    }
    return answer;
}

TEST(CliMatch, AgreesWithTheWindowsStatistic) {
    const WordList list(FixtureWords);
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
        const Result json =
            RunCli({"match", "--format", "json", "--dictionary", list.Path()}, Utf8(text));
        const WindowAnswer window = WindowStatistic(text, list);
        if (window.totalLine == W("Всего слов в сгенерённом тексте: 0")) {
            // The window says there are no words; the tool has nothing to measure.
            EXPECT_EQ(window.matchLine,
                      W("Из-за отсутствия слов в словаре совпадения не обнаружены"));
            EXPECT_EQ(json.exitCode, 1);
            EXPECT_TRUE(json.err.starts_with(
                "murmeli-cli: nothing to measure: the text holds no Russian word"))
                << json.err;
            continue;
        }
        ASSERT_EQ(json.exitCode, 0) << json.err;
        const QJsonObject report = ParseJson(json.out);
        const int words = report["words"].toInt();
        const int matched = report["matched"].toInt();

        EXPECT_EQ(ToCp1251(QStringLiteral("Всего слов в сгенерённом тексте: %1").arg(words)),
                  window.totalLine);
        EXPECT_EQ(ToCp1251(QStringLiteral("Совпало с реальными словами: %1 (%2%)")
                               .arg(matched)
                               .arg(report["share"].toInt())),
                  window.matchLine);
        EXPECT_EQ(matched, window.listed);
        EXPECT_EQ(report["distinctMatched"].toInt(),
                  static_cast<int>(window.distinctListed.size()));

        // The per-length rows add up to the whole.
        int lengthWords = 0, lengthMatched = 0;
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
        const Result fromFile = RunCli(
            {"match", path, "--encoding", "cp1251", "--format=json", "--dictionary", list.Path()});
        EXPECT_EQ(fromFile.exitCode, 0) << fromFile.err;
        EXPECT_EQ(ReplaceAll(fromFile.out, "\r\n", "\n"), json.out);
    }
}

TEST(CliMatch, DistinctWordsAndLengths) {
    const WordList list(FixtureWords);
    // КОТ И КОТ ДОМ ЛКА ЛЕС ТО: 7 words, 6 in the list; 6 distinct, 5 in the list.
    const Result csv = RunCli({"match", "--format", "csv", "--dictionary", list.Path(), "-"},
                              "Кот и кот, дом; ёлка лес-то");
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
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

    // No words at all: nothing to measure, no report.
    const Result none = RunCli({"match", "--format", "csv", "--dictionary", list.Path()}, "abc 1");
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, "");
}

// The text is read in pieces of a megabyte: a letter or a word cut by the end of a piece
// counts as if nothing had cut it. Bytes that are not UTF-8 separate words and are named
// once on standard error with the offset of the first one; Windows-1251 is never warned of.
TEST(CliMatch, TextInPiecesAndBadBytes) {
    const WordList list(FixtureWords);
    const std::size_t piece = std::size_t{1} << 20;
    const std::string pad(piece - 1, ' ');
    struct Case {
        const char* name;
        std::string input;
        const char* encoding;
        int words;
        int matched;
        long long badAt; // -1: no warning
    };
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

// A text without a Russian word is as empty: nothing to measure, exit status 1, and the
// message counts the words in other letters (or digits) that were skipped.
TEST(CliMatch, TextWithoutRussianWordIsNothingToMeasure) {
    const WordList list(FixtureWords);
    const std::string empty = "murmeli-cli: nothing to measure: the text is empty\n";
    const std::string none = "murmeli-cli: nothing to measure: the text holds no Russian word";
    struct Case {
        const char* name;
        std::string input;
        std::string err;
    };
    const Case cases[] = {
        {"empty", "", empty},
        {"one Latin word", "hello\n", none + " (1 word without Russian letters skipped)\n"},
        {"Latin, digits and marks", "Hello, world! 42 -- ...",
         none + " (3 words without Russian letters skipped)\n"},
        {"marks and white space only", " \n!? -- \n", none + "\n"},
        {"a word across the first piece's end",
         std::string((std::size_t{1} << 20) - 2, ' ') + "hello",
         none + " (1 word without Russian letters skipped)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QStringList& command : {QStringList{"match"}, {"match", "--neighbours"}}) {
            SCOPED_TRACE(command.join(' ').toStdString());
            const Result result =
                RunCli(command + QStringList{"--dictionary", list.Path()}, c.input);
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err, c.err);
        }
    }
}

// A word list that is a pipe gives the entries of the file.
TEST(CliMatch, WordListFromAPipe) {
    const WordList list(FixtureWords);
    const std::string text = "дом и кот, лес; ёж";
    const Result fromFile = RunCli({"match", "--dictionary", list.Path()}, text);
    ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err;
    EXPECT_TRUE(fromFile.out.starts_with("words: 5\nmatched: 4 (80%)\n")) << fromFile.out;
    const Result fromPipe = RunCli(
        {"-c", "\"$0\" match --dictionary <(cat \"$1\")", QStringLiteral(MURMELI_CLI), list.Path()},
        text, QStringLiteral("bash"));
    EXPECT_EQ(fromPipe.exitCode, 0) << fromPipe.err;
    EXPECT_EQ(fromPipe.out, fromFile.out);
    // The text too: a pipe named as the input file is read as a file is.
    const Result textFromPipe = RunCli(
        {"-c", "\"$0\" match --dictionary \"$1\" <(cat)", QStringLiteral(MURMELI_CLI), list.Path()},
        text, QStringLiteral("bash"));
    EXPECT_EQ(textFromPipe.exitCode, 0) << textFromPipe.err;
    EXPECT_EQ(textFromPipe.out, fromFile.out);
}

TEST(CliReports, CsvAndJsonParse) {
    const WordList list(FixtureWords);
    const QString path = list.Path();
    RandomSource random(11);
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
        QStringList keys = object.keys();
        QStringList expected = c.jsonKeys;
        keys.sort();
        expected.sort();
        EXPECT_EQ(keys, expected) << json.out;
        for (const auto row : object["byLength"].toArray()) {
            EXPECT_TRUE(row.toObject()["length"].isDouble());
        }

        const Result csv = RunCli(c.args + QStringList{"--format", "csv"}, text);
        ASSERT_EQ(csv.exitCode, 0) << csv.err;
        ASSERT_TRUE(csv.out.ends_with("\n"));
        const auto rows = ParseCsv(csv.out.substr(0, csv.out.size() - 1));
        ASSERT_GE(rows.size(), 2u);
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
        EXPECT_EQ(result.err.find(warning) != std::string::npos, c.warned) << result.err;
    }
}

// КОТ, КИТ, ДОМ against the text's КОТ (in the list; КИТ one away, ДОМ two), КАТ (КОТ and
// КИТ one away: КОТ comes first), ДОМ (no entry one away) and Ж (every entry three
// away). Fewer than twenty entries: OLD20 is the mean over all three.
TEST(CliNeighbours, MatchInEveryFormat) {
    const WordList list(W("кот\nКИТ\nдом\n"));
    const std::string text = "кот Кат, кот дом ж";
    const Result csv =
        RunCli({"match", "--neighbours", "--format", "csv", "--dictionary", list.Path()}, text);
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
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
    const Case cases[] = {
        // No entry: no nearest, no distance, no OLD20; nobody has a neighbour.
        {"empty list", "", "кот",
         header + "all,,,,,,,1,0,0.000000\nlength,3,,,,,,1,0,0.000000\n"
                  "word,3,КОТ,,,0,,,,\n"},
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
        EXPECT_TRUE(ParseJson(json.out)["meanOld20"].isNull()) << json.out;
    }
}

} // namespace
