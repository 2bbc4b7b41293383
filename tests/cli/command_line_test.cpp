// SPDX-License-Identifier: GPL-3.0-or-later
// murmeli-cli's usage errors, missing files, where the word list is found, help and version,
// through the built binary: each test runs the program and checks its output and exit status; the
// core is linked only to say what the window would answer.

#include "clitestsupport.h"
#include "dictionary/dictionarystore.h"
#include "generate/prose.h"
#include "generate/settings.h"
#include "generate/verse.h"
#include "measure/adaptation.h"
#include "measure/matchstatistics.h"
#include "neighbours/neighbourindex.h"
#include "support/fakes.h"
#include "support/scratchfolder.h"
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

TEST(CliErrors, UsageErrorsExit2AndNameTheOption) {
    struct Case {
        QStringList args;
        std::string named; // must appear in the message
    };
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
        const Result result = RunCli(c.args, "дом");
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("--help"), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

TEST(CliErrors, MissingFilesExit1AndNameTheFile) {
    QTemporaryDir dir;
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("missing.lst"));
    for (const QStringList& args :
         {QStringList{"match", "--dictionary", missing},
          QStringList{"experiment", "--runs", "2", "--dictionary", missing},
          QStringList{"adapt", "--dictionary", missing}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Result result = RunCli(args, "дом");
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("murmeli-cli: cannot read " + missing.toStdString() +
                                  ": No such file or directory"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(result.out, "");
    }

    const QString text = QDir(dir.path()).filePath(QStringLiteral("no-text.txt"));
    // Every file is named in the one wording: the text and the template file too.
    const Result noText = RunCli({"match", text});
    EXPECT_EQ(noText.exitCode, 1);
    EXPECT_EQ(noText.err,
              "murmeli-cli: cannot read " + text.toStdString() + ": No such file or directory\n");
    const Result noTemplates = RunCli({"pseudowords", "--like-file", text});
    EXPECT_EQ(noTemplates.exitCode, 1);
    EXPECT_EQ(noTemplates.err,
              "murmeli-cli: cannot read " + text.toStdString() + ": No such file or directory\n");

    const Result empty = RunCli({"match"}, "");
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_NE(empty.err.find("empty"), std::string::npos) << empty.err;
}

// A word list of any bytes is read in bounded time and memory (the tool runs with 1 GB of
// address space): lines too long to be entries are named and skipped; a list of nothing
// else, or without line ends at all, fails naming the file.
TEST(CliErrors, WordListsOfAnyBytesAreBounded) {
    QTemporaryDir dir;
    const auto write = [&](const char* name, const std::string& bytes) {
        const QString path = QDir(dir.path()).filePath(QString::fromLatin1(name));
        std::ofstream(path.toStdString(), std::ios::binary) << bytes;
        return path;
    };
    const QString text = write("text.txt", "дом кот");
    const std::string tooLong(300, 'x');
    struct Case {
        const char* name;
        QString list;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {"a long line among short ones", write("mixed.txt", W("дом\n") + tooLong + W("\nкот\n")), 0,
         "warning: the word list " + dir.path().toStdString() +
             "/mixed.txt: line 2 is longer than 255 bytes and not read"},
        {"one long line", write("one.txt", std::string(3'000'000, 'x')), 1,
         "cannot read " + dir.path().toStdString() +
             "/one.txt: no line of it can be a word list entry: line 1 is longer than 255 bytes "
             "and not read"},
        {"a line without end", "/dev/zero", 1,
         "cannot read /dev/zero: no line of it can be a word list entry: the reading stopped at "
         "line 1, after 64 MB of lines too long to be words"},
        {"random bytes", "/dev/urandom", -2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result result = RunCli({"--as=1000000000", MURMELI_CLI, "match", "--format", "csv",
                                      "--dictionary", c.list, text},
                                     "", QStringLiteral("prlimit"));
        if (c.exitCode == -2) {
            // Whatever the bytes give, the tool ends in time with an answer of its own.
            EXPECT_TRUE(result.exitCode == 0 || result.exitCode == 1) << result.err;
            EXPECT_EQ(result.err.find("out of memory"), std::string::npos) << result.err;
            continue;
        }
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        if (c.exitCode == 0) {
            EXPECT_NE(result.out.find("\nall,2,2,100,"), std::string::npos) << result.out;
        }
    }
}

// Without --dictionary the list is "dic.txt" in the folder of the program, wherever it runs
// from.
TEST(CliErrors, DefaultListIsBesideTheProgram) {
    QTemporaryDir dir;
    const QString program = QDir(dir.path()).filePath(QStringLiteral("murmeli-cli"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MURMELI_CLI), program));
    const Result missing = RunCli({"match"}, "дом", program);
    EXPECT_EQ(missing.exitCode, 1);
    const std::string listPath = QDir(dir.path()).filePath(QStringLiteral("dic.txt")).toStdString();
    EXPECT_NE(missing.err.find("cannot read " + listPath + ": No such file or directory"),
              std::string::npos)
        << missing.err;

    QFile list(QString::fromStdString(listPath));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(W("дом\n").c_str());
    list.close();
    const Result found = RunCli({"match", "--format", "csv"}, "дом кот", program);
    EXPECT_EQ(found.exitCode, 0) << found.err;
    EXPECT_NE(found.out.find("\nall,2,1,50,"), std::string::npos) << found.out;
}

// A list in a folder of any name is read, and a message names it by the very bytes given.
// (A scratch folder that removes itself by bytes: Qt's own could not remove the folder
// whose name is no UTF-8.)
TEST(CliErrors, ListInAnyFolderIsNamedAsGiven) {
    const ScratchFolder dir;
    const std::string base = dir.path.string();
    const std::string text = base + "/text.txt";
    std::ofstream(text, std::ios::binary) << "дом кот";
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
        EXPECT_EQ(none.err,
                  "murmeli-cli: cannot read " + missing + ": No such file or directory\n");
    }
}

// Installed where the user cannot write, the tool reads the user's copy of the list (in the
// user's data folder) once there is one, else the list beside it. Run as the user
// "nobody", so that the program's folder is really not writable.
TEST(CliErrors, UserCopyWhenTheProgramFolderIsNotWritable) {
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
    ASSERT_EQ(::chmod(installedPath.constData(), 0755), 0); // readable, not writable by others
    ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0755), 0);
    ASSERT_EQ(::chown(QFile::encodeName(data.path()).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(data.path()).constData(), 0755), 0);

    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const auto matched = [&] {
        const Result result = RunCli({"--reuid=65534", "--regid=65534", "--clear-groups", program,
                                      "match", "--format", "csv"},
                                     "дом кот", QStringLiteral("/usr/bin/setpriv"));
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out;
    };
    EXPECT_NE(matched().find("\nall,2,1,50,"), std::string::npos);

    const QString userFolder = QDir(data.path()).filePath(QStringLiteral("murmeli"));
    ASSERT_TRUE(QDir().mkpath(userFolder));
    QFile copy(QDir(userFolder).filePath(QStringLiteral("dic.txt")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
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

TEST(CliHelp, HelpAndVersion) {
    const Result tool = RunCli({"--help"});
    EXPECT_EQ(tool.exitCode, 0);
    EXPECT_TRUE(tool.out.starts_with("Usage: murmeli-cli COMMAND")) << tool.out;
    for (const char* command : {"prose", "verse", "match", "experiment", "adapt"}) {
        // Help wins over anything else on the line, even a wrong option.
        const Result help = RunCli({command, "--words", "500", "--help"});
        EXPECT_EQ(help.exitCode, 0) << command;
        EXPECT_TRUE(help.out.starts_with(std::string("Usage: murmeli-cli ") + command)) << help.out;
        // "help COMMAND" gives the same page.
        const Result named = RunCli({"help", command});
        EXPECT_EQ(named.exitCode, 0) << command;
        EXPECT_EQ(named.out, help.out) << command;
    }
    // "help" alone gives the tool's help; with a name that is no command, a usage error.
    EXPECT_EQ(RunCli({"help"}).out, tool.out);
    const Result nonsense = RunCli({"help", "nonsense"});
    EXPECT_EQ(nonsense.exitCode, 2);
    EXPECT_EQ(nonsense.out, "");
    EXPECT_EQ(nonsense.err, "murmeli-cli: help: unknown command 'nonsense'\nTry 'murmeli-cli "
                            "--help'.\n");
    const Result version = RunCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.starts_with("murmeli-cli ")) << version.out;
}

} // namespace
