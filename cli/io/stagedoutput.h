// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file a command writes, put in place only when it is whole; or a stream.
//
// For a path the bytes go to a temporary file of its own in the same folder,
// ".murmeli-wav-XXXXXX" (short, so that any name the folder takes can be the target),
// which Commit renames over the path in one step (over the file a symbolic link points
// to, not the link, when the link is the user's own, or root's such as /dev/stdout, and
// the file the user's own; any other link, and one that leads nowhere, is refused). Until then the
// path keeps what it held, and a failure or an interrupt removes the temporary file: no partial
// file is left behind. The writer holds a lock on its temporary file; one of that exact pattern
// that no one holds, that is the user's own and older than the running program was left by a run
// that was killed, and is removed when the next one starts in that folder.
//
// Standard output ("-") and a path that is no plain file (/dev/null, a named pipe) are
// streams: the bytes go there as they are written (Seekable says whether a writer may go
// back to its start, as it may when standard output is a file it does not append to). A
// file standard output is sent or appended to is cut back to where the stream began when
// the stream fails. A path naming a folder or a socket is refused at once; a folder that
// cannot take the file is named with the reason.

#include <cstdio>
#include <optional>
#include <string>

#include <sys/types.h>

class StagedOutput {
public:
    // The prefix of the temporary files, followed by six letters or digits.
    static constexpr const char* TemporaryPrefix = ".murmeli-wav-";

    // A Failure naming the path when it is a folder or its folder cannot take a file.
    explicit StagedOutput(const std::string& path);
    ~StagedOutput();
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    // Open for writing.
    std::FILE* File() const { return file_; }
    bool Seekable() const { return seekable_; }
    // The path, or "standard output".
    const std::string& Name() const { return name_; }
    // Written to a temporary file until Commit: the path keeps what it holds till then.
    bool Staged() const { return !temporary_.empty(); }

    void Commit();

private:
    // Writes to standard output, noting where it stands when it is a file.
    void UseStandardOutput();
    // Writes to path itself (a device or a named pipe); throws Failure when it cannot.
    void OpenInPlace(const std::string& path);
    // Writes to a new temporary file beside path_, renamed over it by Commit; path names
    // the file in a failure's message.
    void OpenTemporary(const std::string& path);
    void Discard();

    std::string path_; // where the file goes: "-" or the path, links resolved
    std::string name_;
    std::string temporary_; // empty for a stream
    std::FILE* file_ = nullptr;
    bool ownsFile_ = true; // not standard output
    bool seekable_ = true;
    off_t streamStart_ = -1;     // where standard output stood, when it is a file
    bool appended_ = false;      // standard output appends to that file
    std::optional<mode_t> mode_; // of the file replaced
};
