// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/io/stagedoutput.h"

#include "cli/io/failure.h"
#include "cli/io/interruptguard.h"
#include "text/regularfile.h"
#include "text/translation.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t RandomLength = 6; // the XXXXXX of mkstemp

timespec Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

// Taken when the program starts: a temporary file older than this is not of this run.
const timespec ProgramStart = Now();

std::string ErrorText(int error) {
    return SystemErrorText(error);
}

bool IsTemporaryName(std::string_view name) {
    const std::string_view prefix = StagedOutput::TemporaryPrefix;
    if (name.size() != prefix.size() + RandomLength || !name.starts_with(prefix)) {
        return false;
    }
    for (const char c : name.substr(prefix.size())) {
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) {
            return false;
        }
    }
    return true;
}

bool OlderThanTheProgram(const struct stat& info) {
    return info.st_mtim.tv_sec < ProgramStart.tv_sec ||
           (info.st_mtim.tv_sec == ProgramStart.tv_sec &&
            info.st_mtim.tv_nsec < ProgramStart.tv_nsec);
}

// Removes the temporary files a killed run left in the folder: the user's own plain files
// of the exact pattern, older than this program, that no running writer holds locked.
void RemoveLeftTemporaries(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::path& path = entries->path();
        struct stat info {};
        if (!IsTemporaryName(path.filename().native()) || lstat(path.c_str(), &info) != 0 ||
            !S_ISREG(info.st_mode) || info.st_uid != geteuid() || !OlderThanTheProgram(info)) {
            continue;
        }
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat opened {};
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &opened) == 0 &&
            opened.st_dev == info.st_dev && opened.st_ino == info.st_ino) {
            unlink(path.c_str());
        }
        close(fd);
    }
}

// What standard output is, when it is a plain file: seekable, or appended to (each write
// goes to its end whatever the offset, so a writer cannot go back in it).
struct StandardOutputFile {
    bool file = false;
    bool appended = false;
};

StandardOutputFile StandardOutputKind() {
    struct stat info {};
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    if (fstat(STDOUT_FILENO, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
        lseek(STDOUT_FILENO, 0, SEEK_CUR) < 0) {
        return {};
    }
    return {true, (flags & O_APPEND) != 0};
}

// Why no file can be made in the folder, from the error of the attempt: the folder named,
// and what it is or lacks.
std::string FolderProblem(const std::filesystem::path& folder, int error) {
    const std::string name = folder.string();
    struct stat info {};
    switch (error) {
    case EACCES:
    case EPERM:
        return Args(Tr("file", "the folder %1 does not let this user create files in it (%2)"),
                    {name, ErrorText(error)});
    case ENOENT:
        return Args(Tr("file", "the folder %1 does not exist"), {name});
    case ENOTDIR:
        if (stat(folder.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
            return Args(Tr("file", "%1 is a file, not a folder"), {name});
        }
        return Args(Tr("file", "a part of %1 is a file, not a folder"), {name});
    case EROFS:
        return Args(Tr("file", "the folder %1 is on a read-only file system"), {name});
    case ENOSPC:
    case EDQUOT:
        return Args(Tr("file", "no room is left for a file in the folder %1 (%2)"),
                    {name, ErrorText(error)});
    default:
        return Args(Tr("file", "cannot create a file in the folder %1: %2"),
                    {name, ErrorText(error)});
    }
}

} // namespace

StagedOutput::StagedOutput(const std::string& path)
    : path_(path), name_(path == "-" ? Tr("file", "standard output") : path) {
    if (path == "-") {
        UseStandardOutput();
        return;
    }
    struct stat link {};
    struct stat info {};
    const bool named = lstat(path.c_str(), &link) == 0;
    const bool exists = named && stat(path.c_str(), &info) == 0;
    if (named && !exists) {
        // A link that leads nowhere: writing there would replace the link.
        try {
            WriteTarget(path);
        } catch (const FileError& error) {
            throw Failure(error.Bytes());
        }
    }
    if (exists && S_ISDIR(info.st_mode)) {
        throw Failure(Args(Tr("file", "cannot write %1: it is a folder"), {path}));
    }
    if (exists && S_ISSOCK(info.st_mode)) {
        throw Failure(
            Args(Tr("file", "cannot write %1: it is a socket, not a file or a device"), {path}));
    }
    if (exists && !S_ISREG(info.st_mode)) {
        // Renaming over a device or a named pipe would replace it: write to it, as the
        // user asked (/dev/null, /dev/stdout, a pipe that a reader waits on).
        OpenInPlace(path);
        return;
    }
    if (exists) {
        mode_ = info.st_mode & 07777;
        // A regular file through a link: only the user's own link to their own file has
        // that file replaced; any other is refused.
        try {
            path_ = WriteTarget(path).string();
        } catch (const FileError& error) {
            throw Failure(error.Bytes());
        }
    }
    OpenTemporary(path);
}

void StagedOutput::UseStandardOutput() {
    file_ = stdout;
    ownsFile_ = false;
    const StandardOutputFile kind = StandardOutputKind();
    seekable_ = kind.file && !kind.appended;
    if (kind.file) {
        std::fflush(stdout);
        struct stat info {};
        appended_ = kind.appended;
        streamStart_ = !appended_                         ? lseek(STDOUT_FILENO, 0, SEEK_CUR)
                       : fstat(STDOUT_FILENO, &info) == 0 ? info.st_size
                                                          : -1;
    }
}

void StagedOutput::OpenInPlace(const std::string& path) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) {
        const int error = errno;
        throw Failure(Args(Tr("file", "cannot write %1: %2"), {path, ErrorText(error)}));
    }
    seekable_ = false;
}

