// SPDX-License-Identifier: GPL-3.0-or-later
// murmeli-cli pseudowords through the built binary: the words and their measures against
// plain references on a small list and on the shipped one, the same bytes for a seed, and
// the failures of bad input.

#include "clirun.h"
#include "generate/trigrammodel.h"
#include "neighbours/neighbourindex.h"
#include "support/neighbourreference.h"
#include "support/pseudowordreference.h"
#include "support/tablefrombytes.h"
#include "support/texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace {

// Five- and six-letter words whose trigrams make nine pseudo-words of each length, and
// entries the model leaves out (a hyphen, a Latin letter).
const std::string SmallList =
    W("кошка\nмошка\nложка\nножка\nкошки\nмошки\nложки\nножки\nточка\nкочка\nпочка\nдочка\n"
      "бочка\nточки\nпочки\nдочки\nбочки\nпушка\nмушка\nкашка\nчашка\nбашка\nпашка\n"
      "тушка\nдушка\nко-ка\nкоsка\nёлочка\nелочка\nкорова\nкорона\nворона\nворота\n"
      "карета\nкорета\nпалата\nзарота\n");

// Files in a temporary folder.
class Files {
public:
    QString Write(const QString& name, const std::string& bytes) const {
        const QString path = QDir(dir_.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }
    // Gives a path inside the folder without creating anything, for files the cases need to be
    // missing.
    QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

private:
    // The folder and every file written into it are removed when the Files object is destroyed, so
    // a path is good only while the test that owns it runs.
    QTemporaryDir dir_;
};

// The list is looked for beside the built binary, in the directory of the MURMELI_CLI path, under
// the name dic.txt.
QString ShippedList() {
    return QFileInfo(QStringLiteral(MURMELI_CLI)).dir().filePath(QStringLiteral("dic.txt"));
}

// The rows of a CSV text without quoted fields, each as a map from the header's names;
// Windows-1251 fields from the UTF-8 output.
std::vector<std::map<std::string, std::string>> CsvRows(const std::string& utf8) {
    // The output is passed through W so its fields compare byte for byte with the references and
    // the W literals; the first parsed line is taken as the header.
    const std::vector<std::vector<std::string>> lines = ParseCsv(W(utf8.c_str()));
    std::vector<std::map<std::string, std::string>> rows;
    // Starts at 1 to skip the header; with empty output there are no lines, the loop does not run
    // and lines[0] is never read.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), lines[0].size());
        std::map<std::string, std::string> row;
        // Both bounds keep a row shorter or longer than the header from reading out of range; such
        // a row has already failed the check above, and its missing names make a later at() throw.
        for (std::size_t k = 0; k < lines[0].size() && k < lines[i].size(); ++k) {
            row[lines[0][k]] = lines[i][k];
        }
        rows.push_back(row);
    }
    return rows;
}

// The lines of a word list of one length, for a reference that needs no more.
std::string LinesOfLength(const std::string& text, std::size_t length) {
    // Only lines whose byte count equals length are kept, each ended by a single newline. For
    // example, "abc\r\nde\nfgh" with length 3 gives "abc\nfgh\n": the carriage return is stripped
    // before the size is compared, and a last line without a newline is still kept.
    std::string kept;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        std::string line = text.substr(start, end - start);
        // Steps past the newline; after the last line start exceeds the text's size and the loop
        // ends.
        start = end + 1;
        while (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.size() == length) {
            kept += line + "\n";
        }
    }
    return kept;
}

