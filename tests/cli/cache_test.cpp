// SPDX-License-Identifier: GPL-3.0-or-later
// The index cache seen from the tool: every command that reads the word list writes the
// same bytes with the cache (its first run, which writes it, and a later one, which maps
// it) as without it (--no-cache, MURMELI_NO_CACHE=1), and the switches write no cache.
#include "clitestsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The word list "dic.txt" in the folder of the built program, whose path comes from the
// MURMELI_CLI macro; the tests use it as the larger of their two lists.
QString ShippedList() {
    return QFileInfo(QStringLiteral(MURMELI_CLI)).dir().filePath(QStringLiteral("dic.txt"));
}

// Starts from the test's own environment and always drops MURMELI_NO_CACHE, so a value set where
// the tests run cannot reach the child; the variable is set again only when noCache is non-empty,
// e.g. "1".
QProcessEnvironment EnvironmentWith(const QString& cacheHome, const QString& noCache = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Every cache file of the child goes under this folder, in its "murmeli" subfolder, as
    // CacheFiles and CacheFileEndingIn read it.
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome);
    environment.remove(QStringLiteral("MURMELI_NO_CACHE"));
    if (!noCache.isEmpty()) {
        environment.insert(QStringLiteral("MURMELI_NO_CACHE"), noCache);
    }
    return environment;
}

// Counts the regular files in cacheHome/murmeli; a subfolder that was never made gives an empty
// listing and so 0.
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
        // Mixed case, punctuation and repeated words, so that matching and neighbour searches have
        // work to do.
        file.write("Дом и кот, молоко; сон дом КОТ сонце домик.\n");
    }
    const QString small = scratch.filePath(QStringLiteral("small.txt"));
    {
        QFile file(small);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // CR LF, LF and a lone CR as line ends, a repeated entry, an empty line and a \x1A byte:
        // however the list reader takes these, the cached index must give the same answers as a
        // fresh read.
        const std::string list =
            W("кошка\r\nмошка\nложка\nкошка\nножка\n\nточка\rкочка\nдом\nкот\x1Aхвост\nпочка");
        file.write(list.data(), static_cast<qint64>(list.size()));
    }
    const QString shipped = ShippedList();
    // Each command that reads the list, against both lists, with and without --neighbours and in
    // several formats.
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
        // A fresh cache folder for each command, so its first cached run really starts without a
        // cache.
        QTemporaryDir cacheHome;
        const QProcessEnvironment cached = EnvironmentWith(cacheHome.path());
        QStringList off = command;
        // The switch goes right after the command name, at index 1, where the other options
        // follow.
        off.insert(1, QStringLiteral("--no-cache"));

        // The reference runs in the same environment as the cached runs and differs only by
        // --no-cache; it must leave the folder empty, as must the run with MURMELI_NO_CACHE=1
        // after it.
        const Result reference = RunCli(off, "", QStringLiteral(MURMELI_CLI), cached);
        EXPECT_EQ(CacheFiles(cacheHome.path()), 0);
        const Result switchedOff = RunCli(command, "", QStringLiteral(MURMELI_CLI),
                                          EnvironmentWith(cacheHome.path(), "1"));
        EXPECT_EQ(CacheFiles(cacheHome.path()), 0);

        // The first cached run writes the files; the later one finds them already in the same
        // folder and uses them.
        const Result first = RunCli(command, "", QStringLiteral(MURMELI_CLI), cached);
        EXPECT_GT(CacheFiles(cacheHome.path()),
                  0); // the list's, and the neighbours' where searched
        const Result later = RunCli(command, "", QStringLiteral(MURMELI_CLI), cached);
        // All three runs are held to the reference byte for byte: exit status, standard output and
        // standard error.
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
    // A regular file given as the cache home, so that the "murmeli" folder cannot be made beneath
    // it.
    const QString blocked = scratch.filePath(QStringLiteral("file"));
    {
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a folder");
    }
    const QStringList command = {"match", "--dictionary", ShippedList()};
    // Without a text file the command reads standard input, here two words.
    const Result reference = RunCli(QStringList(command) << "--no-cache", "дом кот\n");
    // Two runs, so that a failed attempt to make the folder in the first leaves nothing that
    // changes the second.
    for (int run = 0; run < 2; ++run) {
        const Result result =
            RunCli(command, "дом кот\n", QStringLiteral(MURMELI_CLI), EnvironmentWith(blocked));
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, reference.out);
        EXPECT_EQ(result.err, "");
    }
}

