// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/speech/voicelist.h"

#include "cli/io/failure.h"
#include "text/translation.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>

namespace {

// Writes until all of the text is out, trying again after a signal; on an error or a write of
// nothing it gives up quietly, since the child has nowhere else to report it.
void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

// A field of a line: no tab or line end inside it.
std::string Field(std::string text) {
    // A tab or line end in a voice's name would shift its fields or split its line, and the parent
    // keeps only lines of exactly three fields.
    for (char& c : text) {
        c = c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
    }
    return text;
}

// PR_SET_PDEATHSIG kills the child when the parent ends; the getppid check catches a parent that
// ended before that took effect.
[[noreturn]] void ListInChild(int out, pid_t parent, const std::optional<std::string>& dataFolder) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) {
        _exit(1);
    }
    // With the default action, a write into a pipe whose reader has gone ends the child instead of
    // failing.
    signal(SIGPIPE, SIG_DFL);
    const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nothing >= 0) {
        dup2(nothing, STDIN_FILENO);
        dup2(nothing, STDOUT_FILENO);
        dup2(nothing, STDERR_FILENO);
    }
    try {
        const SpeechSynth synth(dataFolder);
        std::string lines;
        for (const SpeechSynth::InstalledVoice& voice : synth.Voices()) {
            lines +=
                Field(voice.language) + "\t" + Field(voice.name) + "\t" + Field(voice.file) + "\n";
        }
        // The lines are all built before anything is written, so when Voices throws, nothing has
        // gone out and the "!" line is the first the parent reads.
        WriteAll(out, lines);
        _exit(0);
    } catch (const std::exception& failure) {
        // The parent knows this line by its leading "!"; the exit status 1 that follows is then
        // not reported.
        WriteAll(out, "!" + Field(failure.what()) + "\n");
    }
    _exit(1);
}

// Always gives at least one part, since the last part runs to the end: "a\tb\t" gives "a", "b" and
// "", and "" gives one empty part.
std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(separator, start);
        parts.push_back(line.substr(start, end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

} // namespace

std::vector<SpeechSynth::InstalledVoice>
InstalledVoices(const std::optional<std::string>& dataFolder) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        const int error = errno;
        throw Failure(Args(Tr("speech", "cannot start the speech synthesiser: %1"),
                           {SystemErrorText(error)}));
    }
    // Taken before the fork, so the child can compare it with its own getppid.
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        ListInChild(pipeEnds[1], parent, dataFolder);
    }
    // Kept at once: close may change errno.
    const int forkError = errno;
    // The parent must close its copy of the write end, or read would never see the end of the pipe
    // after the child exits.
    close(pipeEnds[1]);
    if (child < 0) {
        close(pipeEnds[0]);
        throw Failure(Args(Tr("speech", "cannot start the speech synthesiser: %1"),
                           {SystemErrorText(forkError)}));
    }
    std::string text;
    char buffer[4096];
    while (true) {
        const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    // Waited for only after reading to the end: a child with more lines than the pipe holds would
    // otherwise block writing while the parent blocked waiting.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The message runs from after "!" to the first line end: "!no data\n" gives "no data"; without
    // a line end, find gives npos and the rest of the text is taken.
    if (text.starts_with("!")) {
        throw Failure(text.substr(1, text.find('\n') - 1));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw Failure(WIFSIGNALED(status)
                          ? "the speech synthesiser crashed while listing its voices (signal " +
                                std::to_string(WTERMSIG(status)) + ")"
                          : std::string("the speech synthesiser failed while listing its voices"));
    }
    std::vector<SpeechSynth::InstalledVoice> voices;
    for (const std::string& line : Split(text, '\n')) {
        const std::vector<std::string> fields = Split(line, '\t');
        // The empty part after the last line end, and any other line without three fields, is
        // skipped.
        if (fields.size() == 3) {
            voices.push_back({fields[0], fields[1], fields[2]});
        }
    }
    return voices;
}
