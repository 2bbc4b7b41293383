// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What identifies a file as it was at one moment: its path, device, inode, size and the
// times of its last change of content and of status. The store keeps one for the list and
// the removed words it read, to tell whether the file on disk is still what it holds; the
// index cache keys its files by those of the files whose content makes the held entries.

#include <filesystem>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

struct FileIdentity {
    std::filesystem::path path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{}; // the time of the last change of status (ctime)
    bool exists = true; // false: no file, the rest unset

    // Of the file at path whose status is info.
    static FileIdentity Of(const std::filesystem::path& path, const struct stat& info);
    // Of the file at path now (links followed); exists false when there is none.
    static FileIdentity Of(const std::filesystem::path& path);
    // Whether two identities name one file in one state of its content: the same path,
    // both there or both not, and the same device, inode, size and modification time.
    static bool SameState(const FileIdentity& a, const FileIdentity& b);
};
