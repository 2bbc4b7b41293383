// SPDX-License-Identifier: GPL-3.0-or-later
// The index cache seen from the tool: every command that reads the word list writes the
// same bytes with the cache (its first run, which writes it, and a later one, which maps
// it) as without it (--no-cache, MURMELI_NO_CACHE=1), and the switches write no cache.
#include "clitestsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString ShippedList() {
    return QFileInfo(QStringLiteral(MURMELI_CLI)).dir().filePath(QStringLiteral("dic.txt"));
}

QProcessEnvironment EnvironmentWith(const QString& cacheHome, const QString& noCache = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome);
    environment.remove(QStringLiteral("MURMELI_NO_CACHE"));
    if (!noCache.isEmpty()) {
        environment.insert(QStringLiteral("MURMELI_NO_CACHE"), noCache);
    }
    return environment;
}

int CacheFiles(const QString& cacheHome) {
    return static_cast<int>(
        QDir(cacheHome + QStringLiteral("/murmeli")).entryList(QDir::Files).size());
}

TEST(CliCache, EveryCommandWritesTheSameWithAndWithoutTheCache) {
    QTemporaryDir scratch;
    const QString text = scratch.filePath(QStringLiteral("text.txt"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Дом и кот, молоко; сон дом КОТ сонце домик.\n");
    }
    const QString small = scratch.filePath(QStringLiteral("small.txt"));
    {
        QFile file(small);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string list =
            W("кошка\r\nмошка\nложка\nкошка\nножка\n\nточка\rкочка\nдом\nкот\x1Aхвост\nпочка");
        file.write(list.data(), static_cast<qint64>(list.size()));
    }
    const QString shipped = ShippedList();
    const std::vector<QStringList> commands = {
        {"match", "--dictionary", shipped, text},
        {"match", "--dictionary", shipped, "--format", "json", text},
        {"match", "--dictionary", shipped, "--neighbours", "--format", "csv", text},
        {"match", "--dictionary", small, text},
        {"match", "--dictionary", small, "--neighbours", text},
        {"experiment", "--dictionary", shipped, "--runs", "3", "--seed", "5"},
        {"experiment", "--dictionary", shipped, "--neighbours", "--runs", "2", "--seed", "5"},
        {"adapt", "--dictionary", shipped, "--format", "csv"},
        {"adapt", "--dictionary", small},
        {"pseudowords", "--dictionary", shipped, "--length", "7", "--count", "10", "--seed", "3"},
        {"pseudowords", "--dictionary", shipped, "--min-length", "4", "--max-length", "6",
         "--count", "4", "--seed", "9", "--format", "csv"},
        {"pseudowords", "--dictionary", shipped, "--like", "молоко", "--count", "3", "--seed", "2"},
        {"pseudowords", "--dictionary", small, "--length", "5", "--count", "3", "--seed", "1"},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        QTemporaryDir cacheHome;
        const QProcessEnvironment cached = EnvironmentWith(cacheHome.path());
        QStringList off = command;
        off.insert(1, QStringLiteral("--no-cache"));

        const Result reference = RunCli(off, "", QStringLiteral(MURMELI_CLI), cached);
        EXPECT_EQ(CacheFiles(cacheHome.path()), 0);
        const Result switchedOff = RunCli(command, "", QStringLiteral(MURMELI_CLI),
                                          EnvironmentWith(cacheHome.path(), "1"));
        EXPECT_EQ(CacheFiles(cacheHome.path()), 0);

        const Result first = RunCli(command, "", QStringLiteral(MURMELI_CLI), cached);
        EXPECT_GT(CacheFiles(cacheHome.path()),
                  0); // the list's, and the neighbours' where searched
        const Result later = RunCli(command, "", QStringLiteral(MURMELI_CLI), cached);
        for (const Result* run : {&switchedOff, &first, &later}) {
            EXPECT_EQ(run->exitCode, reference.exitCode);
            EXPECT_EQ(run->out, reference.out);
            EXPECT_EQ(run->err, reference.err);
        }
    }
}

// A cache folder that cannot be made: the command works as without a cache and says
// nothing of it.
TEST(CliCache, AnUnwritableCacheFolderMeansNoCacheAndNoMessage) {
    QTemporaryDir scratch;
    const QString blocked = scratch.filePath(QStringLiteral("file"));
    {
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a folder");
    }
    const QStringList command = {"match", "--dictionary", ShippedList()};
    const Result reference = RunCli(QStringList(command) << "--no-cache", "дом кот\n");
    for (int run = 0; run < 2; ++run) {
        const Result result =
            RunCli(command, "дом кот\n", QStringLiteral(MURMELI_CLI), EnvironmentWith(blocked));
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, reference.out);
        EXPECT_EQ(result.err, "");
    }
}

} // namespace
