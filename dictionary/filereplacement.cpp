// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/filereplacement.h"

#include "text/fileerror.h"
#include "text/regularfile.h"
#include "text/translation.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::string_view TemporaryMark = ".murmeli-";
constexpr std::size_t TemporaryRandomLength = 6; // the XXXXXX of mkstemp

QString SystemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A failure to write the new content of file.
[[noreturn]] void Fail(int error, const std::filesystem::path& file) {
    throw FileError(QStringLiteral("Не удаётся записать файл %1: ") + SystemText(error),
                    QTr("dictionary", "cannot write %1: ") + SystemText(error), file);
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
}

bool LettersOrDigits(std::string_view text) {
    for (const char c : text) {
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) {
            return false;
        }
    }
    return true;
}

// Whether entry is a temporary file of a replacement of name that no running program
// writes: "<name>.murmeli-" and six letters or digits (as earlier versions named them), or
// "<name>.murmeli-PID-" and six letters or digits when no process PID is running. Called
// with the file's lock held, so no replacement of this program is under way.
bool IsLeftTemporary(std::string_view entry, std::string_view name) {
    const std::size_t prefix = name.size() + TemporaryMark.size();
    if (entry.size() < prefix + TemporaryRandomLength || !entry.starts_with(name) ||
        entry.substr(name.size(), TemporaryMark.size()) != TemporaryMark) {
        return false;
    }
    const std::string_view rest = entry.substr(prefix);
    if (rest.size() == TemporaryRandomLength) {
        return LettersOrDigits(rest);
    }
    const std::size_t dash = rest.size() - TemporaryRandomLength - 1;
    if (rest[dash] != '-' || !LettersOrDigits(rest.substr(dash + 1)) || dash == 0 || dash > 10) {
        return false;
    }
    long long pid = 0;
    for (const char c : rest.substr(0, dash)) {
        if (c < '0' || c > '9') {
            return false;
        }
        pid = pid * 10 + (c - '0');
    }
    if (pid <= 0 || pid > 0x7fffffff) {
        return false;
    }
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void RemoveLeftTemporaries(const std::filesystem::path& folder, const std::string& name) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::directory_entry& entry = *entries;
        std::error_code statusError;
        if (IsLeftTemporary(entry.path().filename().native(), name) &&
            entry.symlink_status(statusError).type() == std::filesystem::file_type::regular) {
            std::filesystem::remove(entry.path(), statusError);
        }
    }
}

void SyncFolder(const std::filesystem::path& folder, const std::filesystem::path& file) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        Fail(errno, file);
    }
    // Some file systems cannot sync a folder (EINVAL): they order renames themselves.
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0 && error != EINVAL) {
        Fail(error, file);
    }
}

// A new file beside the one it replaces, written and then renamed over it. On any failure
// it is removed and a FileError naming file is thrown.
class Replacement {
public:
    Replacement(const std::filesystem::path& target, const std::filesystem::path& file)
        : file_(file), temporary_(target.native()) {
        // Named for this process: no other replacement takes it for one left behind.
        temporary_ += TemporaryMark;
        temporary_ += std::to_string(::getpid()) + "-";
        temporary_ += std::string(TemporaryRandomLength, 'X');
        fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
        if (fd_ < 0) {
            const int error = errno;
            const std::filesystem::path folder = FolderOf(target);
            throw FileError(QStringLiteral("Не удаётся создать временный файл в папке %1: ") +
                                SystemText(error),
                            QTr("dictionary", "cannot create a temporary file in %1: ") +
                                SystemText(error),
                            folder);
        }
    }

    // The owner, group and permissions of old (the file replaced; nullptr for none). As
    // root the list keeps its owner and group; then the permissions, which a change of
    // owner may have narrowed. A new file gets what the umask leaves.
    void TakeOwnerAndMode(const struct stat* old) {
        if (old != nullptr && ::geteuid() == 0 && ::fchown(fd_, old->st_uid, old->st_gid) != 0) {
            Discard(errno);
        }
        mode_t mode = 0;
        if (old != nullptr) {
            mode = old->st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        if (::fchmod(fd_, mode) != 0) {
            Discard(errno);
        }
    }

    void Write(std::string_view bytes) {
        for (std::size_t written = 0; written < bytes.size();) {
            const ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                Discard(errno);
            }
            if (n == 0) {
                Discard(EIO);
            }
            written += static_cast<std::size_t>(n);
        }
    }

    // Copies the bytes of a tail of a file (up to its end when it is shorter), through
    // buffer.
    void Copy(const FileTail& tail, std::vector<char>& buffer) {
        const int from = ::open(tail.file.c_str(), O_RDONLY | O_CLOEXEC);
        if (from < 0) {
            const int error = errno;
            ::close(fd_);
            open_ = false;
            ::unlink(temporary_.c_str());
            throw ReadError(tail.file, error);
        }
        buffer.resize(std::size_t{1} << 20);
        std::uint64_t at = tail.offset;
        while (at < tail.end) {
            const std::size_t wanted =
                static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), tail.end - at));
            const ssize_t n = ::pread(from, buffer.data(), wanted, static_cast<off_t>(at));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                const int error = errno;
                ::close(from);
                Discard(error);
            }
            if (n == 0) {
                break;
            }
            Write(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
            at += static_cast<std::uint64_t>(n);
        }
        ::close(from);
    }

    // Makes the content durable and renames the file over target.
    void Finish(const std::filesystem::path& target) {
        if (::fsync(fd_) != 0) {
            Discard(errno);
        }
        open_ = false;
        if (::close(fd_) != 0) {
            Discard(errno);
        }
        if (::rename(temporary_.c_str(), target.c_str()) != 0) {
            const int error = errno;
            ::unlink(temporary_.c_str());
            throw FileError(QStringLiteral("Не удаётся заменить файл %1: ") + SystemText(error),
                            QTr("dictionary", "cannot replace %1: ") + SystemText(error), file_);
        }
    }

private:
    [[noreturn]] void Discard(int error) {
        if (open_) {
            ::close(fd_);
        }
        ::unlink(temporary_.c_str());
        Fail(error, file_);
    }

    const std::filesystem::path& file_;
    std::string temporary_;
    int fd_ = -1;
    bool open_ = true;
};

} // namespace

void ReplaceFileContent(const std::filesystem::path& file, std::string_view content,
                        const FileTail* tail) {
    std::vector<ContentPiece> pieces{content};
    if (tail != nullptr) {
        pieces.emplace_back(*tail);
    }
    ReplaceFileContent(file, pieces);
}

void ReplaceFileContent(const std::filesystem::path& file,
                        const std::vector<ContentPiece>& pieces) {
    const std::filesystem::path target = WriteTarget(file);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        const int error = errno; // the file may not be changed: leave it alone
        throw FileError(QStringLiteral("Файл %1 не изменён: он закрыт для записи (") +
                            SystemText(error) + ')',
                        QTr("dictionary", "cannot change %1: this user may not write it (") +
                            SystemText(error) + ')',
                        file);
    }

    Replacement replacement(target, file);
    replacement.TakeOwnerAndMode(exists ? &old : nullptr);
    std::vector<char> buffer;
    for (const ContentPiece& piece : pieces) {
        if (const auto* bytes = std::get_if<std::string_view>(&piece)) {
            replacement.Write(*bytes);
        } else {
            replacement.Copy(std::get<FileTail>(piece), buffer);
        }
    }
    replacement.Finish(target);

    RemoveLeftTemporaries(FolderOf(target), target.filename().native());
    SyncFolder(FolderOf(target), file);
}
