// SPDX-License-Identifier: GPL-3.0-or-later
// The progress line of long commands: its text, when it is drawn and that it is erased
// (driven by a fake clock onto a fake terminal), and the built murmeli-cli drawing it on a
// pseudo-terminal, not on a pipe nor with --quiet, standard output unchanged.

#include "cli/io/progressline.h"
#include "clirun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A terminal's line as the bytes written leave it: a carriage return goes back to the
// line's start, every other byte is written over what stands there.
class FakeTerminal {
public:
    void Write(std::string_view bytes) {
        for (const char c : bytes) {
            if (c == '\r') {
                column_ = 0;
                continue;
            }
            if (column_ == line_.size()) {
                line_.push_back(c);
            } else {
                line_[column_] = c;
            }
            ++column_;
        }
    }
    // What shows on the line, without the spaces at its end.
    std::string Visible() const {
        const std::size_t end = line_.find_last_not_of(' ');
        return end == std::string::npos ? "" : line_.substr(0, end + 1);
    }
    std::size_t Columns() const { return line_.size(); }

private:
    std::string line_;
    std::size_t column_ = 0;
};

struct Drawn {
    double at;
    std::string visible;
};

// A progress line on a fake terminal and a clock the test sets.
struct Fixture {
    double now = 100;
    FakeTerminal terminal;
    std::vector<Drawn> drawn;

    ProgressLine Line(std::uint64_t total, int width = 0) {
        return ProgressLine(
            "experiment", "texts", ProgressLine::Measure::Count, total, [this] { return now; },
            [this](std::string_view bytes) {
                terminal.Write(bytes);
                drawn.push_back({now, terminal.Visible()});
            },
            width);
    }
};

TEST(ProgressLine, Texts) {
    using M = ProgressLine::Measure;
    struct Case {
        const char* label;
        const char* unit;
        M measure;
        std::uint64_t total;
        std::uint64_t done;
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {"experiment", "texts", M::Count, 20000, 5200, 4, // 14800 at 1300/s: 11.4 s
         "experiment: 5200/20000 texts (26%), 1300/s, 12 s left"},
        {"match", "", M::Bytes, 450'000'000, 120'500'000, 1.25,
         "match: 120.5/450.0 MB (26%), 96 MB/s, 4 s left"},
        {"match", "", M::Bytes, 0, 3'000'000, 1.5, "match: 3.0 MB, 2.0 MB/s"},
        {"pseudowords", "templates", M::Count, 2000, 3, 10, // 1997 at 0.3/s: 6656.7 s
         "pseudowords: 3/2000 templates (0%), 0.3/s, 1 h 50 min left"},
        {"speak", "characters", M::Count, 1000, 100, 20,
         "speak: 100/1000 characters (10%), 5.0/s, 3 min 00 s left"},
        {"experiment", "texts", M::Count, 10, 0, 2, "experiment: 0/10 texts (0%), 0.0/s"},
        {"experiment", "texts", M::Count, 10, 10, 2,
         "experiment: 10/10 texts (100%), 5.0/s, 0 s left"},
    };
    for (const Case& c : cases) {
        const ProgressLine line(c.label, c.unit, c.measure, c.total, [] { return 0.0; }, {});
        EXPECT_EQ(line.Text(c.done, c.seconds), c.text);
    }
}

