// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/dictionarystore.h"

#include "dictionary/dictionaryerror.h"
#include "dictionary/filereplacement.h"
#include "dictionary/workers.h"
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

// A list read only up to its limit is read in pieces of this size at least, doubling up
// to the largest.
constexpr std::size_t PartialPieceBytes = std::size_t{4} << 10;
constexpr std::size_t MaxPartialPieceBytes = std::size_t{64} << 20;

// Reads bytes [0, size) of a file into text, the two halves on two threads, and returns
// how many bytes from the start were read without a gap (fewer than size when the file
// has shrunk). An error of the system goes to fail.
template <typename Fail>
std::size_t ReadHalves(int fd, char* text, std::size_t size, const Fail& fail) {
    const std::size_t middle = size / 2;
    std::size_t read[2] = {};
    int error[2] = {};
    RunOnThreads(2, [&](int p) {
        const std::size_t begin = p == 0 ? 0 : middle;
        const std::size_t end = p == 0 ? middle : size;
        std::size_t& done = read[p];
        while (begin + done < end) {
            const ssize_t n = ::pread(fd, text + begin + done, end - begin - done,
                                      static_cast<off_t>(begin + done));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                error[p] = errno;
            }
            if (n <= 0) {
                return;
            }
            done += static_cast<std::size_t>(n);
        }
    });
    for (const int e : error) {
        if (e != 0) {
            fail(SystemText(e));
        }
    }
    return read[0] < middle ? read[0] : middle + read[1];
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
    // Nothing is held from here on; the memory of the list held so far is used again.
    EntryTable::Memory spare = dictionary_.Release();
    read_.reset();
    unreadFrom_ = 0;
    cacheable_ = false;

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
    FileIdentity identity{path, info.st_dev, info.st_ino, info.st_size, info.st_mtim};
    const bool cached = cache_ && S_ISREG(info.st_mode);
    cacheable_ = cached;
    if (cached) {
        if (std::optional<CachedList> list = cache_->Load(CacheKeyOf(identity))) {
            dictionary_ = std::move(list->table);
            unreadFrom_ = list->unreadFrom;
            read_ = std::move(identity);
            if (dictionary_.Count() >= capacity_) {
                messages_.ShowMessage("Dictionary is too big.", "Limiting dictionary",
                                      MessageIcon::None);
            }
            return;
        }
    }
    // A regular file is read in one go when its size holds; anything else (a pipe, a
    // FIFO, a file of /proc that reports no size, a file that grew) is read on to its end.
    std::size_t capacity = std::max<std::size_t>(static_cast<std::size_t>(info.st_size) + 1, 65536);
    PageBuffer<char> text;
    if (spare.text.size() >= capacity && spare.text.size() / 2 <= capacity) {
        text = std::move(spare.text);
        capacity = text.size();
    } else {
        spare.text = PageBuffer<char>();
        text = PageBuffer<char>(capacity);
    }
    std::size_t filled = 0;
    // A list far larger than the limit needs (more than 64 bytes a line on average) is
    // read only until the limit's lines are in: what follows stays on disk, is not held,
    // and a deletion copies it from there.
    const bool partial = S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) >
                                                      static_cast<std::uint64_t>(capacity_) * 64;
    if (!partial && S_ISREG(info.st_mode) &&
        TwoThreadsPay(static_cast<std::size_t>(info.st_size))) {
        // A large file is read as two halves at once: the copying and the fresh pages of
        // each half cost a core of their own.
        filled = ReadHalves(file.fd, text.data(), static_cast<std::size_t>(info.st_size), Fail);
        if (::lseek(file.fd, static_cast<off_t>(filled), SEEK_SET) < 0) {
            Fail(SystemText(errno));
        }
    }
    std::size_t lineEnds = 0; // in what a partial reading has read
    std::size_t piece =
        std::max<std::size_t>(PartialPieceBytes, static_cast<std::size_t>(capacity_) * 16);
    for (;;) {
        if (partial && lineEnds >= static_cast<std::size_t>(capacity_)) {
            unreadFrom_ = filled; // the limit's lines are all in
            break;
        }
        if (filled == capacity) {
            PageBuffer<char> larger(capacity * 2);
            std::memcpy(larger.data(), text.data(), filled);
            text = std::move(larger);
            capacity *= 2;
        }
        const std::size_t wanted = partial ? std::min(piece, capacity - filled) : capacity - filled;
        const ssize_t n = ::read(file.fd, text.data() + filled, wanted);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(SystemText(errno));
        }
        if (n == 0) {
            break;
        }
        if (partial) {
            lineEnds += static_cast<std::size_t>(
                std::count(text.data() + filled, text.data() + filled + n, '\n'));
            piece = std::min(piece * 2, MaxPartialPieceBytes);
        }
        filled += static_cast<std::size_t>(n);
    }

    dictionary_ =
        EntryTable::ReadReusing(std::move(text), filled, capacity_, std::move(spare.starts));
    // Kept for later runs only when the file did not change while it was read.
    struct stat after {};
    if (cached && ::fstat(file.fd, &after) == 0 && after.st_size == info.st_size &&
        after.st_mtim.tv_sec == info.st_mtim.tv_sec &&
        after.st_mtim.tv_nsec == info.st_mtim.tv_nsec) {
        cache_->Save(CacheKeyOf(identity), dictionary_, unreadFrom_);
    }
    read_ = std::move(identity);
    if (dictionary_.Count() >= capacity_) {
        messages_.ShowMessage("Dictionary is too big.", "Limiting dictionary", MessageIcon::None);
    }
}

