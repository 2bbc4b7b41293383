// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lock that makes a change of a file one read-modify-write: an exclusive advisory lock
// (flock) on "<name>.lock" beside the file, taken before the file is read and held until
// its new content is renamed into place. Every window and tool that changes the word list
// or the removed words takes it, so that two changes never overlap and neither undoes the
// other. The lock file is made when first needed and stays (removing it would let two
// programs lock two different files); it must be a regular file.
//
// A lock held longer than Patience (another program stopped while changing the file) ends
// the wait with a FileError that says so, rather than freezing the program.

#include <chrono>
#include <filesystem>

class FileLock {
public:
    static constexpr std::chrono::seconds Patience{60};

    // Takes the lock of file (the file that is replaced, links resolved). A FileError names
    // the lock file when it cannot be made, opened or locked.
    explicit FileLock(const std::filesystem::path& file);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // "<file>.lock".
    static std::filesystem::path LockPath(const std::filesystem::path& file);

private:
    int fd_ = -1;
};