// Updates every 10 ms: nothing in the first second, then a draw at most every 0.1 s, each
// showing the line for its moment whole (a shorter line leaves nothing of a longer one),
// and nothing left on the terminal after Finish.
TEST(ProgressLine, DrawnAfterASecondAtMostTenTimesASecondAndErased) {
    struct Case {
        const char* name;
        double seconds; // of work
        int width;
    };
    const Case cases[] = {{"short work", 0.99, 0},
                          {"long work, minutes left falling to seconds", 80, 0},
                          {"a narrow terminal", 5, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const double start = f.now;
        const std::uint64_t total = 1000;
        ProgressLine line = f.Line(total, c.width);
        const int steps = static_cast<int>(c.seconds * 100);
        for (int step = 1; step <= steps; ++step) {
            f.now = start + step * 0.01;
            const auto done = static_cast<std::uint64_t>(total * step / steps);
            const std::size_t before = f.drawn.size();
            line.Update(done);
            if (f.drawn.size() > before) {
                std::string expected = line.Text(done, f.now - start);
                if (c.width > 0) {
                    expected.resize(std::min<std::size_t>(expected.size(), c.width - 1));
                }
                EXPECT_EQ(f.drawn.back().visible, expected);
            }
        }
        line.Finish();
        line.Update(total);
        if (c.seconds < ProgressLine::FirstDraw) {
            EXPECT_TRUE(f.drawn.empty());
            continue;
        }
        ASSERT_GE(f.drawn.size(), 2u);
        EXPECT_GE(f.drawn.front().at - start, ProgressLine::FirstDraw - 1e-9);
        for (std::size_t k = 1; k + 1 < f.drawn.size(); ++k) {
            EXPECT_GE(f.drawn[k].at - f.drawn[k - 1].at, ProgressLine::DrawEvery - 1e-9);
        }
        // The last write erased the line: nothing shows, and the cursor is at its start.
        EXPECT_EQ(f.terminal.Visible(), "");
        if (c.width > 0) {
            EXPECT_LT(f.terminal.Columns(), static_cast<std::size_t>(c.width));
        }
    }
}

// A message on standard error while the line shows: Clear leaves a clean line, the next
// Update draws it again; an error that ends the work early (the destructor) erases it too.
TEST(ProgressLine, ClearedForAMessageAndErasedByTheDestructor) {
    Fixture f;
    {
        ProgressLine line = f.Line(100);
        f.now += 1.5;
        line.Update(10);
        ASSERT_FALSE(f.terminal.Visible().empty());
        line.Clear();
        EXPECT_EQ(f.terminal.Visible(), "");
        f.terminal.Write("\r"); // the cursor at the start, as Clear leaves it
        f.now += 0.2;
        line.Update(20);
        EXPECT_EQ(f.terminal.Visible(), line.Text(20, 1.7));
    }
    EXPECT_EQ(f.terminal.Visible(), "");
}

struct TerminalRun {
    int exitCode = -1;
    std::string out;      // standard output, a pipe
    std::string terminal; // what went to the terminal (standard error)
    double seconds = 0;
};

// Runs murmeli-cli with standard error (and input) on a pseudo-terminal and standard output
// on a pipe, its cache in the test's own folder as the other runs of the tool.
TerminalRun RunOnTerminal(const std::vector<std::string>& args) {
    TerminalRun run;
    int out[2];
    if (pipe(out) != 0) {
        ADD_FAILURE() << "no pipe";
        return run;
    }
    std::vector<char*> argv{const_cast<char*>(MURMELI_CLI)};
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    for (const QString& variable : CliEnvironment().toStringList()) {
        variables.push_back(variable.toStdString());
    }
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(out[1]);
    if (child < 0) {
        close(out[0]);
        ADD_FAILURE() << "no pseudo-terminal";
        return run;
    }
    pollfd fds[2] = {{master, POLLIN, 0}, {out[0], POLLIN, 0}};
    std::string* into[2] = {&run.terminal, &run.out};
    int open = 2;
    while (open > 0 && poll(fds, 2, 60000) > 0) {
        for (int k = 0; k < 2; ++k) {
            if (fds[k].fd < 0 || fds[k].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[k]->append(buffer, static_cast<std::size_t>(n));
            } else {
                // The end of the pipe; the terminal reads EIO once the child is gone.
                close(fds[k].fd);
                fds[k].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    for (const pollfd& fd : fds) {
        if (fd.fd >= 0) {
            close(fd.fd);
        }
    }
    return run;
}

// A run of some seconds: on a terminal the line shows and is gone at the end; with --quiet,
// and on a pipe, nothing; standard output the same byte for byte in every case.
TEST(ProgressLine, OnATerminalOnlyAndNeverOnStandardOutput) {
    const std::vector<std::string> args = {"experiment", "--runs", "80000", "--seed", "1"};
    const Result piped = RunCli({"experiment", "--runs", "80000", "--seed", "1"});
    ASSERT_EQ(piped.exitCode, 0);
    EXPECT_EQ(piped.err, "");

    const TerminalRun shown = RunOnTerminal(args);
    ASSERT_EQ(shown.exitCode, 0) << shown.terminal;
    EXPECT_EQ(shown.out, piped.out);
    if (shown.seconds < 1.2) {
        GTEST_SKIP() << "the run took " << shown.seconds << " s, too short for the line";
    }
    EXPECT_NE(shown.terminal.find("\rexperiment: "), std::string::npos) << shown.terminal;
    EXPECT_NE(shown.terminal.find("/80000 texts ("), std::string::npos) << shown.terminal;
    FakeTerminal terminal;
    terminal.Write(shown.terminal);
    EXPECT_EQ(terminal.Visible(), "") << shown.terminal;

    std::vector<std::string> quiet = args;
    quiet.push_back("--quiet");
    const TerminalRun silent = RunOnTerminal(quiet);
    ASSERT_EQ(silent.exitCode, 0) << silent.terminal;
    EXPECT_EQ(silent.out, piped.out);
    EXPECT_EQ(silent.terminal, "");
}

} // namespace
