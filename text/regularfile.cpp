// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/regularfile.h"

#include "text/filename.h"
#include "text/translation.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The C library's message in the process's current locale, decoded with fromLocal8Bit; this is the
// text the window shows.
QString SystemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The reason in the tool's language.
QString ToolSystemText(int error) {
    // SystemErrorText gives the reason in the tool's chosen language, decoded as UTF-8 by
    // fromStdString.
    return QString::fromStdString(SystemErrorText(error));
}

// Always throws. The Russian text goes first in the FileError and the tool's text second, the
// reverse of Refuse's own parameter order.
[[noreturn]] void Refuse(const std::filesystem::path& file, const QString& what,
                         const QString& whatRu) {
    throw FileError(QStringLiteral("Файл %1 не записан: ") + whatRu,
                    QTr("file", "refusing to write %1: ") + what, file);
}

} // namespace

QString FileKindText(mode_t mode) {
    // Masking with S_IFMT keeps only the type bits, so permission bits never affect which case
    // matches.
    switch (mode & S_IFMT) {
    case S_IFREG:
        return QTr("file", "a regular file");
    case S_IFDIR:
        return QTr("file", "a folder");
    case S_IFIFO:
        return QTr("file", "a named pipe (FIFO)");
    case S_IFCHR:
        return QTr("file", "a character device");
    case S_IFBLK:
        return QTr("file", "a block device");
    case S_IFSOCK:
        return QTr("file", "a socket");
    case S_IFLNK:
        return QTr("file", "a symbolic link");
    default:
        return QTr("file", "no regular file");
    }
}

// Gives the same kinds as FileKindText, in Russian for the window; the two switches must be kept
// in step.
QString FileKindTextRu(mode_t mode) {
    switch (mode & S_IFMT) {
    case S_IFREG:
        return QStringLiteral("обычный файл");
    case S_IFDIR:
        return QStringLiteral("папка");
    case S_IFIFO:
        return QStringLiteral("именованный канал (FIFO)");
    case S_IFCHR:
        return QStringLiteral("символьное устройство");
    case S_IFBLK:
        return QStringLiteral("блочное устройство");
    case S_IFSOCK:
        return QStringLiteral("сокет");
    case S_IFLNK:
        return QStringLiteral("символическая ссылка");
    default:
        return QStringLiteral("не обычный файл");
    }
}

int OpenRegularFile(const std::filesystem::path& file, const QString& windowHint,
                    const QString& toolHint) {
    // Fail always throws, so neither lambda returns, and code after a call to them runs only when
    // there was no error.
    const auto Fail = [&](const QString& windowReason, const QString& toolReason) {
        throw ReadError(file, windowReason + windowHint, toolReason + toolHint);
    };
    const auto FailWith = [&](int error) {
        const QString reason = SystemText(error);
        // For the window, ENOENT reads "File not found" and any other code the local system text;
        // the tool always gets SystemErrorText.
        Fail(error == ENOENT ? QStringLiteral("File not found") : reason,
             QString::fromStdString(SystemErrorText(error)));
    };
    // O_NONBLOCK makes opening a FIFO with no writer return at once, and O_NOCTTY keeps a terminal
    // device from becoming the controlling terminal.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) {
            // A missing file is not an error: the caller gets -1 with errno still ENOENT from
            // open.
            return -1;
        }
        // A link loop has its own wording in both languages instead of the system's text.
        if (error == ELOOP) {
            Fail(QStringLiteral("это символическая ссылка, ведущая по кругу"),
                 QTr("file", "it is a symbolic link that leads round in a loop"));
        }
        FailWith(error);
    }
    struct stat info {};
    // fstat examines the descriptor that was actually opened, so the type check applies to that
    // very file and not to whatever the path names later.
    if (::fstat(fd, &info) != 0) {
        // errno is saved before close, which may change it, and the descriptor is closed before
        // the throw so it is not leaked.
        const int error = errno;
        ::close(fd);
        FailWith(error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        Fail(QStringLiteral("это ") + FileKindTextRu(info.st_mode) +
                 QStringLiteral(", а не обычный файл"),
             QTr("file", "it is ") + FileKindText(info.st_mode) +
                 QTr("file", ", not a regular file"));
    }
    // O_NONBLOCK is cleared so that later reads block normally; if F_GETFL fails, the flag is left
    // as it is.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    // Cleared on success, so only the -1 return leaves ENOENT in errno.
    errno = 0;
    return fd;
}