// A chained or matched word's row checked against the references: the word is legal and
// new, and its measures are what the plain search and counts give.
void CheckWord(const std::map<std::string, std::string>& row, const PseudowordReference& model,
               const EntryTable& list, const ReferenceNeighbours* neighbours) {
    // at() throws on a missing column, so a row without "word" fails the test rather than reading
    // an empty default.
    const std::string& word = row.at("word");
    SCOPED_TRACE(Utf8(word));
    EXPECT_EQ(row.at("length"), std::to_string(word.size()));
    // Syllables are counted as the vowel letters of the word, one per letter found in the vowel
    // string below.
    int vowels = 0;
    for (const char c : word) {
        vowels += std::string(W("АЕЁИОУЫЭЮЯ")).find(c) != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(row.at("syllables"), std::to_string(vowels));
    // The word must be one the model's letter chains allow, and must not be an entry of the list.
    EXPECT_TRUE(model.Legal(word));
    EXPECT_FALSE(model.IsEntry(word));
    EXPECT_NEAR(std::stod(row.at("bigram_frequency")), model.MeanBigramFrequency(word), 1e-6);
    // With no neighbour reference only the cheap checks run; the brute-force nearest-word search
    // is done just for the rows the caller chose.
    if (neighbours != nullptr) {
        const Neighbours expected = neighbours->Find(word);
        // nearest is an index into the list table, so the row must name the same entry the plain
        // search finds.
        EXPECT_EQ(row.at("nearest"), std::string(list[expected.nearest]));
        EXPECT_EQ(row.at("distance"), std::to_string(expected.distance));
        EXPECT_EQ(row.at("n"), std::to_string(expected.n));
        EXPECT_NEAR(std::stod(row.at("old20")), expected.Old20(), 1e-6);
    }
}

// Every row is checked for its measures and for being unique among all the run's rows.
TEST(CliPseudowords, ChainedWordsAndTheirMeasuresAgreeWithThePlainReferences) {
    const Files files;
    const QString small = files.Write(QStringLiteral("small.txt"), SmallList);
    const std::string shipped = ReadBytes(ShippedList().toStdString());
    ASSERT_FALSE(shipped.empty());
    struct Case {
        const char* name;
        QString list;
        std::string text;
        QStringList args;
        std::size_t rows;
        std::size_t measured; // rows whose neighbours the brute-force search checks
    };
    // The range case asks for 4 words of each length from 5 to 6, so 2 lengths give 8 rows. In the
    // shipped case only the first 3 of the 40 rows are searched for neighbours.
    const Case cases[] = {
        {"all nine of the small list's length",
         small,
         SmallList,
         {"--length", "5", "--count", "9"},
         9,
         9},
        {"a range of lengths",
         small,
         SmallList,
         {"--min-length", "5", "--max-length", "6", "--count", "4"},
         8,
         8},
        {"the shipped list",
         ShippedList(),
         LinesOfLength(shipped, 7),
         {"--length", "7", "--count", "40"},
         40,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result result = RunCli(
            QStringList{"pseudowords", "--seed", "4", "--format", "csv", "--dictionary", c.list} +
            c.args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const auto rows = CsvRows(result.out);
        ASSERT_EQ(rows.size(), c.rows);
        // The model reference is built from the lines of the case's length only: the whole small
        // list, or the 7-letter lines of the shipped one.
        const PseudowordReference model(c.text);
        // Neighbours over the whole list; the shipped list is searched for a few words only.
        const EntryTable list = TableOf(c.list == small ? SmallList : shipped);
        const ReferenceNeighbours neighbours(list);
        std::set<std::string> seen;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // insert's second member is false for a word already seen, so a repeat anywhere in the
            // run fails here.
            EXPECT_TRUE(seen.insert(rows[i].at("word")).second);
            CheckWord(rows[i], model, list, i < c.measured ? &neighbours : nullptr);
        }
    }
}

// Each case runs three times: twice with seed 8, whose outputs must match byte for byte, and once
// with seed 9, whose output must differ.
TEST(CliPseudowords, TheSameSeedGivesTheSameBytes) {
    const Files files;
    const QString list = files.Write(QStringLiteral("small.txt"), SmallList);
    const QString templates = files.Write(QStringLiteral("t.txt"), "кошка\nсобака\n");
    // Matching on the small list ranks every candidate there is, whatever the seed: the
    // shipped list has room for the seed to show.
    const QStringList cases[] = {
        {"--dictionary", list, "--length", "5", "--count", "5"},
        {"--dictionary", list, "--length", "6", "--count", "5", "--format", "json"},
        {"--dictionary", ShippedList(), "--like-file", templates, "--count", "3", "--format",
         "csv"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        // The seed is appended after the case's own options, so it is the only thing that differs
        // between the three runs.
        const Result first = RunCli(QStringList{"pseudowords"} + args + QStringList{"--seed", "8"});
        const Result again = RunCli(QStringList{"pseudowords"} + args + QStringList{"--seed", "8"});
        const Result other = RunCli(QStringList{"pseudowords"} + args + QStringList{"--seed", "9"});
        ASSERT_EQ(first.exitCode, 0) << first.err;
        EXPECT_FALSE(first.out.empty());
        EXPECT_EQ(first.out, again.out);
        // This holds only where the seed has room to change the choice, which is why the matching
        // case uses the shipped list.
        EXPECT_NE(first.out, other.out);
    }
}

TEST(CliPseudowords, MatchedWordsKeepTheirTemplatesConstraints) {
    const Files files;
    const QString list = files.Write(QStringLiteral("small.txt"), SmallList);
    // UTF-8, as a user writes it: КОШКА is in the list, ЛОЧКИ not; ЯЯЯ's length has no entry.
    const QString templates =
        files.Write(QStringLiteral("t.txt"), "кошка\r\n\r\n  Лочки\r\nворона\nяяя\n");
    const Result result =
        RunCli({"pseudowords", "--dictionary", list, "--like-file", templates, "--count", "3",
                "--old20-tolerance", "1", "--seed", "2", "--format", "csv"});
    // A template that gets no word fails the run, after the others' words are written.
    ASSERT_EQ(result.exitCode, 1) << result.err;
    // The shortfall report for ЯЯЯ and the final failure message must both be on standard error.
    EXPECT_NE(result.err.find("template ЯЯЯ: 0 of 3"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("murmeli-cli: pseudowords: no pseudo-word for the template ЯЯЯ\n"),
              std::string::npos)
        << result.err;
    // Rows are still written for the templates that did get words, despite the exit code of 1.
    const auto rows = CsvRows(result.out);
    ASSERT_FALSE(rows.empty());
    const PseudowordReference model(SmallList);
    const EntryTable table = TableOf(SmallList);
    const ReferenceNeighbours neighbours(table);
    std::map<std::string, int> perTemplate;
    for (const auto& row : rows) {
        const std::string& word = row.at("word");
        const std::string& target = row.at("template");
        SCOPED_TRACE(Utf8(target) + " " + Utf8(word));
        ++perTemplate[target];
        CheckWord(row, model, table, &neighbours);
        // Asserted rather than expected, so that the letter loop below never indexes past the end
        // of either string.
        ASSERT_EQ(word.size(), target.size());
        int changed = 0;
        // Every position must keep its letter class (vowel or consonant), and the differing
        // positions are counted to compare with the changed column.
        for (std::size_t i = 0; i < word.size(); ++i) {
            const bool vowel = std::string(W("АЕЁИОУЫЭЮЯ")).find(word[i]) != std::string::npos;
            const bool templateVowel =
                std::string(W("АЕЁИОУЫЭЮЯ")).find(target[i]) != std::string::npos;
            EXPECT_EQ(vowel, templateVowel) << "at " << i;
            changed += word[i] != target[i] ? 1 : 0;
        }
        EXPECT_EQ(row.at("changed"), std::to_string(changed));
        // At least a third of the letters, rounded up, must differ: for a 5- or 6-letter word
        // ceil(5/3) = ceil(6/3) = 2.
        EXPECT_GE(changed, static_cast<int>(std::ceil(word.size() / 3.0)));
        // The word's OLD20 may lie at most 1 away from its template's, matching --old20-tolerance
        // 1, with a little slack for printed rounding.
        EXPECT_LE(std::fabs(std::stod(row.at("old20")) - std::stod(row.at("template_old20"))),
                  1 + 1e-6);
        EXPECT_NEAR(std::stod(row.at("template_bigram_frequency")),
                    model.MeanBigramFrequency(target), 1e-6);
        // The tolerance is looser here because both printed operands carry rounding of their own.
        EXPECT_NEAR(std::stod(row.at("bigram_frequency_difference")),
                    std::stod(row.at("bigram_frequency")) -
                        std::stod(row.at("template_bigram_frequency")),
                    1e-5);
    }
    // count() is used rather than operator[], so that the check does not insert a zero entry for
    // ЯЯЯ.
    EXPECT_EQ(perTemplate.count(W("ЯЯЯ")), 0u);
    EXPECT_GT(perTemplate[W("ЛОЧКИ")], 0);
    EXPECT_GT(perTemplate[W("ВОРОНА")], 0);

    // The same run as json: one object per template, its words inside.
    const Result json =
        RunCli({"pseudowords", "--dictionary", list, "--like-file", templates, "--count", "3",
                "--old20-tolerance", "1", "--seed", "2", "--format", "json"});
    // Output that is not valid JSON gives an empty object here, so the array is empty and the size
    // assertion below fails.
    const QJsonArray parsed = QJsonDocument::fromJson(QByteArray::fromStdString(json.out))
                                  .object()["templates"]
                                  .toArray();
    // Four objects: КОШКА, ЛОЧКИ, ВОРОНА and ЯЯЯ, which is listed even though it got no words; the
    // blank line gives none.
    ASSERT_EQ(parsed.size(), 4);
    std::size_t words = 0;
    for (const auto& item : parsed) {
        words += static_cast<std::size_t>(item.toObject()["words"].toArray().size());
    }
    // The JSON run must hold exactly as many words as the CSV run of the same seed had rows.
    EXPECT_EQ(words, rows.size());
}

TEST(CliPseudowords, BadInputFailsWithAClearMessage) {
    const Files files;
    const QString list = files.Write(QStringLiteral("small.txt"), SmallList);
    const QString empty = files.Write(QStringLiteral("empty.txt"), "");
    const QString latin = files.Write(QStringLiteral("latin.txt"), "кошка\nкоsка\n");
    const QString blank = files.Write(QStringLiteral("blank.txt"), "\n \n");
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        std::string message;
    };
    // Options rejected as written on the command line exit with 2; failures found in files, lists
    // or the search exit with 1. A shortfall that still yields some words for a template exits
    // with 0, with the reason on standard error. In the count-50 case the chains make 34 words, 25
    // of them entries, so 34 − 25 = 9 are found. In the --changed 0.6 case 7 of those 9 qualify,
    // and the other 2 are accounted for in the message.
    const Case cases[] = {
        {"an empty list", {"--dictionary", empty, "--length", "5"}, 1, "no entry of that length"},
        {"a length no entry has",
         {"--dictionary", list, "--length", "9"},
         1,
         "length 9: the word list has no entry"},
        {"more words than the model can give",
         {"--dictionary", list, "--length", "5", "--count", "50"},
         1,
         "length 5: found 9 of 50 pseudo-words: chaining the letter triples of the list's 25 "
         "entries of that length makes 34 words, 25 of them entries"},
        {"a short length whose chains are all entries",
         {"--dictionary", files.Write(QStringLiteral("three.txt"), W("кот\nрот\nда\n")),
          "--min-length", "2", "--max-length", "3"},
         1,
         "length 2: found 0 of 20 pseudo-words: chaining the single letters of the list's 1 "
         "entry of that length makes 1 word, and all of them are entries; length 3: found 0 "
         "of 20 pseudo-words: chaining the letter pairs of the list's 2 entries of that length "
         "makes 2 words, and all of them are entries"},
        {"a Latin template", {"--dictionary", list, "--like", "cat"}, 2, "Russian letters only"},
        {"a template with a digit",
         {"--dictionary", list, "--like", "ко1ка"},
         2,
         "Russian letters only"},
        {"a template file with a Latin letter",
         {"--dictionary", list, "--like-file", latin},
         1,
         "line 2"},
        {"a template file of empty lines",
         {"--dictionary", list, "--like-file", blank},
         1,
         "no template words"},
        {"a template file that does not exist",
         {"--dictionary", list, "--like-file", files.Path(QStringLiteral("none.txt"))},
         1,
         "none.txt"},
        {"a template too short to be used",
         {"--dictionary", list, "--like", "а"},
         1,
         "template А: 0 of 20 pseudo-words meet the constraints (a template needs at least 2 "
         "letters)"},
        {"a template with no candidate",
         {"--dictionary", list, "--like", "абв", "--count", "2"},
         1,
         "no pseudo-word for the template АБВ"},
        {"a template whose pattern no chain has",
         {"--dictionary", list, "--like", "ааааа", "--count", "2"},
         1,
         "template ААААА: 0 of 2 pseudo-words meet the constraints (the list's entries of its "
         "length chain into no word of its pattern of vowels and consonants)"},
        {"a template whose pattern has fewer chains than asked",
         {"--dictionary", list, "--like", "кошка", "--count", "30", "--old20-tolerance", "10"},
         0,
         "template КОШКА: 9 of 30 pseudo-words meet the constraints (the chains of its pattern "
         "of vowels and consonants make 34 words, 25 of them entries)"},
        {"a template whose pattern has room its constraints leave out",
         {"--dictionary", list, "--like", "кошка", "--count", "30", "--changed", "0.6",
          "--old20-tolerance", "10"},
         0,
         "template КОШКА: 7 of 30 pseudo-words meet the constraints (the chains of its pattern "
         "of vowels and consonants make 34 words, 25 of them entries; the other 2 words change "
         "too few of its letters (--changed), lie outside --old20-tolerance or were not "
         "reached)"},
        {"two templates that give nothing",
         {"--dictionary", list, "--like", "а,кошка,яя"},
         1,
         "no pseudo-word for the templates А, ЯЯ"},
        {"a template file without line ends",
         {"--dictionary", list, "--like-file",
          files.Write(QStringLiteral("zeros.txt"), std::string(200'000, '\0')), "--count", "1"},
         1,
         "zeros.txt, line 1: a template must be Russian letters only"},
        {"a device without end as the template file",
         {"--dictionary", list, "--like-file", "/dev/zero", "--count", "1"},
         1,
         "/dev/zero, line 1: a template must be Russian letters only"},
        {"a template line past 100 letters",
         {"--dictionary", list, "--like-file",
          files.Write(QStringLiteral("long.txt"),
                      "кошка\n" + QString(150'000, QChar(0x44F)).toStdString())},
         1,
         "long.txt, line 2: a template longer than 100 letters"},
        {"--count 0", {"--dictionary", list, "--length", "5", "--count", "0"}, 2, "--count"},
        {"a length too short for a chain",
         {"--dictionary", list, "--length", "1"},
         2,
         "--length must be a whole number from 2 to 100"},
        {"a short length the list has no entry of",
         {"--dictionary", list, "--length", "2"},
         1,
         "length 2: the word list has no entry of that length made of Russian letters"},
        {"no length and no template", {"--dictionary", list}, 2, "--length"},
        {"a length with templates",
         {"--dictionary", list, "--like", "кошка", "--length", "5"},
         2,
         "--length"},
        {"a share above 1",
         {"--dictionary", list, "--like", "кошка", "--changed", "1.5"},
         2,
         "--changed"},
        {"a missing list",
         {"--dictionary", files.Path(QStringLiteral("no.txt")), "--length", "5"},
         1,
         "no.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The seed is placed before the case's options, so every case runs with the same seed.
        const Result result = RunCli(QStringList{"pseudowords", "--seed", "1"} + c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        // Only a substring of standard error is compared, so the cases name just the part of the
        // message that identifies the failure.
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // What was found comes out before the failure.
    const Result partial = RunCli({"pseudowords", "--dictionary", list, "--length", "5", "--count",
                                   "50", "--format", "csv", "--seed", "1"});
    EXPECT_EQ(CsvRows(partial.out).size(), 9u);
}

// Each length from 2 to 20 either yields the default 20 words, all legal and none an entry, or
// fails with one of the two known reasons.
TEST(CliPseudowords, EveryLengthOfTheShippedListGivesWordsOrSaysWhy) {
    const PseudowordReference reference(ReadBytes(ShippedList().toStdString()));
    for (int length = 2; length <= 20; ++length) {
        SCOPED_TRACE(length);
        const Result result =
            RunCli({"pseudowords", "--dictionary", ShippedList(), "--length",
                    QString::number(length), "--seed", "3", "--format", "csv", "--quiet"});
        const auto rows = CsvRows(result.out);
        if (result.exitCode == 0) {
            // No --count is given, so a successful run must hold the default 20 rows.
            ASSERT_EQ(rows.size(), 20u);
            for (const auto& row : rows) {
                const std::string word = row.at("word");
                EXPECT_EQ(word.size(), static_cast<std::size_t>(length));
                EXPECT_FALSE(reference.IsEntry(word)) << Utf8(word);
                EXPECT_TRUE(reference.Legal(word)) << Utf8(word);
            }
            continue;
        }
        ASSERT_EQ(result.exitCode, 1) << result.err;
        const std::string where = "length " + std::to_string(length) + ": ";
        const bool noEntry = result.err.find(where + "the word list has no entry of that length") !=
                             std::string::npos;
        // The shortfall message must state exactly as many words as the rows written to standard
        // output.
        const bool tooFew =
            result.err.find(where + "found " + std::to_string(rows.size()) +
                            " of 20 pseudo-words: chaining the") != std::string::npos;
        EXPECT_TRUE(noEntry || tooFew) << result.err;
    }

    // Short templates get their pseudo-words, of their pattern, none an entry.
    const Result matched =
        RunCli({"pseudowords", "--dictionary", ShippedList(), "--like", "кот,дом,сыр,лес",
                "--count", "3", "--seed", "3", "--format", "csv", "--quiet"});
    ASSERT_EQ(matched.exitCode, 0) << matched.err;
    EXPECT_EQ(matched.err.find("meet the constraints"), std::string::npos) << matched.err;
    const auto rows = CsvRows(matched.out);
    ASSERT_EQ(rows.size(), 12u);
    for (const auto& row : rows) {
        const std::string word = row.at("word");
        SCOPED_TRACE(Utf8(word));
        // LetterClasses compares the vowel and consonant pattern of each word with its template's.
        EXPECT_EQ(LetterClasses(word), LetterClasses(row.at("template")));
        EXPECT_FALSE(reference.IsEntry(word));
        EXPECT_TRUE(reference.Legal(word));
    }
}

// The general help must name the command, and the command's own help must name its --like-file
// option and exit with 0.
TEST(CliPseudowords, HelpNamesTheCommand) {
    EXPECT_NE(RunCli({"--help"}).out.find("pseudowords"), std::string::npos);
    const Result help = RunCli({"pseudowords", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--like-file"), std::string::npos);
}

} // namespace
