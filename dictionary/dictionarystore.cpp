#include "dictionary/dictionarystore.h"

#include "dictionary/dictionaryerror.h"
#include "dictionary/filereplacement.h"
#include "text/cyrillic.h"
#include "text/filename.h"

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

DictionaryStore::DictionaryStore(ProgramFiles files, MessageSink& messages, int capacity)
    : files_(std::move(files)), messages_(messages), capacity_(capacity) {}

DictionaryStore::DictionaryStore(const QString& folder, MessageSink& messages, int capacity)
    : DictionaryStore(ProgramFiles(ToFilePath(folder)), messages, capacity) {}

DictionaryStore DictionaryStore::ForFile(const std::filesystem::path& file, MessageSink& messages) {
    DictionaryStore store(ProgramFiles(file.parent_path()), messages);
    store.name_ = file.filename();
    return store;
}

DictionaryStore DictionaryStore::ForFile(const QString& file, MessageSink& messages) {
    return ForFile(ToFilePath(file), messages);
}

void DictionaryStore::LoadDictionary() {
    dictionary_ = EntryTable();

    // The whole file into memory; the lines are then taken apart there.
    const std::filesystem::path path = FilePath();
    const auto Fail = [&path](const QString& reason) {
        throw DictionaryError(reason + QStringLiteral(": %1"), path);
    };
    const FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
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

    // A new file beside the old one, renamed over it only when it is complete. Where the
    // program cannot write beside itself, this makes the user's copy.
    try {
        ReplaceFileContent(files_.WritePath(name_), content);
    } catch (const FileError& error) {
        throw DictionaryError(error);
    }

    LoadDictionary();
}
