// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder of the index cache, held open, and the rules its files are taken by: only what
// the user alone can have written is read or written into, as ssh treats its own files.
//
// The folder is made 0700 when missing (an existing one of the user's that others could
// only read is narrowed to 0700); a folder that is not the user's, is a link, or that the
// group or others can write is no cache at all. A file in it is read only when it is a
// regular file of the user's that the group and others cannot write, opened without
// following a link and without blocking (a named pipe planted there is refused, not waited
// on). Every name is taken relative to the open folder, so that a folder swapped after the
// check cannot lead elsewhere. A file is written as a temporary one of the writing process,
// mode 0600, renamed over the name when complete.
//
// The folder is kept to a bound: after a new list's file is written, the groups of files of
// lists that are gone are removed, then the least recently used groups past the most recent
// KeptLists or past KeptBytes in all (the group just written is always kept), and temporary
// files left by runs that ended a day ago or more. A group's last use is the time of its
// file marked as its use (UseMark, which the index cache touches at each load), else the
// time it was last written.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <utility>

class CacheFolder {
public:
    static constexpr std::size_t KeptLists = 10;
    static constexpr std::uint64_t KeptBytes = 500ull * 1000 * 1000;

    // folder, when it is the user's alone; made (0700) first when create and it is missing.
    static std::optional<CacheFolder> Open(const std::filesystem::path& folder, bool create);

    CacheFolder(CacheFolder&& other) noexcept;
    CacheFolder& operator=(CacheFolder&& other) noexcept;
    CacheFolder(const CacheFolder&) = delete;
    CacheFolder& operator=(const CacheFolder&) = delete;
    ~CacheFolder();

    const std::filesystem::path& Path() const { return path_; }

    // The file name opened read-only when it is a regular file of the user's that only the
    // user can write, with its status in info; -1 else (no such file, or not to be trusted).
    int OpenTrusted(const std::string& name, struct stat& info) const;

    // Writes name anew: write gets a fresh temporary file's descriptor and says whether it
    // wrote it all; the file is then renamed over name. done, when given, gets the file's
    // status once it stands as name (before the descriptor is closed). Returns whether
    // name now holds what write wrote; a failure leaves no file behind.
    bool Replace(const std::string& name, const std::function<bool(int fd)>& write,
                 const std::function<void(const struct stat&)>& done = nullptr) const;

    // Removes name (a file the program wrote), if it is there.
    void Remove(const std::string& name) const;

    // Keeps the folder to its bound (see the top of this file). The files of one group are
    // named prefix, a stem without dots, then extensions; the group's main file is the stem
    // with mainExtension, and listGone says, reading it (an open descriptor), whether the
    // list it was made from is gone. kept: the stem of the group just written. Names
    // without prefix stay.
    void Prune(std::string_view prefix, std::string_view mainExtension,
               const std::function<bool(int fd)>& listGone, const std::string& kept) const;

    // A file of a group whose name ends so marks the group's last use by its time.
    static constexpr std::string_view UseMark = ".stamp";
    // The temporary files of Replace have this in their names.
    static constexpr std::string_view TemporaryMark = ".tmp-";

private:
    CacheFolder(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}

    std::filesystem::path path_;
    int fd_ = -1;
};

// Whether a file's status says it is a regular file of the user's that only the user can
// write.
bool OnlyTheUserWrites(const struct stat& info);

// Whether two statuses are of the same file in the same state: device, inode, size, and the
// times of the last change of content and of status.
bool SameFileState(const struct stat& a, const struct stat& b);
