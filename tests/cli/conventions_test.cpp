// SPDX-License-Identifier: GPL-3.0-or-later
// Small behaviours that users know from other tools, one row each, through the built
// binary: an interval of a share within 0 to 100, no negative zero, help of an unknown
// command, how to list the voices, what a verse line holds, a Windows-1251 text read as
// UTF-8, a terminal on standard input, the completion the package recommends.

#include "clirun.h"
#include "support/texts.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Looks for dic.txt in the folder of the built binary whose path MURMELI_CLI holds, so every row
// runs against the list shipped beside the program.
QString ShippedList() {
    return QFileInfo(QStringLiteral(MURMELI_CLI)).dir().filePath(QStringLiteral("dic.txt"));
}

// Every figure of the columns named in the CSV text's header.
std::vector<double> CsvFigures(const std::string& csv, const std::vector<std::string>& names) {
    const auto rows = ParseCsv(csv);
    std::vector<double> figures;
    // With no rows there is no header either, so the result is empty and the caller's size check
    // reports it.
    if (rows.empty()) {
        return figures;
    }
    // The first row is the header; each column named in names contributes all of its figures in
    // turn, so with header ci95_low,ci95_high and two data rows the result is both lows, then both
    // highs.
    for (std::size_t c = 0; c < rows[0].size(); ++c) {
        if (std::find(names.begin(), names.end(), rows[0][c]) == names.end()) {
            continue;
        }
        for (std::size_t r = 1; r < rows.size(); ++r) {
            // Rows shorter than the header and empty cells are skipped rather than read; std::stod
            // throws on a cell that is not a number, which fails the test.
            if (c < rows[r].size() && !rows[r][c].empty()) {
                figures.push_back(std::stod(rows[r][c]));
            }
        }
    }
    return figures;
}

TEST(CliConventions, SmallThingsBehaveAsUsersExpect) {
    const QString list = ShippedList();
    // One invocation: the arguments, the bytes fed to standard input, the exit status expected, a
    // piece that standard error must contain, and an optional check of the whole Result.
    struct Row {
        const char* name;
        QStringList args;
        std::string input;
        int exitCode;
        std::string err;                            // in standard error; empty: not checked
        std::function<void(const Result&)> check{}; // more about the outputs
    };
    const Row rows[] = {
        {"a share's interval of two texts stays within 0 to 100 (a t interval reaches -28)",
         {"experiment", "--runs", "2", "--seed", "1", "--format", "csv", "--dictionary", list},
         "",
         0,
         "",
         [](const Result& r) {
             // Both interval ends of every row are gathered, and at least 12 figures must be
             // found, so a table that drops its intervals fails instead of passing with nothing to
             // check.
             const std::vector<double> ends = CsvFigures(r.out, {"ci95_low", "ci95_high"});
             ASSERT_GE(ends.size(), 12u) << r.out;
             for (const double end : ends) {
                 EXPECT_GE(end, 0) << r.out;
                 EXPECT_LE(end, 100) << r.out;
             }
         }},
        {"no negative zero in the pseudo-words' table (a difference of -0.001)",
         {"pseudowords", "--like", "еноле", "--count", "20", "--seed", "1", "--quiet",
          "--dictionary", list},
         "",
         0,
         "",
         [](const Result& r) {
             // A tiny negative difference must print as 0.00 without a sign; the second check
             // makes sure a plain 0.00 does end some line, so the first cannot pass just because
             // no zero was printed.
             EXPECT_EQ(r.out.find("-0.00"), std::string::npos) << r.out;
             EXPECT_NE(r.out.find(" 0.00\n"), std::string::npos) << r.out;
         }},
        {"help of an unknown command", {"help", "nosuch"}, "", 2, "unknown command 'nosuch'"},
        {"help of a command",
         {"help", "prose"},
         "",
         0,
         "",
         [](const Result& r) {
             EXPECT_TRUE(r.out.starts_with("Usage: murmeli-cli prose")) << r.out;
         }},
        {"help of help",
         {"help", "help"},
         "",
         0,
         "",
         [](const Result& r) { EXPECT_NE(r.out.find("pseudowords"), std::string::npos); }},
        {"help of two commands", {"help", "prose", "verse"}, "", 2, "help takes one command name"},
        {"a voice that is not installed says how to list them",
         {"speak", "--voice", "xx", "-o", "/dev/null"},
         "огат",
         1,
         "no voice 'xx' is installed in ",
         [](const Result& r) {
             // Beyond saying that xx is missing, the error must name the command that lists the
             // voices.
             EXPECT_NE(r.err.find("murmeli-cli speak --list-voices lists the installed voices"),
                       std::string::npos)
                 << r.err;
         }},
        {"the installed voices",
         {"speak", "--list-voices"},
         "",
         0,
         "",
         [](const Result& r) {
             // The text table starts with its header and has a row for the ru voice, and no line
             // may end in padding.
             EXPECT_TRUE(r.out.starts_with("voice ")) << r.out;
             EXPECT_NE(r.out.find("\nru "), std::string::npos) << r.out;
             EXPECT_EQ(r.out.find(" \n"), std::string::npos) << "spaces at a line end";
         }},
        {"the installed voices as CSV",
         {"speak", "--list-voices", "--format", "csv"},
         "",
         0,
         "",
         [](const Result& r) {
             EXPECT_TRUE(r.out.starts_with("voice,name,file\n")) << r.out;
             EXPECT_NE(r.out.find("\nru,"), std::string::npos) << r.out;
         }},
        {"the voices are listed, not spoken",
         {"speak", "--list-voices", "--voice", "ru"},
         "",
         2,
         "--voice does not go with --list-voices"},
        {"what a verse line holds",
         {"verse", "--help"},
         "",
         0,
         "",
         [](const Result& r) {
             // The wrapped help is pinned together with its line break and the indentation of the
             // continuation, so any change to where the text wraps shows here.
             EXPECT_NE(r.out.find("a masculine rhyme adds one, a\n                           "
                                  "feminine two: a line holds N + 1 or N + 2 syllables"),
                       std::string::npos)
                 << r.out;
         }},
        {"Windows-1251 read as UTF-8 suggests --encoding cp1251",
         {"match", "--dictionary", list},
         W("кошка и собака\n"),
         1,
         "not valid UTF-8 (the first bad byte is at offset 0, counted from 0); bad bytes "
         "separate words; its bytes read as Windows-1251 Cyrillic: give --encoding cp1251\n"},
        {"UTF-8 with one bad byte suggests nothing",
         {"match", "--dictionary", list},
         "кошка\xFFи собака\n",
         0,
         "bad bytes separate words\n"},
        {"standard input that is no terminal is read without a word",
         {"match", "--dictionary", list},
         "кошка\n",
         0,
         "",
         [](const Result& r) { EXPECT_EQ(r.err, ""); }},
    };
    // Each row runs the binary once; SCOPED_TRACE labels any failure with the row's name, and a
    // wrong exit status prints standard error.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Result result = RunCli(row.args, row.input);
        EXPECT_EQ(result.exitCode, row.exitCode) << result.err;
        // An empty err leaves standard error unchecked; otherwise it is a substring match, so the
        // trailing newline in the one-bad-byte row is what rules out a cp1251 suggestion after
        // 'words'.
        if (!row.err.empty()) {
            EXPECT_NE(result.err.find(row.err), std::string::npos) << result.err;
        }
        if (row.check) {
            row.check(result);
        }
    }
}

