// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an interrupted speak leaves behind: nothing, and no speech process of its own.
//
// WatchFile and WatchChild name a temporary file to remove and a child process to kill
// should SIGINT, SIGTERM or SIGHUP arrive; the handler does both and then lets the signal
// take its usual course, so the exit status tells of it. A signal that was ignored when the
// program started (nohup, a background job of a script) stays ignored: the handlers are
// installed, at the first Watch, only for the others. Forget clears a name once the file is
// in place or the child gone. A child just forked calls InheritedDispositions to take back
// the dispositions the program started with.

#include <string>

#include <sys/types.h>

class InterruptGuard {
public:
    static void WatchFile(const std::string& path);
    static void ForgetFile();
    static void WatchChild(pid_t child);
    static void ForgetChild();
    static void InheritedDispositions();
};
