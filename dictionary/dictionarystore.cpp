#include "dictionary/dictionarystore.h"

#include "dictionary/dictionaryerror.h"
#include "text/cp1251.h"
#include "text/cyrillic.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes a file descriptor when it goes out of scope.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

QString SystemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

DictionaryStore::DictionaryStore(const QString& folder, MessageSink& messages, int capacity)
    : filePath_(QDir(folder).filePath(QStringLiteral("dic.txt"))), messages_(messages),
      capacity_(capacity) {}

DictionaryStore::DictionaryStore(const QString& filePath, MessageSink& messages, FilePathTag)
    : filePath_(filePath), messages_(messages) {}

DictionaryStore DictionaryStore::ForFile(const QString& filePath, MessageSink& messages) {
    return DictionaryStore(filePath, messages, FilePathTag{});
}

void DictionaryStore::Fail(const QString& reason) const {
    throw DictionaryError(
        ToCp1251(reason + QStringLiteral(": ") + QDir::toNativeSeparators(filePath_)));
}

void DictionaryStore::LoadDictionary() {
    dictionary_ = EntryTable();

    // The whole file into memory; the lines are then taken apart there.
    const QByteArray path = QFile::encodeName(filePath_);
    const FileDescriptor file{::open(path.constData(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        const int error = errno;
        Fail(error == ENOENT ? QStringLiteral("File not found") : SystemText(error));
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        Fail(SystemText(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        Fail(SystemText(EISDIR));
    }
    // A regular file is read in one go when its size holds; anything else (a pipe, a
    // FIFO, a file of /proc that reports no size, a file that grew) is read on to its end.
    std::size_t capacity = std::max<std::size_t>(static_cast<std::size_t>(info.st_size) + 1, 65536);
    PageBuffer<char> text(capacity);
    std::size_t filled = 0;
    for (;;) {
        if (filled == capacity) {
            PageBuffer<char> larger(capacity * 2);
            std::memcpy(larger.data(), text.data(), filled);
            text = std::move(larger);
            capacity *= 2;
        }
        const ssize_t n = ::read(file.fd, text.data() + filled, capacity - filled);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(SystemText(errno));
        }
        if (n == 0) {
            break;
        }
        filled += static_cast<std::size_t>(n);
    }

    dictionary_ = EntryTable::Read(std::move(text), filled, capacity_);
    if (dictionary_.Count() >= capacity_) {
        messages_.ShowMessage("Dictionary is too big.", "Limiting dictionary", MessageIcon::None);
    }
}

void DictionaryStore::DeleteFromDictionary(std::string_view text) {
    const std::string key = UpperCaseCyr(text);
    if (DictionaryCount() == 0) {
        LoadDictionary();
    }

    std::string content;
    content.reserve(dictionary_.AllEntryBytes().size() + 2 * DictionaryCount() +
                    dictionary_.UnreadRest().size());
    for (int slot = 0; slot < DictionaryCount(); ++slot) {
        const std::string_view entry = dictionary_[slot];
        if (entry != key) {
            content += entry;
            content += "\r\n";
        }
    }
    content += dictionary_.UnreadRest();

    // A new file beside the old one, renamed over it only when it is complete.
    QSaveFile file(filePath_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        Fail(file.errorString());
    }
    // A short write is retried, so that a failure reports the system's reason.
    const auto size = static_cast<qint64>(content.size());
    for (qint64 written = 0; written < size;) {
        const qint64 n = file.write(content.data() + written, size - written);
        if (n <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            Fail(reason);
        }
        written += n;
    }
    if (!file.commit()) {
        Fail(file.errorString());
    }

    LoadDictionary();
}
