// SPDX-License-Identifier: GPL-3.0-or-later
// murmeli-cli evaluate through the built binary, on words of the shipped list: random letters
// are told from words, words from other words are not, a seed gives the same bytes, CSV
// columns are read as pseudowords writes them, and bad input fails with the file named;
// pseudowords --evaluate keeps its list and adds the verdict.

#include "clirun.h"
#include "generate/randomsource.h"
#include "support/texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace {

// Writes test files into one temporary directory that QTemporaryDir removes with the Files object;
// Write returns the path, and a failed open is flagged but the path is still returned.
class Files {
public:
    QString Write(const QString& name, const std::string& bytes) const {
        const QString path = QDir(dir_.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }

private:
    QTemporaryDir dir_;
};

// The list shipped beside the built binary.
QString ShippedList() {
    return QFileInfo(QStringLiteral(MURMELI_CLI)).dir().filePath(QStringLiteral("dic.txt"));
}

// count words of 5 to 9 lower-case Russian letters, spread over the shipped list (UTF-8 lines).
std::vector<std::string> ShippedWords(int count) {
    // Splits the list on newlines and strips trailing carriage returns, so CRLF lines are taken
    // too.
    const std::string list = ReadBytes(ShippedList().toStdString());
    std::vector<std::string> all;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find('\n', start);
        end = end == std::string::npos ? list.size() : end;
        std::string line = list.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // A line counts only if it is 5 to 9 bytes long and every byte is at least 0xE0, so length
        // here is counted in bytes.
        bool plain = line.size() >= 5 && line.size() <= 9;
        for (const char c : line) {
            plain = plain && static_cast<unsigned char>(c) >= 0xE0; // а..я
        }
        if (plain) {
            all.push_back(line);
        }
    }
    std::vector<std::string> words;
    // Picks evenly spaced lines with stride all.size() / count: from 40000 lines and count 400 it
    // takes indices 0, 100, ..., 39900. Fewer lines than count make the stride 0, so every pick is
    // the first line; an empty list returns nothing, which the callers assert against.
    for (int i = 0; i < count && !all.empty(); ++i) {
        words.push_back(
            Utf8(all[all.size() / static_cast<std::size_t>(count) * static_cast<std::size_t>(i)]));
    }
    return words;
}

// Puts one item on each line, each followed by a newline, as the list files are read.
std::string Lines(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        text += item + "\n";
    }
    return text;
}

// Returns the ld1nn object of a JSON report; output that does not parse yields an empty object, so
// the lookups fail the expectations instead of crashing.
QJsonObject Ld1nnOf(const Result& result) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(result.out))
        .object()
        .value(QStringLiteral("ld1nn"))
        .toObject();
}

TEST(CliEvaluate, RandomLettersAreBiasedWordsAgainstWordsAreNot) {
    const Files files;
    const std::vector<std::string> words = ShippedWords(400);
    ASSERT_EQ(words.size(), 400u);
    // Random letters of the words' lengths.
    RandomSource random(9);
    const std::string letters = W("абвгдежзийклмнопрстуфхцчшщъыьэюя");
    std::string randomLetters;
    // Each word gets one random pick per unit of its length, so the random strings match the words
    // in count and length.
    for (const std::string& word : words) {
        for (std::size_t i = 0; i < W(word.c_str()).size(); ++i) {
            randomLetters += letters[static_cast<std::size_t>(random.Random(32))];
        }
        randomLetters += "\n";
    }
    // Every other word on each side (the list is sorted: halves would differ in their first
    // letters, which LD1NN rightly tells).
    std::vector<std::string> first;
    std::vector<std::string> second;
    // Alternating split: even indices go on one side and odd on the other, 200 each.
    for (std::size_t i = 0; i < words.size(); ++i) {
        (i % 2 == 0 ? first : second).push_back(words[i]);
    }
    const QString wordFile = files.Write(QStringLiteral("words.txt"), Lines(first));
    const QString otherWords = files.Write(QStringLiteral("other.txt"), Lines(second));
    const QString lettersFile = files.Write(QStringLiteral("letters.txt"), Utf8(randomLetters));
    const QString list = ShippedList();

    // Words against random letters must be told apart, and the report must call the set biased.
    const Result biased = RunCli({"evaluate", "--words", wordFile, "--nonwords", lettersFile,
                                  "--dictionary", list, "--seed", "1", "--resamples", "500"});
    ASSERT_EQ(biased.exitCode, 0) << biased.err;
    EXPECT_NE(biased.out.find("can be told from the words by their neighbours (AUC"),
              std::string::npos)
        << biased.out;
    EXPECT_NE(biased.out.find("the set is biased"), std::string::npos);

    // Two alternating halves of one list must not be told apart under any of three seeds: the 95%
    // interval spans 0.5 and biased is "no".
    for (const char* seed : {"1", "2", "3"}) {
        SCOPED_TRACE(seed);
        const Result fair =
            RunCli({"evaluate", "--words", wordFile, "--nonwords", otherWords, "--dictionary", list,
                    "--seed", seed, "--resamples", "500", "--format", "json"});
        ASSERT_EQ(fair.exitCode, 0) << fair.err;
        const QJsonObject ld1nn = Ld1nnOf(fair);
        EXPECT_LE(ld1nn.value(QStringLiteral("ci95Low")).toDouble(), 0.5);
        EXPECT_GE(ld1nn.value(QStringLiteral("ci95High")).toDouble(), 0.5);
        EXPECT_EQ(ld1nn.value(QStringLiteral("biased")).toString(), QStringLiteral("no"));
    }

    // The same seed, the same bytes; another seed, another order.
    const QStringList args = {"evaluate",     "--words",    wordFile,   "--nonwords", lettersFile,
                              "--dictionary", list,         "--seed",   "5",          "--resamples",
                              "300",          "--per-item", "--format", "csv"};
    // The same arguments twice must give identical output bytes, and the changed argument list
    // must change the output.
    const Result once = RunCli(args);
    EXPECT_EQ(once.exitCode, 0);
    EXPECT_EQ(RunCli(args).out, once.out);
    QStringList other = args;
    other[7] = QStringLiteral("6");
    EXPECT_NE(RunCli(other).out, once.out);
}

