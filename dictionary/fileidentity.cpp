// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/fileidentity.h"

// Copies the status fields across unchanged; exists is true because info comes from a stat that
// succeeded.
FileIdentity FileIdentity::Of(const std::filesystem::path& path, const struct stat& info) {
    return {path, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim, true};
}

FileIdentity FileIdentity::Of(const std::filesystem::path& path) {
    struct stat info {};
    // Any stat failure, not only a missing file, gives an identity holding just the path, with
    // exists false.
    if (::stat(path.c_str(), &info) != 0) {
        FileIdentity none;
        none.path = path;
        none.exists = false;
        return none;
    }
    return Of(path, info);
}

bool FileIdentity::SameState(const FileIdentity& a, const FileIdentity& b) {
    if (a.path != b.path || a.exists != b.exists) {
        return false;
    }
    // Two absent files at one path count as one state; the change time is not compared.
    return !a.exists ||
           (a.device == b.device && a.inode == b.inode && a.size == b.size &&
            a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec);
}
