// SPDX-License-Identifier: GPL-3.0-or-later
// ё in what the commands read (templates, items, texts, words to remove, the list itself):
// read as е by the research commands, split by match and experiment unless --yo e; and the
// word list's encoding (--dictionary-encoding): a list in UTF-8, with a byte-order mark or
// without, measures as its Windows-1251 twin does.
#include "clitestsupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// A word list of any bytes in a temporary folder, by the name given.
class ListFile {
public:
    ListFile(const std::string& bytes, const char* name = "list.txt")
        : path_(QDir(dir_.path()).filePath(QString::fromUtf8(name))) {
        QFile file(path_);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    const QString& Path() const { return path_; }
    std::string Bytes() const { return ReadBytes(path_.toStdString()); }

private:
    QTemporaryDir dir_;
    QString path_;
};

// The shipped list's spelling: е for ё.
const std::string YeList = W("самолет\nелка\nеще\nдом\nкот\nбелка\nсамолеты\n");
// The same list spelt with ё.
const std::string YoList = W("самолёт\nёлка\nещё\nдом\nкот\nбелка\nсамолёты\n");

// Whether err holds part.
bool Says(const Result& result, const std::string& part) {
    return result.err.find(part) != std::string::npos;
}

// The shipped list beside the tool, and the same list with every third line's е and Е
// written as ё and Ё (folded back, it is the shipped list again).
std::string ShippedList() {
    return ReadBytes(std::filesystem::path(MURMELI_CLI).parent_path() / "dic.txt");
}
std::string ShippedListWithYo() {
    std::string list = ShippedList();
    int line = 0;
    for (char& c : list) {
        line += c == '\n' ? 1 : 0;
        if (line % 3 == 0 && (c == '\xE5' || c == '\xC5')) {
            c = c == '\xE5' ? '\xB8' : '\xA8';
        }
    }
    return list;
}

// pseudowords reads templates with ё as the same templates with е (самолёт, ёлка are
// САМОЛЕТ, ЕЛКА): the same measures and pseudo-words, seed for seed, in every format, from
// --like and --like-file; and a list spelt with ё gives what the list with е gives. Standard
// error says how many templates and entries were read so.
TEST(CliYo, TemplatesReadAsYe) {
    const ListFile yoList(ShippedListWithYo());
    const ListFile templates("самолёт\nЁлка\n", "templates.txt");
    for (const char* format : {"text", "csv", "json"}) {
        SCOPED_TRACE(format);
        const QStringList common = {"pseudowords", "--seed",   "3",   "--count",
                                    "3",           "--format", format};
        const Result ye = RunCli(common + QStringList{"--like", "самолет,елка"});
        const Result yo = RunCli(common + QStringList{"--like", "самолёт,Ёлка"});
        const Result file = RunCli(common + QStringList{"--like-file", templates.Path()});
        const Result both =
            RunCli(common + QStringList{"--like", "самолёт,Ёлка", "--dictionary", yoList.Path()});
        ASSERT_EQ(ye.exitCode, 0) << ye.err;
        EXPECT_EQ(yo.exitCode, 0) << yo.err;
        EXPECT_EQ(yo.out, ye.out);
        EXPECT_EQ(file.out, ye.out);
        EXPECT_EQ(both.out, ye.out);
        EXPECT_EQ(yo.out.find("ё"), std::string::npos) << yo.out;
        for (const Result* result : {&yo, &file, &both}) {
            EXPECT_TRUE(Says(*result, "pseudowords: 2 templates with ё read with е, as the word "
                                      "list spells its words (САМОЛЕТ, ЕЛКА)\n"))
                << result->err;
        }
        EXPECT_FALSE(Says(ye, "with ё")) << ye.err;
        EXPECT_TRUE(Says(both, "entries with ё: read with е")) << both.err;
    }
    const Result csv = RunCli({"pseudowords", "--seed", "1", "--count", "3", "--format", "csv",
                               "--like", "самолёт,ёлка"});
    EXPECT_NE(csv.out.find("\nСАМОЛЕТ,"), std::string::npos) << csv.out;
    EXPECT_NE(csv.out.find("\nЕЛКА,"), std::string::npos) << csv.out;
}

// The texts of match: split by default (the window's figures), with --yo e read as е, and
// with --neighbours read as е unless --yo split; against a list spelt with е or with ё.
TEST(CliYo, MatchTexts) {
    struct Case {
        const char* name;
        QStringList options;
        const std::string* list;
        std::string out; // the start of the report
        std::string told;
    };
    const std::string split = "match: 3 words held ё and were split there, as the window "
                              "splits them (самолёт, Ёлка, ещё); --yo e reads ё as е\n";
    const std::string read = "match: 3 words with ё read with е, as the word list spells its words "
                             "(самолёт, Ёлка, ещё)\n";
    const Case cases[] = {
        {"default: split", {}, &YeList, "words: 5\nmatched: 1 (20%)\n", split},
        {"--yo split", {"--yo", "split"}, &YeList, "words: 5\nmatched: 1 (20%)\n", split},
        {"--yo e", {"--yo", "e"}, &YeList, "words: 4\nmatched: 4 (100%)\n", read},
        {"--yo e, a list with ё", {"--yo", "e"}, &YoList, "words: 4\nmatched: 4 (100%)\n", read},
        {"default, a list with ё: nothing of it can match",
         {},
         &YoList,
         "words: 5\nmatched: 1 (20%)\n",
         split},
        {"--neighbours", {"--neighbours"}, &YeList, "distinct words: 4\nmean OLD20:", read},
        {"--neighbours, a list with ё",
         {"--neighbours"},
         &YoList,
         "distinct words: 4\nmean OLD20:",
         read},
        {"--neighbours --yo split",
         {"--neighbours", "--yo", "split"},
         &YeList,
         "distinct words: 5\nmean OLD20:",
         split},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ListFile list(*c.list);
        const Result result = RunCli(QStringList{"match", "--dictionary", list.Path()} + c.options,
                                     "самолёт Ёлка, ещё дом");
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(result.out.starts_with(c.out)) << result.out;
        EXPECT_TRUE(Says(result, "murmeli-cli " + c.told)) << result.err;
    }
    // With --neighbours the words are the list's own: distance 0.
    const ListFile list(YoList);
    const Result neighbours = RunCli(
        {"match", "--neighbours", "--format", "csv", "--dictionary", list.Path()}, "самолёт");
    EXPECT_NE(neighbours.out.find("word,7,САМОЛЕТ,САМОЛЕТ,0,"), std::string::npos)
        << neighbours.out;
    // A text without ё says nothing of it, and Ё alone is no letter of the statistic.
    const Result plain = RunCli({"match", "--dictionary", list.Path()}, "дом кот");
    EXPECT_EQ(plain.err, "");
    const Result alone = RunCli({"match", "--dictionary", list.Path()}, "Ё ё");
    EXPECT_EQ(alone.exitCode, 1);
    EXPECT_TRUE(Says(alone, "nothing to measure")) << alone.err;
    const Result wrong = RunCli({"match", "--yo", "yo", "--dictionary", list.Path()}, "дом");
    EXPECT_EQ(wrong.exitCode, 2);
}

// experiment with letter sets that hold ё: split by default, as the window's texts are;
// --yo e reads the texts' ё as е.
TEST(CliYo, ExperimentTexts) {
    const ListFile list(FixtureWords + W("ее\nеда\nжена\n"));
    const QStringList common = {"experiment", "--runs",   "3",    "--seed",
                                "5",          "--vowels", "аеёо", "--consonants",
                                "джн",        "--format", "csv",  "--dictionary",
                                list.Path()};
    const Result split = RunCli(common);
    const Result read = RunCli(common + QStringList{"--yo", "e"});
    ASSERT_EQ(split.exitCode, 0) << split.err;
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_TRUE(Says(split, "held ё and were split there")) << split.err;
    EXPECT_TRUE(Says(read, "with ё read with е")) << read.err;
    // Split, ё makes more and shorter words of the same texts.
    const auto words = [](const Result& result) {
        return std::stol(ParseCsv(result.out).at(1).at(2));
    };
    EXPECT_GT(words(split), words(read));
    const Result none =
        RunCli({"experiment", "--runs", "3", "--seed", "5", "--dictionary", list.Path()});
    EXPECT_FALSE(Says(none, "ё")) << none.err;
}

// evaluate reads items with ё as е: the non-words that are entries spelt with е count as
// entries, as they are.
TEST(CliYo, EvaluateItems) {
    const ListFile list(YeList + W("стол\nстул\nлампа\nокно\n"));
    const ListFile words("стол\nстул\nлампа\nокно\n", "words.txt");
    const ListFile yo("самолёт\nёлка\nещё\nдом\n", "yo.txt");
    const ListFile ye("самолет\nелка\nеще\nдом\n", "ye.txt");
    const QStringList common = {"evaluate",   "--seed",       "1",        "--words",
                                words.Path(), "--dictionary", list.Path()};
    const Result withYo = RunCli(common + QStringList{"--nonwords", yo.Path()});
    const Result withYe = RunCli(common + QStringList{"--nonwords", ye.Path()});
    ASSERT_EQ(withYe.exitCode, 0) << withYe.err;
    EXPECT_EQ(withYo.out, withYe.out);
    EXPECT_TRUE(Says(withYo, "evaluate: 3 non-words with ё read with е")) << withYo.err;
    EXPECT_TRUE(Says(withYo, "4 of the non-words are entries of the word list")) << withYo.err;
    EXPECT_TRUE(Says(withYe, "4 of the non-words are entries of the word list")) << withYe.err;
}

// wordlist --remove and --restore read ё as е, and a list spelt with ё loses the word
// spelt either way.
TEST(CliYo, WordlistRemoval) {
    struct Case {
        const char* name;
        std::string list;
        const char* word;
        std::string after;
        const char* told;
    };
    const Case cases[] = {
        {"ё asked, е in the list", W("ЕЛКА\r\nДОМ\r\n"), "ёлка", W("ДОМ\r\n"),
         "removed ЕЛКА (1 entry)"},
        {"е asked, ё in the list", W("ЁЛКА\r\nДОМ\r\n"), "елка", W("ДОМ\r\n"),
         "removed ЕЛКА (1 entry)"},
        {"ё asked, both in the list", W("ЁЛКА\r\nЕЛКА\r\nёлка\r\nДОМ\r\n"), "Ёлка", W("ДОМ\r\n"),
         "removed ЕЛКА (3 entries)"},
        {"a word without ё leaves ё alone", W("ЁЖ\r\nДОМ\r\n"), "дом", W("ЁЖ\r\n"),
         "removed ДОМ (1 entry)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ListFile list(c.list);
        const Result result = RunCli({"wordlist", "--dictionary", list.Path(), "--remove", c.word});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(list.Bytes(), c.after);
        EXPECT_TRUE(Says(result, c.told)) << result.err;
    }
}

// A list in UTF-8 (with a byte-order mark or without) measures as its Windows-1251 twin
// does, through auto and utf-8; cp1251 takes its bytes as they are; a Latin list is the same
// whichever is named; a Windows-1251 list named utf-8 is a failure naming the line.
TEST(CliListEncoding, EveryListThroughEveryEncoding) {
    const std::string utf8 = "кошка\nсобака\nдом\nкот\n";
    const std::string twin = W("кошка\nсобака\nдом\nкот\n");
    const std::string bom = "\xEF\xBB\xBF" + utf8;
    const std::string latin = "hello\nworld\n";
    const std::string text = "кошка и кот, hello world";
    const ListFile twinList(twin);
    const Result expected = RunCli({"match", "--dictionary", twinList.Path()}, text);
    ASSERT_EQ(expected.exitCode, 0) << expected.err;
    ASSERT_TRUE(expected.out.starts_with("words: 3\nmatched: 2 (67%)\n")) << expected.out;
    const std::string none = "words: 3\nmatched: 0 (0%)\n";
    const std::string told = "is in UTF-8: read as UTF-8 and converted to Windows-1251";
    struct Case {
        const char* name;
        const std::string* list;
        const char* encoding; // nullptr: the default
        int exitCode;
        std::string out; // the start of the report
        bool toldUtf8;
    };
    const Case cases[] = {
        {"UTF-8, default", &utf8, nullptr, 0, expected.out, true},
        {"UTF-8, auto", &utf8, "auto", 0, expected.out, true},
        {"UTF-8, utf-8", &utf8, "utf-8", 0, expected.out, false},
        {"UTF-8, utf8", &utf8, "utf8", 0, expected.out, false},
        {"UTF-8, cp1251", &utf8, "cp1251", 0, none, false},
        {"BOM, default", &bom, nullptr, 0, expected.out, true},
        {"BOM, utf-8", &bom, "utf-8", 0, expected.out, false},
        {"BOM, cp1251", &bom, "cp1251", 0, none, false},
        {"Windows-1251, default", &twin, nullptr, 0, expected.out, false},
        {"Windows-1251, cp1251", &twin, "cp1251", 0, expected.out, false},
        {"Windows-1251, windows-1251", &twin, "windows-1251", 0, expected.out, false},
        {"Windows-1251, utf-8", &twin, "utf-8", 1, "", false},
        {"Latin, default", &latin, nullptr, 0, none, false},
        {"Latin, utf-8", &latin, "utf-8", 0, none, false},
        {"Latin, cp1251", &latin, "cp1251", 0, none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ListFile list(*c.list);
        QStringList args = {"match", "--dictionary", list.Path()};
        if (c.encoding != nullptr) {
            args << "--dictionary-encoding" << c.encoding;
        }
        for (const bool cache : {false, true, true}) { // read, written to the cache, read back
            QStringList withCache = args;
            if (!cache) {
                withCache << "--no-cache";
            }
            const Result result = RunCli(withCache, text);
            EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
            EXPECT_TRUE(result.out.starts_with(c.out)) << result.out;
            EXPECT_EQ(Says(result, told), c.toldUtf8) << result.err;
            if (c.exitCode == 1) {
                EXPECT_TRUE(Says(result, "is not valid UTF-8 (line 1)")) << result.err;
            }
        }
    }
}

// Every command that reads the list reads a UTF-8 list as its twin: the same output, and
// the list is not rewritten by a removal.
TEST(CliListEncoding, EveryCommandReadsAUtf8ListAsItsTwin) {
    const std::string utf8 = "кошка\nсобака\nдом\nкот\nкоты\nдома\nкашка\nмошка\n";
    const ListFile utf8List(utf8);
    const ListFile twinList(W("кошка\nсобака\nдом\nкот\nкоты\nдома\nкашка\nмошка\n"));
    const ListFile words(W("кошка\nдом\n"), "words.txt");
    const ListFile nonwords(W("кошда\nдок\n"), "nonwords.txt");
    const std::vector<std::pair<QStringList, std::string>> commands = {
        {{"match"}, "кошка и кот"},
        {{"match", "--neighbours"}, "кошка и кот"},
        {{"experiment", "--runs", "3", "--seed", "1"}, ""},
        {{"adapt"}, ""},
        {{"pseudowords", "--length", "4", "--count", "2", "--seed", "1"}, ""},
        {{"pseudowords", "--like", "кошка", "--count", "2", "--seed", "1", "--old20-tolerance",
          "5"},
         ""},
        {{"evaluate", "--seed", "1", "--resamples", "100", "--words", words.Path(), "--nonwords",
          nonwords.Path(), "--encoding", "cp1251"},
         ""},
        {{"wordlist"}, ""},
    };
    for (const auto& [command, input] : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const Result twin = RunCli(command + QStringList{"--dictionary", twinList.Path()}, input);
        const Result fromUtf8 =
            RunCli(command + QStringList{"--dictionary", utf8List.Path()}, input);
        EXPECT_EQ(fromUtf8.exitCode, twin.exitCode) << fromUtf8.err;
        if (command.front() == "wordlist") {
            EXPECT_NE(fromUtf8.out.find("entries: 8 held\nencoding: UTF-8, read as its "
                                        "Windows-1251 twin; a removal does not rewrite it\n"),
                      std::string::npos)
                << fromUtf8.out;
            EXPECT_EQ(twin.out.find("encoding:"), std::string::npos) << twin.out;
        } else {
            EXPECT_EQ(fromUtf8.out, twin.out);
        }
        EXPECT_TRUE(Says(fromUtf8, "is in UTF-8")) << fromUtf8.err;
        EXPECT_FALSE(Says(twin, "UTF-8")) << twin.err;
    }
    const Result removal = RunCli({"wordlist", "--dictionary", utf8List.Path(), "--remove", "кот"});
    EXPECT_EQ(removal.exitCode, 1);
    EXPECT_TRUE(Says(removal, "cannot remove words from")) << removal.err;
    EXPECT_EQ(utf8List.Bytes(), utf8);
}

} // namespace