std::unique_ptr<NeighbourIndex> DictionaryStore::MakeNeighbourIndex() const {
    if (!cacheable_ || !read_ || DictionaryCount() == 0) {
        return std::make_unique<NeighbourIndex>(dictionary_, NeighbourIndex::OnDemand{});
    }
    const CacheKey key = CacheKeyOf(*read_);
    if (std::optional<NeighbourIndex::KeptBuckets> kept =
            cache_->LoadNeighbours(key, dictionary_)) {
        return std::make_unique<NeighbourIndex>(dictionary_, std::move(*kept));
    }
    auto index = std::make_unique<NeighbourIndex>(dictionary_, WorkerThreads());
    cache_->SaveNeighbours(key, *index);
    return index;
}

CacheKey DictionaryStore::CacheKeyOf(const FileIdentity& file) const {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(file.path, error);
    if (error) {
        path = file.path;
    }
    return {{{path, file.device, file.inode, file.size, file.modified}}, capacity_};
}

bool DictionaryStore::FileUnchanged() const {
    if (!read_ || read_->path != FilePath()) {
        return false;
    }
    struct stat info {};
    if (::stat(read_->path.c_str(), &info) != 0) {
        return false; // gone: the load that follows says so
    }
    return info.st_dev == read_->device && info.st_ino == read_->inode &&
           info.st_size == read_->size && info.st_mtim.tv_sec == read_->modified.tv_sec &&
           info.st_mtim.tv_nsec == read_->modified.tv_nsec;
}

void DictionaryStore::DeleteFromDictionary(std::string_view text) {
    const std::string key = UpperCaseCyr(text);
    // The deletion applies to the list as it is on disk now, not as it was read: whatever
    // another window or an editor wrote meanwhile stays.
    if (DictionaryCount() == 0 || !FileUnchanged()) {
        LoadDictionary();
    }

    std::string content;
    for (int slot = 0; slot < DictionaryCount(); ++slot) {
        const std::string_view entry = dictionary_[slot];
        if (entry != key) {
            content += entry;
            content += "\r\n";
        }
    }
    content += dictionary_.UnreadRest();
    // The part of a large list that was never read follows from the file itself, which is
    // still the one that was read.
    std::optional<FileTail> tail;
    if (unreadFrom_ > 0 && DictionaryCount() >= capacity_) {
        tail = FileTail{read_->path, unreadFrom_};
    }

    // A new file beside the old one, renamed over it only when it is complete. Where the
    // program cannot write beside itself, this makes the user's copy.
    try {
        ReplaceFileContent(files_.WritePath(name_), content, tail ? &*tail : nullptr);
    } catch (const FileError& error) {
        throw DictionaryError(error);
    }

    LoadDictionary();
}
