// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/filelock.h"

#include "text/fileerror.h"
#include "text/regularfile.h"
#include "text/translation.h"

#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Throws with a Russian and a translated text, each followed by reason, and names the lock file as
// the file at fault.
[[noreturn]] void Fail(const std::filesystem::path& lock, const QString& reason) {
    throw FileError(QStringLiteral("Не удаётся заблокировать файл %1: ") + reason,
                    QTr("dictionary", "cannot lock %1: ") + reason, lock);
}

QString SystemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

std::filesystem::path FileLock::LockPath(const std::filesystem::path& file) {
    std::filesystem::path lock = file;
    lock += ".lock";
    return lock;
}

FileLock::FileLock(const std::filesystem::path& file) {
    const std::filesystem::path lock = LockPath(file);
    // Never through a link, never a pipe that would hold the open.
    fd_ = ::open(lock.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                 0666);
    if (fd_ < 0) {
        const int error = errno;
        // ELOOP is what O_NOFOLLOW gives when the lock path is a symbolic link.
        if (error == ELOOP) {
            Fail(lock, QTr("dictionary", "it is a symbolic link, not a regular file"));
        }
        // A permission or read-only failure means the lock file cannot be created, so the error
        // names its folder; a bare file name gives ".".
        if (error == EACCES || error == EPERM || error == EROFS) {
            const std::filesystem::path folder =
                lock.parent_path().empty() ? "." : lock.parent_path();
            throw FileError(
                QStringLiteral("Не удаётся создать файл блокировки в папке %1: ") +
                    SystemText(error),
                QTr("dictionary", "cannot create a lock file in %1: ") + SystemText(error), folder);
        }
        Fail(lock, SystemText(error));
    }
    struct stat info {};
    // O_NONBLOCK lets open return on a pipe or device, so this check can refuse anything but a
    // regular file.
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        const QString what = FileKindText(info.st_mode);
        ::close(fd_);
        fd_ = -1;
        Fail(lock, QTr("file", "it is ") + what + QTr("file", ", not a regular file"));
    }
    // Short waits at first (a removal takes milliseconds), longer ones later.
    const auto until = std::chrono::steady_clock::now() + Patience;
    // The pauses go 1, 2, 4, 8, 16, 32 ms, then 50 ms each, until the 60 seconds of Patience have
    // passed.
    std::chrono::milliseconds pause{1};
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        // A signal that interrupts flock retries at once, with no pause and no look at the
        // deadline.
        if (error == EINTR) {
            continue;
        }
        // Any error other than the lock being held fails at once; a held lock fails only after the
        // deadline.
        if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= until) {
            ::close(fd_);
            fd_ = -1;
            Fail(lock,
                 error == EWOULDBLOCK
                     ? QTr("dictionary", "another program has held it for over a minute while "
                                         "changing the file; try again once it has ended")
                     : SystemText(error));
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds{50});
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0) {
        ::close(fd_); // releases the lock
    }
}