// The cache files of a folder (the list's, its stamp, the neighbours'), by extension.
QString CacheFileEndingIn(const QString& cacheHome, const QString& extension) {
    const QStringList files = QDir(cacheHome + QStringLiteral("/murmeli"))
                                  .entryList({QStringLiteral("*") + extension}, QDir::Files);
    // The full path only when exactly one file has the extension, else an empty string, which the
    // callers assert against.
    return files.size() == 1 ? cacheHome + QStringLiteral("/murmeli/") + files.front() : QString();
}

// A named pipe where a cache file stands is refused without a wait: the commands write what
// they write without the cache.
TEST(CliCache, ACacheFileThatIsANamedPipeIsRefusedWithoutAWait) {
    QTemporaryDir cacheHome;
    const QProcessEnvironment cached = EnvironmentWith(cacheHome.path());
    const std::vector<QStringList> commands = {
        {"match", "--dictionary", ShippedList(), "--neighbours", "-"},
        {"pseudowords", "--dictionary", ShippedList(), "--length", "6", "--count", "5", "--seed",
         "4"},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        QStringList off = command;
        off.insert(1, QStringLiteral("--no-cache"));
        const Result reference = RunCli(off, "дом кот\n", QStringLiteral(MURMELI_CLI), cached);
        // Its output is not checked; it is there to write the .cache and .neighbours files that
        // the loop then swaps out.
        RunCli(command, "дом кот\n", QStringLiteral(MURMELI_CLI), cached); // writes the files
        for (const char* extension : {".cache", ".neighbours"}) {
            const QString file = CacheFileEndingIn(cacheHome.path(), extension);
            ASSERT_FALSE(file.isEmpty());
            ASSERT_TRUE(QFile::remove(file));
            // Opening a FIFO for reading waits for a writer, and none is ever opened here, so a
            // run that opened it as a file would hang.
            ASSERT_EQ(::mkfifo(file.toLocal8Bit().constData(), 0600), 0);
        }
        const Result result = RunCli(command, "дом кот\n", QStringLiteral(MURMELI_CLI), cached);
        EXPECT_EQ(result.exitCode, reference.exitCode);
        EXPECT_EQ(result.out, reference.out);
        EXPECT_EQ(result.err, reference.err);
    }
}

// Nanosecond modification time of the file, which the wait loop below compares field by field.
timespec ModifiedAt(const QString& file) {
    struct stat info {};
    ::stat(file.toLocal8Bit().constData(), &info);
    return info.st_mtim;
}