std::filesystem::path WriteTarget(const std::filesystem::path& file) {
    struct stat link {};
    // lstat rather than stat, so a symbolic link is seen as itself and not as what it points to.
    if (::lstat(file.c_str(), &link) != 0) {
        if (errno == ENOENT) {
            return file; // a new file
        }
        const int error = errno;
        throw FileError(QStringLiteral("Не удаётся записать файл %1: ") + SystemText(error),
                        QTr("file", "cannot write %1: ") + ToolSystemText(error), file);
    }
    // A regular file is replaced under its own name; any other non-link kind is refused below.
    if (S_ISREG(link.st_mode)) {
        return file;
    }
    if (!S_ISLNK(link.st_mode)) {
        Refuse(file,
               QTr("file", "it is ") + FileKindText(link.st_mode) +
                   QTr("file", ", not a regular file"),
               QStringLiteral("это ") + FileKindTextRu(link.st_mode) +
                   QStringLiteral(", а не обычный файл"));
    }
    std::error_code error;
    // The link's text is read only to name the target in the messages; the error_code is reused by
    // canonical below.
    const std::filesystem::path pointed = std::filesystem::read_symlink(file, error);
    const QString to = FileNameText(pointed);
    struct stat target {};
    // stat follows the whole chain of links, so the checks below concern the final file.
    if (::stat(file.c_str(), &target) != 0) {
        const int reason = errno;
        if (reason == ELOOP) {
            Refuse(file, QTr("file", "it is a symbolic link that leads round in a loop"),
                   QStringLiteral("это символическая ссылка, ведущая по кругу"));
        }
        if (reason == ENOENT) {
            Refuse(file, QTr("file", "it is a symbolic link to %2, which does not exist").arg(to),
                   QStringLiteral("это символическая ссылка на несуществующий %2").arg(to));
        }
        Refuse(file, QTr("file", "it is a symbolic link to %2: ").arg(to) + ToolSystemText(reason),
               QStringLiteral("это символическая ссылка на %2: ").arg(to) + SystemText(reason));
    }
    if (!S_ISREG(target.st_mode)) {
        Refuse(file,
               QTr("file", "it is a symbolic link to %2, which is ").arg(to) +
                   FileKindText(target.st_mode) + QTr("file", ", not a regular file"),
               QStringLiteral("это символическая ссылка на %2, а это ").arg(to) +
                   FileKindTextRu(target.st_mode) + QStringLiteral(", а не обычный файл"));
    }
    // The user's own link, or one of the system's (root's, such as /dev/stdout), to a file of
    // the user's own.
    const uid_t user = ::geteuid();
    // For example, a root-owned link such as /dev/stdout to the user's own file passes, but a link
    // owned by another user, or a target owned by root, is refused.
    if ((link.st_uid != user && link.st_uid != 0) || target.st_uid != user) {
        Refuse(file,
               QTr("file", "it is a symbolic link to %2, and the link or that file is not "
                           "this user's own")
                   .arg(to),
               QStringLiteral("это символическая ссылка на %2, и ссылка или файл не "
                              "принадлежат этому пользователю")
                   .arg(to));
    }
    // canonical resolves every link in the path, so the file renamed over is the final one and the
    // link itself stays.
    const std::filesystem::path resolved = std::filesystem::canonical(file, error);
    if (error) {
        Refuse(file,
               QTr("file", "it is a symbolic link to %2: ").arg(to) +
                   QString::fromStdString(error.message()),
               QStringLiteral("это символическая ссылка на %2: ").arg(to) +
                   QString::fromStdString(error.message()));
    }
    return resolved;
}