// A terminal on standard input: match says that it reads it, then reads what is typed up to
// the end of the text (Ctrl-D).
TEST(CliConventions, MatchOnATerminalSaysItReadsStandardInput) {
    int terminal = -1;
    int side = -1;
    // openpty gives a connected pair: the child reads from side, so its standard input is a
    // terminal, and the test types into terminal.
    ASSERT_EQ(openpty(&terminal, &side, nullptr, nullptr, nullptr), 0) << std::strerror(errno);
    int errors[2];
    int output[2];
    // Separate pipes for standard error and standard output let the test wait for the notice
    // before typing, then read the report on its own.
    ASSERT_EQ(pipe(errors), 0);
    ASSERT_EQ(pipe(output), 0);
    const std::string list = ShippedList().toStdString();
    const std::string cache = ScratchCacheFolder().toStdString();
    const pid_t child = fork();
    if (child == 0) {
        // Runs in the child only: the cache goes to a scratch folder, and the dup2 calls put the
        // terminal on standard input and the pipes on output and error.
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        dup2(side, STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        dup2(errors[1], STDERR_FILENO);
        execl(MURMELI_CLI, MURMELI_CLI, "match", "--dictionary", list.c_str(),
              static_cast<char*>(nullptr));
        // Reached only if execl fails; _exit leaves the forked copy without running the test
        // process's exit handlers.
        _exit(127);
    }
    // The parent drops its copies of the child's ends; with the write ends closed, read returns 0
    // once the child has exited, which ends the loops below.
    close(side);
    close(errors[1]);
    close(output[1]);
    // The notice comes before anything is typed.
    std::string err;
    // One 30-second deadline covers both waits, which poll in one-second slices.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Reads standard error until one whole line has arrived or the pipe closes.
    while (err.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd wait{errors[0], POLLIN, 0};
        if (poll(&wait, 1, 1000) > 0) {
            char buffer[512];
            const ssize_t n = read(errors[0], buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            err.append(buffer, static_cast<std::size_t>(n));
        }
    }
    EXPECT_EQ(err, "murmeli-cli: reading standard input from the terminal; end the text with "
                   "Ctrl-D (or give a file)\n");
    // 0x04 is Ctrl-D; typed after the newline, it makes the child's next read of the terminal
    // return no bytes, which is the end of the text.
    const std::string typed = "кошка и собака\n\x04";
    ASSERT_EQ(write(terminal, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    // The report, once the one Ctrl-D has ended the text; a run that waits on is killed.
    std::string out;
    // Collects standard output until the pipe closes at the child's exit; if the deadline passes
    // first, the child is killed so that waitpid below does not hang.
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd wait{output[0], POLLIN, 0};
        if (poll(&wait, 1, 1000) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t n = read(output[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    if (std::chrono::steady_clock::now() >= deadline) {
        ADD_FAILURE() << "match still waits after the end of the text";
        kill(child, SIGKILL);
    }
    int status = 0;
    // Reaps the child whether it exited or was killed; a killed child fails the WIFEXITED check.
    waitpid(child, &status, 0);
    close(terminal);
    close(errors[0]);
    close(output[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The three typed words give "words: 3" as the report's first line.
    EXPECT_TRUE(out.starts_with("words: 3\n")) << out;
}

// The package of the tool recommends the completion its shell scripts need.
TEST(CliConventions, ThePackageRecommendsBashCompletion) {
    const std::string control = ReadBytes(std::string(MURMELI_SOURCE_DIR) + "/debian/control");
    // The stanza runs from the package's own line to the next blank line; with no blank line after
    // it, next is npos and substr takes the rest of the file.
    const std::size_t package = control.find("Package: murmeli-cli\n");
    ASSERT_NE(package, std::string::npos);
    const std::size_t next = control.find("\n\n", package);
    const std::string stanza = control.substr(package, next - package);
    // The newline on each side demands a Recommends line that is exactly bash-completion.
    EXPECT_NE(stanza.find("\nRecommends: bash-completion\n"), std::string::npos) << stanza;
}

} // namespace