void StagedOutput::OpenTemporary(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    std::string pattern = (folder / TemporaryPrefix).string() + std::string(RandomLength, 'X');
    const int descriptor = mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        throw Failure(
            Args(Tr("file", "cannot write %1: %2"), {path, FolderProblem(folder, error)}));
    }
    temporary_ = pattern;
    InterruptGuard::WatchFile(temporary_);
    // Held until the file is closed: it tells a later run that the file is in use.
    flock(descriptor, LOCK_EX | LOCK_NB);
    file_ = fdopen(descriptor, "w+b");
    if (file_ == nullptr) {
        const int error = errno;
        close(descriptor);
        Discard();
        throw Failure(Args(Tr("file", "cannot write %1: %2"), {path, ErrorText(error)}));
    }
    RemoveLeftTemporaries(folder);
}

StagedOutput::~StagedOutput() {
    Discard();
}

void StagedOutput::Commit() {
    if (temporary_.empty()) {
        const bool written = std::fflush(file_) == 0 && !std::ferror(file_);
        const int error = errno;
        bool closed = true;
        int closeError = 0;
        if (ownsFile_) {
            closed = std::fclose(file_) == 0;
            closeError = errno;
        }
        file_ = nullptr;
        if (!written || !closed) {
            throw Failure(Args(Tr("file", "cannot write %1: %2"),
                               {name_, ErrorText(written ? closeError : error)}));
        }
        return;
    }
    // The file keeps its permissions; a new one gets those any other new file would
    // (mkstemp's are 0600).
    const mode_t mask = umask(0);
    umask(mask);
    const mode_t mode = mode_ ? *mode_ : 0666 & ~mask;
    const bool written =
        std::fflush(file_) == 0 && fchmod(fileno(file_), mode) == 0 && fsync(fileno(file_)) == 0;
    const int flushError = errno;
    if (!written) {
        Discard();
        throw Failure(Args(Tr("file", "cannot write %1: %2"), {path_, ErrorText(flushError)}));
    }
    // Renamed while still open, so that the lock holds until the name is gone.
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        Discard();
        throw Failure(Args(Tr("file", "cannot write %1: %2"), {path_, ErrorText(error)}));
    }
    InterruptGuard::ForgetFile();
    temporary_.clear();
    const bool closed = std::fclose(file_) == 0;
    const int closeError = errno;
    file_ = nullptr;
    if (!closed) {
        throw Failure(Args(Tr("file", "cannot write %1: %2"), {path_, ErrorText(closeError)}));
    }
}

void StagedOutput::Discard() {
    if (file_ != nullptr && !ownsFile_ && streamStart_ >= 0) {
        // A failed stream into a file (standard output sent to one, or appended to one):
        // what it wrote goes.
        std::fflush(file_);
        if (ftruncate(STDOUT_FILENO, streamStart_) == 0 && !appended_) {
            lseek(STDOUT_FILENO, streamStart_, SEEK_SET);
        }
    }
    if (file_ != nullptr && ownsFile_) {
        std::fclose(file_);
    }
    file_ = nullptr;
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
        InterruptGuard::ForgetFile();
    }
}
