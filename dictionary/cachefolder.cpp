// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/cachefolder.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <random>
#include <unistd.h>
#include <utility>
#include <vector>

bool OnlyTheUserWrites(const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 022) == 0;
}

// The state counts as changed even when size and modification time hold: a chmod moves the status
// change time, and a file renamed over the name has another inode.
bool SameFileState(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

namespace {

// Strictly later, so equal times give false; this keeps the sort below a strict weak ordering,
// newest first.
bool Later(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

} // namespace

// Errors in making the parent folders are ignored; mkdir's result alone matters, and EEXIST passes
// so that the checks on the opened folder decide.
std::optional<CacheFolder> CacheFolder::Open(const std::filesystem::path& folder, bool create) {
    if (create) {
        std::error_code error;
        std::filesystem::create_directories(folder.parent_path(), error);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            return std::nullopt;
        }
    }
    // O_NOFOLLOW fails on a link as the last part of the path, and O_DIRECTORY refuses anything
    // that is not a folder.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    // Made before the checks, so its destructor closes fd on each early return.
    CacheFolder opened(folder, fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 022) != 0) {
        return std::nullopt;
    }
    // Bits for group or others to read or enter are dropped; a failing fchmod is not treated as an
    // error.
    if ((info.st_mode & 077) != 0) {
        ::fchmod(fd, 0700); // others could read it: from now on they cannot
    }
    return opened;
}

// The moved-from object gets -1, so only one destructor closes the descriptor.
CacheFolder::CacheFolder(CacheFolder&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

CacheFolder& CacheFolder::operator=(CacheFolder&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

CacheFolder::~CacheFolder() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

int CacheFolder::OpenTrusted(const std::string& name, struct stat& info) const {
    // O_NONBLOCK keeps the open of a named pipe from waiting for a writer; the pipe then fails the
    // regular-file check.
    const int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    if (::fstat(fd, &info) != 0 || !OnlyTheUserWrites(info)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool CacheFolder::Replace(const std::string& name, const std::function<bool(int fd)>& write,
                          const std::function<void(const struct stat&)>& done) const {
    // The temporary name is name, TemporaryMark, the pid, a dash and a random number; O_EXCL makes
    // a clash with an existing file fail the call instead of reusing that file.
    std::random_device random;
    const std::string temporary = name + std::string(TemporaryMark) + std::to_string(::getpid()) +
                                  "-" + std::to_string(random());
    const int fd = ::openat(fd_, temporary.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    bool written = write(fd);
    // The rename runs only when write reported the whole content written.
    written = written && ::renameat(fd_, temporary.c_str(), fd_, name.c_str()) == 0;
    if (written && done) {
        struct stat info {};
        // After the rename, fstat on the still-open descriptor gives the status of the file that
        // now stands as name.
        if (::fstat(fd, &info) == 0) {
            done(info);
        }
    }
    // A failed close after the rename may mean the data never reached the disk, so the renamed
    // file goes; when write or rename failed, only the temporary file is removed.
    if (::close(fd) != 0 && written) {
        ::unlinkat(fd_, name.c_str(), 0); // what stands there may not be whole
        return false;
    }
    if (!written) {
        ::unlinkat(fd_, temporary.c_str(), 0);
    }
    return written;
}

void CacheFolder::Remove(const std::string& name) const {
    ::unlinkat(fd_, name.c_str(), 0);
}

void CacheFolder::Prune(std::string_view prefix, std::string_view mainExtension,
                        const std::function<bool(int fd)>& listGone,
                        const std::string& kept) const {
    struct Group {
        std::vector<std::string> names;
        std::uint64_t bytes = 0;
        timespec lastUse{};
        bool stamped = false;
    };
    // closedir closes the descriptor it was given, so the listing runs on a duplicate and fd_
    // stays open.
    const int listing = ::dup(fd_);
    if (listing < 0) {
        return;
    }
    DIR* const folder = ::fdopendir(listing);
    if (folder == nullptr) {
        ::close(listing);
        return;
    }
    std::map<std::string, Group> groups;
    const std::time_t dayAgo = std::time(nullptr) - 24 * 60 * 60;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        struct stat info {};
        // With AT_SYMLINK_NOFOLLOW, a link is counted by its own size.
        if (!name.starts_with(prefix) ||
            ::fstatat(fd_, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        if (name.find(TemporaryMark) != std::string_view::npos) {
            if (info.st_mtim.tv_sec < dayAgo) {
                ::unlinkat(fd_, entry->d_name, 0); // left by a run that ended long ago
            }
            continue;
        }
        // The group key is the name up to its first dot, prefix included: "p-ab.idx" and
        // "p-ab.stamp" both fall under "p-ab".
        Group& group = groups[std::string(name.substr(0, name.find('.')))];
        group.names.emplace_back(name);
        group.bytes += static_cast<std::uint64_t>(info.st_size);
        // A stamp's time is the group's last use; a group without one was used when last
        // written.
        const bool stamp = name.ends_with(UseMark);
        // The first stamp replaces any time taken from unstamped files. After that only later
        // stamps count, and before it only later unstamped files do. Example: .idx at t=5 and
        // .stamp at t=3 give lastUse 3 in either order.
        if (stamp && !group.stamped) {
            group.lastUse = info.st_mtim;
        } else if (stamp == group.stamped && Later(info.st_mtim, group.lastUse)) {
            group.lastUse = info.st_mtim;
        }
        group.stamped = group.stamped || stamp;
    }
    ::closedir(folder);

    const auto removeGroup = [this](const Group& group) {
        for (const std::string& name : group.names) {
            ::unlinkat(fd_, name.c_str(), 0);
        }
    };
    std::vector<std::pair<std::string, Group>> left;
    for (auto& [stem, group] : groups) {
        if (stem != kept) {
            struct stat info {};
            // A missing or untrusted main file gives fd -1, so the group is not treated as gone
            // and only the bounds below can remove it.
            const int fd = OpenTrusted(stem + std::string(mainExtension), info);
            const bool gone = fd >= 0 && listGone(fd);
            if (fd >= 0) {
                ::close(fd);
            }
            if (gone) {
                removeGroup(group);
                continue;
            }
        }
        left.emplace_back(stem, std::move(group));
    }
    // The group just written first, then the most recently used.
    std::sort(left.begin(), left.end(), [&kept](const auto& a, const auto& b) {
        if ((a.first == kept) != (b.first == kept)) {
            return a.first == kept;
        }
        return Later(a.second.lastUse, b.second.lastUse);
    });
    std::size_t lists = 0;
    std::uint64_t bytes = 0;
    for (const auto& [stem, group] : left) {
        // A group that would pass KeptBytes is removed, but smaller ones after it can still fit.
        // With 450 MB counted, a 100 MB group goes and a following 30 MB group stays, if fewer
        // than KeptLists are counted.
        if (stem == kept || (lists < KeptLists && bytes + group.bytes <= KeptBytes)) {
            ++lists;
            bytes += group.bytes;
        } else {
            removeGroup(group);
        }
    }
}
