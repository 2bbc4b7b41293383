// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/filereplacement.h"

#include "text/fileerror.h"

#include <QString>

#include <algorithm>
#include <cerrno>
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

[[noreturn]] void Fail(int error, const std::filesystem::path& file) {
    throw FileError(QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral(": %1"), file);
}

// "<name>.murmeli-" followed by six ASCII letters or digits.
bool IsLeftTemporary(std::string_view entry, std::string_view name) {
    const std::size_t prefix = name.size() + TemporaryMark.size();
    if (entry.size() != prefix + TemporaryRandomLength || !entry.starts_with(name) ||
        entry.substr(name.size(), TemporaryMark.size()) != TemporaryMark) {
        return false;
    }
    for (const char c : entry.substr(prefix)) {
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) {
            return false;
        }
    }
    return true;
}

void RemoveLeftTemporaries(const std::filesystem::path& folder, const std::string& name) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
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
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    // A symbolic link keeps pointing at the list: the file it points to is replaced.
    std::filesystem::path target = file;
    std::error_code linkError;
    if (std::filesystem::is_symlink(file, linkError)) {
        const std::filesystem::path resolved = std::filesystem::canonical(file, linkError);
        if (!linkError) {
            target = resolved;
        }
    }

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        Fail(errno, file); // the list may not be changed: leave it alone
    }

    std::string temporary = target.native();
    temporary += TemporaryMark;
    temporary += std::string(TemporaryRandomLength, 'X');
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        Fail(errno, file);
    }
    bool open = true;
    const auto discard = [&](int error) {
        if (open) {
            ::close(fd);
        }
        ::unlink(temporary.c_str());
        Fail(error, file);
    };

    // As root the list keeps its owner and group; then the permissions, which a change
    // of owner may have narrowed.
    if (exists && ::geteuid() == 0 && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        discard(errno);
    }
    mode_t mode = 0;
    if (exists) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) {
        discard(errno);
    }

    const auto writeAll = [&](std::string_view bytes) {
        for (std::size_t written = 0; written < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                discard(errno);
            }
            if (n == 0) {
                discard(EIO);
            }
            written += static_cast<std::size_t>(n);
        }
    };
    std::vector<char> buffer;
    for (const ContentPiece& piece : pieces) {
        if (const auto* bytes = std::get_if<std::string_view>(&piece)) {
            writeAll(*bytes);
            continue;
        }
        const FileTail& tail = std::get<FileTail>(piece);
        const int from = ::open(tail.file.c_str(), O_RDONLY | O_CLOEXEC);
        if (from < 0) {
            discard(errno);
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
                discard(error);
            }
            if (n == 0) {
                break;
            }
            writeAll(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
            at += static_cast<std::uint64_t>(n);
        }
        ::close(from);
    }
    if (::fsync(fd) != 0) {
        discard(errno);
    }
    open = false;
    if (::close(fd) != 0) {
        discard(errno);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        discard(errno);
    }

    RemoveLeftTemporaries(target.parent_path(), target.filename().native());
    SyncFolder(target.parent_path(), file);
}