TEST(CliEvaluate, ReadsCsvColumnsAndNamesBadInput) {
    const Files files;
    // A six-word list, small enough that the expected counts below can be worked out by hand.
    const QString list =
        files.Write(QStringLiteral("list.txt"), W("кошка\nмошка\nложка\nдерево\nмолоко\nворона\n"));
    // As pseudowords writes it: the template and its pseudo-word on each row.
    const QString csv =
        files.Write(QStringLiteral("stimuli.csv"),
                    "template,word,old20\nкошка,вошка,1.0\nкошка,\"рошка\",1.0\nдерево,перево,1.5\n"
                    "молоко,волоко,1.5\n");
    // Words come from the template column and non-words from the word column of the same file:
    // templates кошка, кошка, дерево, молоко give 3 words with 1 repeat, and the four
    // pseudo-words, one of them in quotes, give 4 non-words.
    const Result read = RunCli({"evaluate", "--nonwords", csv, "--nonwords-column", "word",
                                "--words", csv, "--words-column", "template", "--dictionary", list,
                                "--seed", "1", "--format", "json"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    const QJsonObject report =
        QJsonDocument::fromJson(QByteArray::fromStdString(read.out)).object();
    EXPECT_EQ(report.value(QStringLiteral("words")).toInt(), 3);
    EXPECT_EQ(report.value(QStringLiteral("nonwords")).toInt(), 4);
    EXPECT_EQ(report.value(QStringLiteral("wordRepeats")).toInt(), 1);
    // The repeated template is reported on standard error.
    EXPECT_NE(read.err.find("repeats"), std::string::npos);

    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        const char* message;
    };
    // Its second line holds the control byte 0x01.
    const QString plain = files.Write(QStringLiteral("plain.txt"), "кошка\nbad\x01\n");
    // Far larger than any list of items (a sparse file: no disk taken).
    const QString large = files.Write(QStringLiteral("large.txt"), "");
    // Grows the empty file to 64 MiB plus 4096 bytes, 67,112,960 in all, just past the 64 MiB
    // bound named in the expected message.
    std::filesystem::resize_file(large.toStdString(), (std::uintmax_t{64} << 20) + 4096);
    const QString latin = files.Write(QStringLiteral("latin.txt"), "кошка\nhello\n");
    const QString header = files.Write(QStringLiteral("header.txt"), "template\nкошка\n");
    const Case cases[] = {
        {"no such column",
         {"--words", csv, "--words-column", "lemma", "--nonwords", csv},
         1,
         "no column 'lemma' (the columns: template, word, old20)"},
        {"a control character", {"--words", plain, "--nonwords", csv}, 1, "plain.txt, line 2"},
        {"a Latin item",
         {"--words", latin, "--nonwords", latin},
         1,
         "latin.txt, line 2: an item must be Russian letters only"},
        {"a CSV file without the column option",
         {"--words", csv, "--words-column", "template", "--nonwords", csv},
         1,
         "stimuli.csv, line 1: an item must be Russian letters only (no Latin letters, digits, "
         "spaces or marks); it reads as the header of a CSV file: give --nonwords-column with "
         "the column of the items (template, word, old20)"},
        {"a one-column CSV file without the column option",
         {"--words", header, "--nonwords", csv, "--nonwords-column", "word"},
         1,
         "header.txt, line 1: an item must be Russian letters only (no Latin letters, digits, "
         "spaces or marks); it reads as the header of a CSV file: give --words-column with the "
         "column of the items (template)"},
        {"no non-words", {"--words", csv}, 2, "--nonwords"},
        {"a missing file",
         {"--words", csv, "--words-column", "word", "--nonwords", csv + "x"},
         1,
         "stimuli.csvx"},
        {"k out of range", {"--words", csv, "--nonwords", csv, "--k", "0"}, 2, "--k"},
        // A file without end is refused once it passes the bound, not read until memory
        // runs out.
        {"an endless file",
         {"--words", large, "--nonwords", csv},
         1,
         "large.txt: larger than 64 MiB, the most a list of items may be"},
        // A device named as the file is read as named, and bounded the same way.
        {"a device without end",
         {"--words", "/dev/zero", "--nonwords", csv},
         1,
         "/dev/zero: larger than 64 MiB, the most a list of items may be"},
    };
    // Each case is prefixed with evaluate and the dictionary; a failure must name its cause on
    // standard error and leave standard output empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList args = {"evaluate", "--dictionary", list};
        args += c.args;
        const Result result = RunCli(args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty());
    }
}