// A cache file cut short or written over in place while a run uses it: the run ends with a
// message and exit status 1 when what it must read is gone, never with SIGBUS, and never
// runs on for ever. (The neighbour file is opened after the list's, which the test waits
// for: cut short before that, it is no cache and the run writes what it writes without
// one.) The next run writes the file anew.
TEST(CliCache, ACacheFileChangedDuringARunIsACleanFailure) {
    using Change = std::function<void(const QString& file)>;
    const Change truncate = [](const QString& file) {
        // Keeps the first 4096 bytes and drops the rest, so whatever the run reads beyond them is
        // gone.
        ASSERT_EQ(::truncate(file.toLocal8Bit().constData(), 4096), 0);
    };
    // Makes a change that writes over everything from offset 4096 to the file's end, in place and
    // without changing its size: zeros, or, when random, 64-bit draws of a generator seeded 7, the
    // same bytes on every run.
    const auto overwrite = [](bool random) {
        return [random](const QString& file) {
            const int fd = ::open(file.toLocal8Bit().constData(), O_WRONLY);
            ASSERT_GE(fd, 0);
            struct stat info {};
            ASSERT_EQ(::fstat(fd, &info), 0);
            std::string bytes(static_cast<std::size_t>(info.st_size) - 4096, '\0');
            std::mt19937_64 draw(7);
            // Only whole 8-byte steps are drawn; a shorter tail stays zero.
            for (std::size_t i = 0; random && i + 8 <= bytes.size(); i += 8) {
                const std::uint64_t value = draw();
                std::memcpy(bytes.data() + i, &value, 8);
            }
            ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 4096),
                      static_cast<ssize_t>(bytes.size()));
            ::close(fd);
        };
    };
    struct Case {
        const char* name;
        QStringList command;
        const char* extension; // of the file changed
        Change change;
        // Ends asks only for exit status 0, not for the reference output; FailsOrAsWithout takes
        // either the failure message with status 1 or status 0 with the reference output.
        enum { Fails, Ends, FailsOrAsWithout } outcome; // Fails: with the message
    };
    // Many runs and many words, so that the process is still reading the cache file when it is
    // changed.
    const QStringList experiment = {
        "experiment", "--dictionary", ShippedList(), "--runs", "20000", "--seed", "3"};
    const QStringList pseudowords = {"pseudowords", "--dictionary", ShippedList(), "--length", "7",
                                     "--count",     "300",          "--seed",      "2"};
    const std::vector<Case> cases = {
        {"the list's file cut short", experiment, ".cache", truncate, Case::Fails},
        {"the list's file written over with zeros", experiment, ".cache", overwrite(false),
         Case::Ends},
        {"the list's file written over with noise", experiment, ".cache", overwrite(true),
         Case::Ends},
        {"the neighbour file cut short", pseudowords, ".neighbours", truncate,
         Case::FailsOrAsWithout},
        {"the neighbour file written over with noise", pseudowords, ".neighbours", overwrite(true),
         Case::Ends},
    };
    // One cache folder for all cases: the run at the end of each case rewrites the damaged file,
    // so the next case starts from a good cache.
    QTemporaryDir cacheHome;
    const QProcessEnvironment cached = EnvironmentWith(cacheHome.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList off = c.command;
        off.insert(1, QStringLiteral("--no-cache"));
        const Result reference = RunCli(off, "", QStringLiteral(MURMELI_CLI), cached);
        // Writes the cache files and the stamp for the watched run to load.
        RunCli(c.command, "", QStringLiteral(MURMELI_CLI), cached); // the files, checked
        const QString stamp = CacheFileEndingIn(cacheHome.path(), ".stamp");
        const QString file = CacheFileEndingIn(cacheHome.path(), c.extension);
        ASSERT_FALSE(stamp.isEmpty());
        ASSERT_FALSE(file.isEmpty());
        // The stamp's time before the watched run, so the loop can tell when that run has loaded
        // the cache.
        const timespec before = ModifiedAt(stamp);

        QProcess process;
        process.setProcessEnvironment(cached);
        process.start(QStringLiteral(MURMELI_CLI), c.command);
        ASSERT_TRUE(process.waitForStarted(10000));
        // The load marks the stamp's time: the file is in use from then on.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Polls every millisecond until the stamp's time differs from before, giving up after 20
        // seconds; the change is made either way.
        while (ModifiedAt(stamp).tv_nsec == before.tv_nsec &&
               ModifiedAt(stamp).tv_sec == before.tv_sec &&
               std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        c.change(file);
        // A run that has not ended within 60 seconds is killed and the case fails.
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            FAIL() << "the run did not end";
        }
        // A run ended by a signal such as SIGBUS has CrashExit as its exit status.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit); // no SIGBUS
        const std::string err = process.readAllStandardError().toStdString();
        const std::string out = process.readAllStandardOutput().toStdString();
        // A failure counts only with status 1 and a message that has both the cut-short text and
        // the changed file's path.
        const bool failed = process.exitCode() == 1 &&
                            err.find("was cut short while this run read it") != std::string::npos &&
                            err.find(file.toStdString()) != std::string::npos;
        switch (c.outcome) {
        case Case::Fails:
            EXPECT_TRUE(failed) << process.exitCode() << ": " << err;
            break;
        case Case::Ends:
            EXPECT_EQ(process.exitCode(), 0) << err;
            break;
        case Case::FailsOrAsWithout:
            EXPECT_TRUE(failed || (process.exitCode() == 0 && out == reference.out))
                << process.exitCode() << ": " << err;
            break;
        }
        // The next run must match the reference, which shows the damaged file was written anew
        // rather than used.
        const Result next = RunCli(c.command, "", QStringLiteral(MURMELI_CLI), cached);
        EXPECT_EQ(next.exitCode, reference.exitCode);
        EXPECT_EQ(next.out, reference.out);
    }
}

} // namespace
