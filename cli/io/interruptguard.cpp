// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/io/interruptguard.h"

#include <climits>
#include <csignal>
#include <cstring>
#include <iterator>

#include <unistd.h>

namespace {

// The signals the guard handles; Started keeps, at the same index, the disposition each of them
// had before Install.
constexpr int Watched[] = {SIGINT, SIGTERM, SIGHUP};

// What the handler reads: set before it can run, cleared before they go stale.
char PendingPath[PATH_MAX + 1] = {};
volatile sig_atomic_t PendingChild = 0;

struct sigaction Started[sizeof Watched / sizeof Watched[0]];
bool Installed = false;

// Runs as the signal handler and touches only the static state, through kill, unlink, sigaction
// and raise; the signal is raised again under its default action so that the process ends the way
// that signal would have ended it.
void RemovePendingAndStop(int signal) {
    if (PendingChild > 0) {
        kill(static_cast<pid_t>(PendingChild), SIGKILL);
    }
    if (PendingPath[0] != '\0') {
        unlink(PendingPath);
    }
    struct sigaction initial {};
    initial.sa_handler = SIG_DFL;
    sigemptyset(&initial.sa_mask);
    sigaction(signal, &initial, nullptr);
    raise(signal);
}

void Install() {
    if (Installed) {
        return;
    }
    // Set before the loop, so a later Watch never saves this program's own handler as the
    // disposition it started with.
    Installed = true;
    for (std::size_t i = 0; i < std::size(Watched); ++i) {
        sigaction(Watched[i], nullptr, &Started[i]);
        // A signal ignored at start stays ignored, yet its saved entry is still put back by
        // InheritedDispositions.
        if (Started[i].sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction handler {};
        handler.sa_handler = RemovePendingAndStop;
        sigfillset(&handler.sa_mask); // one handler at a time
        sigaction(Watched[i], &handler, nullptr);
    }
}

} // namespace

void InterruptGuard::WatchFile(const std::string& path) {
    Install();
    // A path too long for the buffer is not watched, and an earlier path stays watched.
    if (path.empty() || path.size() > PATH_MAX) {
        return;
    }
    // The first byte is cleared first and written last, so a handler running in between sees no
    // path or the whole new one; the copy of path.size() bytes from the second character takes the
    // terminating NUL too.
    PendingPath[0] = '\0';
    std::memcpy(PendingPath + 1, path.c_str() + 1, path.size()); // the rest, then the start
    PendingPath[0] = path.empty() ? '\0' : path[0];
}

void InterruptGuard::ForgetFile() {
    PendingPath[0] = '\0';
}

void InterruptGuard::WatchChild(pid_t child) {
    Install();
    PendingChild = child;
}

void InterruptGuard::ForgetChild() {
    PendingChild = 0;
}

void InterruptGuard::InheritedDispositions() {
    PendingChild = 0;
    PendingPath[0] = '\0';
    if (!Installed) {
        return;
    }
    for (std::size_t i = 0; i < std::size(Watched); ++i) {
        sigaction(Watched[i], &Started[i], nullptr);
    }
}