// The verdict of a JSON report.
std::string VerdictOf(const Result& result) {
    return Ld1nnOf(result).value(QStringLiteral("verdict")).toString().toStdString();
}

TEST(CliEvaluate, TheVerdictFollowsTheEvidence) {
    const Files files;
    const QString list = ShippedList();
    const std::vector<std::string> shipped = ShippedWords(120);
    ASSERT_EQ(shipped.size(), 120u);
    std::vector<std::string> first;
    std::vector<std::string> second;
    for (std::size_t i = 0; i < shipped.size(); ++i) {
        (i % 2 == 0 ? first : second).push_back(shipped[i]);
    }
    // Fixes the dictionary, seed, resample count and JSON format, so only the two sides differ
    // between the calls below.
    const auto evaluate = [&](const QStringList& sides) {
        return RunCli(QStringList{"evaluate", "--dictionary", list, "--seed", "1", "--resamples",
                                  "500", "--format", "json"} +
                      sides);
    };

    // Two a side: too few to tell, whatever the interval; nothing called matched.
    const QString twoWords = files.Write(QStringLiteral("two.txt"), "дорога\nкошка\n");
    const QString twoOthers = files.Write(QStringLiteral("twoother.txt"), "дорема\nкашпа\n");
    const Result two = evaluate({"--words", twoWords, "--nonwords", twoOthers});
    ASSERT_EQ(two.exitCode, 0) << two.err;
    EXPECT_TRUE(VerdictOf(two).starts_with(
        "too few stimuli to tell whether the non-words can be told from the words by their "
        "neighbours (2 words and 2 non-words, fewer than 20 a side; AUC "))
        << VerdictOf(two);
    // With too few stimuli nothing is called matched, and biased is null rather than yes or no.
    EXPECT_EQ(VerdictOf(two).find("matched on"), std::string::npos);
    EXPECT_TRUE(Ld1nnOf(two).value(QStringLiteral("biased")).isNull());

    // Sixty words against sixty others of the list: matched on everything, not told apart.
    const QString words = files.Write(QStringLiteral("words.txt"), Lines(first));
    const QString others = files.Write(QStringLiteral("others.txt"), Lines(second));
    const Result matched = evaluate({"--words", words, "--nonwords", others});
    ASSERT_EQ(matched.exitCode, 0) << matched.err;
    EXPECT_TRUE(VerdictOf(matched).starts_with(
        "matched on length, syllables, OLD20, N, distance and bigram frequency; the non-words "
        "cannot be told from the words by their neighbours (AUC "))
        << VerdictOf(matched);

    // Sixty words against a pseudo-word each: pseudo-words lie farther from the list, and
    // the verdict names every measure that differs, with its d, the largest first.
    const QString stimuli = files.Write(QStringLiteral("stimuli.csv"), "");
    const Result made = RunCli({"pseudowords", "--like-file", words, "--count", "1", "--seed", "1",
                                "--dictionary", list, "--format", "csv", "--quiet"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // Overwrites the empty file, whose path was taken above, with the CSV that pseudowords wrote:
    // one pseudo-word per template, in the template and word columns.
    files.Write(QStringLiteral("stimuli.csv"), made.out);
    const Result unmatched = evaluate({"--words", stimuli, "--words-column", "template",
                                       "--nonwords", stimuli, "--nonwords-column", "word"});
    ASSERT_EQ(unmatched.exitCode, 0) << unmatched.err;
    const std::string verdict = VerdictOf(unmatched);
    const QJsonArray measures = QJsonDocument::fromJson(QByteArray::fromStdString(unmatched.out))
                                    .object()
                                    .value(QStringLiteral("measures"))
                                    .toArray();
    // Maps each measure key of the JSON to the heading that the verdict prints for it.
    const std::map<QString, std::string> headings = {
        {"length", "length"}, {"syllables", "syllables"}, {"old20", "OLD20"},
        {"n", "N"},           {"distance", "distance"},   {"bigram_frequency", "bigram frequency"}};
    // The verdict reads "matched on ... differs on ...; the non-words ...", so differs and ld1nn
    // bound the part that lists differing measures.
    const std::size_t differs = verdict.find("differs on ");
    ASSERT_NE(differs, std::string::npos) << verdict;
    EXPECT_TRUE(verdict.starts_with("matched on length, syllables")) << verdict;
    const std::size_t ld1nn = verdict.find("; the non-words");
    ASSERT_NE(ld1nn, std::string::npos) << verdict;
    std::vector<std::pair<double, std::size_t>> named; // |d| and where the verdict names it
    for (const QJsonValue& value : measures) {
        const QJsonObject m = value.toObject();
        const std::string heading = headings.at(m.value(QStringLiteral("measure")).toString());
        const double p = m.value(QStringLiteral("p")).toDouble();
        const double d = m.value(QStringLiteral("d")).toDouble();
        char figure[64];
        std::snprintf(figure, sizeof figure, " (d = %.2f)", d);
        // Looks for the heading followed by d to two places, e.g. "OLD20 (d = 1.24)"; a measure
        // that is not printed gives npos, which fails the range check below.
        const std::size_t at = verdict.find(heading + figure);
        // Measures with p below 0.05 must sit between differs and the LD1NN clause; every other
        // measure must first appear before differs, in the matched list.
        if (p < 0.05) {
            EXPECT_TRUE(at > differs && at < ld1nn) << heading << ": " << verdict;
            named.emplace_back(std::fabs(d), at);
        } else {
            EXPECT_LT(verdict.find(heading), differs) << heading << ": " << verdict;
        }
    }
    ASSERT_GE(named.size(), 2u) << verdict;
    // Sorted by |d|, largest first, the positions must rise: with d of -1.30 for N and 0.80 for
    // OLD20, N must be named first.
    std::sort(named.begin(), named.end(), std::greater<>());
    for (std::size_t i = 1; i < named.size(); ++i) {
        EXPECT_LT(named[i - 1].second, named[i].second) << verdict;
    }
    // N must be among the differing measures and be printed with a negative d.
    EXPECT_NE(verdict.find("N (d = -"), std::string::npos) << verdict;
}

TEST(CliEvaluate, PseudowordsEvaluateKeepsTheListAndAddsTheVerdict) {
    const Files files;
    const QString templates = files.Write(QStringLiteral("templates.txt"), Lines(ShippedWords(60)));
    const QStringList args = {"pseudowords", "--like-file", templates,      "--count",    "1",
                              "--seed",      "2",           "--dictionary", ShippedList()};
    const Result plain = RunCli(args);
    const Result evaluated = RunCli(args + QStringList{"--evaluate"});
    ASSERT_EQ(evaluated.exitCode, 0) << evaluated.err;
    // --evaluate leaves standard output byte for byte the same as without it; the verdict goes to
    // standard error.
    EXPECT_EQ(evaluated.out, plain.out);
    EXPECT_NE(evaluated.err.find("be told from the words by their neighbours (AUC"),
              std::string::npos)
        << evaluated.err;
    // --evaluate with --length and no template file is refused as a usage error, status 2.
    EXPECT_EQ(RunCli({"pseudowords", "--length", "5", "--evaluate"}).exitCode, 2);
}

} // namespace
