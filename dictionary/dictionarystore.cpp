// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/dictionarystore.h"

#include "dictionary/dictionaryerror.h"
#include "dictionary/filelock.h"
#include "dictionary/filereplacement.h"
#include "dictionary/removedwords.h"
#include "dictionary/workers.h"
#include "text/cp1251.h"
#include "text/cyrillic.h"
#include "text/filename.h"
#include "text/regularfile.h"
#include "text/translation.h"
#include "text/utf8decoder.h"

#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>

#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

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
            fail(e);
        }
    }
    return read[0] < middle ? read[0] : middle + read[1];
}

// The lines a load did not hold, in the window's words or the tool's: the first few by
// number, how many more, and a line that ran past the bound on dropped bytes.
QString LongLinesText(const LongLineFilter& filter, bool english) {
    const auto& skipped = filter.Skipped();
    constexpr std::size_t Named = 3;
    QStringList numbers;
    for (std::size_t i = 0; i < skipped.size() && i < Named; ++i) {
        numbers << QString::number(skipped[i].number);
    }
    const auto more = static_cast<qulonglong>(skipped.size() > Named ? skipped.size() - Named : 0);
    const auto longest = static_cast<qulonglong>(LongLineFilter::MaxEntryBytes);
    QStringList parts;
    if (!skipped.empty()) {
        const QString list = numbers.join(QStringLiteral(", "));
        if (english) {
            parts << (skipped.size() == 1
                          ? QTr("dictionary", "line %1 is longer than %2 bytes and not read")
                                .arg(list)
                                .arg(longest)
                          : QTr("dictionary", "lines %1%2 are longer than %3 bytes and not read")
                                .arg(list, more > 0 ? QTr("dictionary", " and %1 more").arg(more)
                                                    : QString())
                                .arg(longest));
        } else {
            parts << (skipped.size() == 1
                          ? QStringLiteral("строка %1 длиннее %2 байт и не "
                                           "прочитана")
                                .arg(list)
                                .arg(longest)
                          : QStringLiteral("строки %1%2 длиннее %3 байт и не "
                                           "прочитаны")
                                .arg(list,
                                     more > 0 ? QStringLiteral(" и ещё %1").arg(more) : QString())
                                .arg(longest));
        }
    }
    if (filter.CutLine() != 0) {
        const auto line = static_cast<qulonglong>(filter.CutLine());
        const auto megabytes = static_cast<qulonglong>(LongLineFilter::MaxDroppedBytes >> 20);
        parts << (english
                      ? QTr("dictionary", "the reading stopped at line %1, after %2 MB of lines "
                                          "too long to be words")
                            .arg(line)
                            .arg(megabytes)
                      : QStringLiteral("чтение остановлено на строке %1 после %2 МБ строк, "
                                       "слишком длинных для слов")
                            .arg(line)
                            .arg(megabytes));
    }
    if (filter.CtrlZLine() != 0) {
        const auto line = static_cast<qulonglong>(filter.CtrlZLine());
        parts << (english
                      ? QTr("dictionary", "the list ends at line %1, which starts with a Ctrl-Z; "
                                          "what follows it is not read (a removal keeps it)")
                            .arg(line)
                      : QStringLiteral("список кончается на строке %1, которая начинается с "
                                       "Ctrl-Z; что идёт после неё, не прочитано (удаление "
                                       "слова это сохраняет)")
                            .arg(line));
    }
    return parts.join(QStringLiteral("; "));
}

// The bytes of a list as a load reads them: filled of capacity bytes of text.
struct ListText {
    PageBuffer<char> text;
    std::size_t capacity = 0;
    std::size_t filled = 0;

    // Doubles the room, keeping what is filled.
    void Grow() {
        PageBuffer<char> larger(capacity * 2);
        std::memcpy(larger.data(), text.data(), filled);
        text = std::move(larger);
        capacity *= 2;
    }
};

// Room for a list of wanted bytes: the spare memory of the list held before when it is
// large enough and not more than twice as large, else fresh pages (the spare freed first).
ListText MakeRoom(PageBuffer<char> spare, std::size_t wanted) {
    ListText list;
    if (spare.size() >= wanted && spare.size() / 2 <= wanted) {
        list.capacity = spare.size();
        list.text = std::move(spare);
    } else {
        spare = PageBuffer<char>();
        list.text = PageBuffer<char>(wanted);
        list.capacity = wanted;
    }
    return list;
}

// Reads a regular file of size bytes to its end in one go, and applies the bound on the
// held bytes once.
template <typename Fail>
void ReadWhole(int fd, std::size_t size, ListText& list, LongLineFilter& filter, const Fail& fail) {
    if (TwoThreadsPay(size)) {
        // A large file is read as two halves at once: the copying and the fresh pages of
        // each half cost a core of their own.
        list.filled = ReadHalves(fd, list.text.data(), size, fail);
        if (::lseek(fd, static_cast<off_t>(list.filled), SEEK_SET) < 0) {
            fail(errno);
        }
    }
    for (;;) {
        if (list.filled == list.capacity) {
            list.Grow();
        }
        const ssize_t n = ::read(fd, list.text.data() + list.filled, list.capacity - list.filled);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            fail(errno);
        }
        if (n == 0) {
            break;
        }
        list.filled += static_cast<std::size_t>(n);
    }
    list.filled = filter.Take(list.text.data(), 0, list.filled);
}

// Reads a file in growing pieces until the limit's lines are in; each piece passes the
// bound on the held bytes as it comes.
template <typename Fail>
void ReadPieces(int fd, int limit, ListText& list, LongLineFilter& filter, const Fail& fail) {
    std::size_t piece =
        std::max<std::size_t>(PartialPieceBytes, static_cast<std::size_t>(limit) * 16);
    while (!filter.Ended()) {
        if (list.capacity - list.filled < PartialPieceBytes) {
            list.Grow();
        }
        const ssize_t n = ::read(fd, list.text.data() + list.filled,
                                 std::min(piece, list.capacity - list.filled));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(errno);
        }
        if (n == 0) {
            break;
        }
        list.filled =
            filter.Take(list.text.data(), list.filled, list.filled + static_cast<std::size_t>(n));
        piece = std::min(piece * 2, MaxPartialPieceBytes);
    }
}

// The text of an open list file of limit lines at most, its last line ended.
template <typename Fail>
ListText ReadListText(int fd, const struct stat& info, int limit, PageBuffer<char> spare,
                      LongLineFilter& filter, const Fail& fail) {
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const auto bound = static_cast<std::uint64_t>(limit) * 64;
    // A regular file is read in one go when its size holds; anything else (a pipe, a
    // FIFO, a file of /proc that reports no size, a file that grew) is read on to its end.
    // A file read in pieces starts with room for what a list of the limit's lines takes.
    ListText list = MakeRoom(
        std::move(spare), std::max<std::size_t>(std::min<std::uint64_t>(size + 1, bound), 65536));
    // A list far larger than the limit needs (more than 64 bytes a line on average), and
    // anything that is not a regular file, is read in pieces until the limit's lines are
    // in: what follows stays on disk, is not held, and a deletion copies it from there.
    if (S_ISREG(info.st_mode) && size <= bound) {
        ReadWhole(fd, static_cast<std::size_t>(info.st_size), list, filter, fail);
    } else {
        ReadPieces(fd, limit, list, filter, fail);
    }
    filter.Finish();
    if (filter.NeedsLineEnd()) {
        if (list.filled == list.capacity) {
            list.Grow();
        }
        list.text[list.filled++] = '\n';
    }
    return list;
}

// The status of an open list file; a folder is no list.
template <typename Fail> struct stat StatusOf(int fd, const Fail& fail) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        fail(errno);
    }
    if (S_ISDIR(info.st_mode)) {
        fail(EISDIR);
    }
    return info;
}

// Whether a file still has the size and modification time it had.
bool UnchangedSince(int fd, const struct stat& before) {
    struct stat after {};
    return ::fstat(fd, &after) == 0 && after.st_size == before.st_size &&
           after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
           after.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
}

// Whether a load left lines of the file out as too long to be entries.
bool LinesLeftOut(const LongLineFilter& filter) {
    return !filter.Skipped().empty() || filter.CutLine() != 0;
}

// Whether a load has something to say about the lines it did not read.
bool LinesNotRead(const LongLineFilter& filter) {
    return LinesLeftOut(filter) || filter.CtrlZLine() != 0;
}

// The failure of a list none of whose lines can be an entry.
DictionaryError NoUsableLineError(const std::filesystem::path& path, const LongLineFilter& filter) {
    return DictionaryError(
        ReadError(path,
                  QStringLiteral("в нём нет ни одной строки, пригодной для словаря: ") +
                      LongLinesText(filter, false),
                  QTr("dictionary", "no line of it can be a word list entry: ") +
                      LongLinesText(filter, true)));
}

// The warning of a list some of whose lines were left out.
FileError LongLinesWarning(const std::filesystem::path& path, const LongLineFilter& filter) {
    return FileError(QStringLiteral("В словаре %1 ") + LongLinesText(filter, false) + '.',
                     QTr("dictionary", "the word list %1: ") + LongLinesText(filter, true), path);
}

// The new content of a list: texts, with a stretch of the old file between each two.
struct NewContent {
    std::vector<std::string> texts = std::vector<std::string>(1);
    std::vector<FileTail> stretches;

    // Its pieces in order, then the old file from unreadFrom on, when given.
    std::vector<ContentPiece> Pieces(const std::filesystem::path& file,
                                     std::optional<std::uint64_t> unreadFrom) const {
        std::vector<ContentPiece> pieces;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (i > 0) {
                pieces.emplace_back(stretches[i - 1]);
            }
            pieces.emplace_back(std::string_view(texts[i]));
        }
        if (unreadFrom) {
            pieces.emplace_back(FileTail{file, *unreadFrom});
        }
        return pieces;
    }
};

// The entries of list that are none of keys, each with CR LF, and the lines of file that
// were skipped in their places between them; the list's unread rest after the last.
NewContent WithoutEntries(const EntryTable& list,
                          const std::vector<LongLineFilter::SkippedLine>& skipped,
                          const std::filesystem::path& file,
                          const std::unordered_set<std::string_view>& keys) {
    NewContent content;
    std::size_t next = 0; // the next line not held
    for (int slot = 0; slot <= list.Count(); ++slot) {
        for (;
             next < skipped.size() && skipped[next].entriesBefore == static_cast<std::size_t>(slot);
             ++next) {
            content.stretches.push_back({file, skipped[next].begin, skipped[next].end});
            content.texts.emplace_back();
        }
        if (slot == list.Count()) {
            break;
        }
        const std::string_view entry = list[slot];
        if (!keys.contains(entry)) {
            content.texts.back() += entry;
            content.texts.back() += "\r\n";
        }
    }
    content.texts.back() += list.UnreadRest();
    return content;
}

// The encodings a cache file of the list may have been written in for a reading, in the
// order to try them: what the bytes turn out to be is a fact of the file, so only one of
// them can be there for the file as it is now.
std::vector<HeldEncoding> CachedEncodings(ListEncoding encoding) {
    switch (encoding) {
    case ListEncoding::Cp1251:
        return {HeldEncoding::Cp1251, HeldEncoding::Cp1251LooksUtf8};
    case ListEncoding::Utf8:
        return {HeldEncoding::Utf8, HeldEncoding::Utf8NoCyrillic};
    case ListEncoding::Auto:
        break;
    }
    return {HeldEncoding::Cp1251, HeldEncoding::Utf8};
}

// The line of the file (from 1) of a position in the held text: the lines held before it
// and those not held among them.
std::uint64_t FileLineOf(const char* text, std::size_t at, const LongLineFilter& filter) {
    const auto held = static_cast<std::size_t>(std::count(text, text + at, '\n'));
    std::uint64_t line = held + 1;
    for (const LongLineFilter::SkippedLine& skipped : filter.Skipped()) {
        line += skipped.entriesBefore <= held ? 1 : 0;
    }
    return line;
}

// The warning of a list read as Windows-1251 whose bytes look like UTF-8.
FileError LooksUtf8Warning(const std::filesystem::path& path) {
    return FileError(
        QStringLiteral("Словарь %1 похож на текст в кодировке UTF-8, а словарь читается в "
                       "кодировке Windows-1251: его русские слова не совпадут ни с одним "
                       "словом текста. Сохраните его в Windows-1251 (например, iconv -f utf-8 "
                       "-t cp1251)."),
        QTr("dictionary", "the word list %1 looks like UTF-8 but is read as Windows-1251: none of "
                          "its Russian words can match (iconv -f utf-8 -t cp1251 converts it)"),
        path);
}

// The warning of a list that holds no entry.
FileError NoEntryWarning(const std::filesystem::path& path) {
    return FileError(
        QStringLiteral("В словаре %1 нет ни одной записи: ни одно слово не совпадёт с ним."),
        QTr("dictionary", "the word list %1 has no entries; no word can match"), path);
}

// The user's removed words file, its folder made when it is missing. It is the one read and
// named with any list: beside the program too, where its words wait for the shared list
// (a restore or a reset there once wrote a file beside the program instead, leaving the
// user's as it was).
std::filesystem::path RemovedWordsFileToWrite(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        throw FileError(QStringLiteral("Cannot create folder %1: ") +
                            QString::fromStdString(error.message()),
                        file.parent_path());
    }
    return file;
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
    Forget();

    // The whole file into memory; the lines are then taken apart there.
    const std::filesystem::path path = FilePath();
    const auto Fail = [&path](int error) { throw DictionaryError(ReadError(path, error)); };
    const FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        Fail(errno);
    }
    const struct stat info = StatusOf(file.fd, Fail);
    FileIdentity identity = FileIdentity::Of(path, info);
    // The removed words are read before anything is held, so that a failure to read them
    // leaves nothing held, as a failure to read the list does.
    ::RemovedWords removedFile;
    std::optional<FileIdentity> removedIdentity;
    if (Owner() == ProgramFiles::WordListOwner::Shared) {
        removedIdentity = FileIdentity::Of(RemovedWordsPath());
        removedFile = ::RemovedWords::Read(RemovedWordsPath());
    }
    const std::vector<std::string> removed = removedFile.TakeWords();
    // The cache holds a list as the file gives it: one with removed words left out is read
    // from the file.
    const bool cached = cache_ && S_ISREG(info.st_mode) && removed.empty();
    cacheable_ = cached;
    if (cached && LoadFromCache(identity)) {
        removedRead_ = removedIdentity;
        WarnOfRemovedWords(removedFile);
        Finish(path);
        return;
    }
    LongLineFilter filter(static_cast<std::size_t>(capacity_));
    ListText list = ReadListText(file.fd, info, capacity_, std::move(spare.text), filter, Fail);
    list.filled = TakeEncoding(path, list.text.data(), list.filled, filter);
    if (S_ISREG(info.st_mode)) {
        unreadFrom_ = filter.RestAt();
        skipped_ = filter.Skipped();
    }

    dictionary_ = EntryTable::ReadReusing(std::move(list.text), list.filled, capacity_,
                                          std::move(spare.starts));
    // Kept for later runs only when the file did not change while it was read, and only a
    // list whose every line was held or lies past the limit: the lines too long to be
    // entries, and those after a Ctrl-Z that ends the list, are named at each load and
    // kept in place by a removal.
    cacheable_ = cached && !LinesNotRead(filter);
    if (cacheable_ && UnchangedSince(file.fd, info)) {
        cache_->Save(CacheKeyOf(identity, held_), dictionary_, unreadFrom_.value_or(0));
    }
    read_ = std::move(identity);
    removedRead_ = removedIdentity;
    const bool full = dictionary_.Count() >= capacity_;
    if (dictionary_.Count() == 0 && LinesLeftOut(filter)) {
        // Nothing that can be used: the list is as good as unreadable.
        dictionary_ = EntryTable();
        Forget();
        throw NoUsableLineError(path, filter);
    }
    if (LinesNotRead(filter)) {
        Messages().ShowFileWarning(LongLinesWarning(path, filter),
                                   ToCp1251(QStringLiteral("Словарь")));
    }
    WarnOfRemovedWords(removedFile);
    if (!removed.empty()) {
        LeaveOut(removed);
    }
    if (full) {
        Messages().ShowMessage("Dictionary is too big.", "Limiting dictionary", MessageIcon::None);
    }
    Finish(path);
}

std::size_t DictionaryStore::TakeEncoding(const std::filesystem::path& path, char* text,
                                          std::size_t size, const LongLineFilter& filter) {
    const Utf8Look look = LookAsUtf8(std::string_view(text, size));
    const bool decode = reading_.encoding == ListEncoding::Utf8 ||
                        (reading_.encoding == ListEncoding::Auto && look.LooksUtf8());
    if (!decode) {
        held_ = look.LooksUtf8() ? HeldEncoding::Cp1251LooksUtf8 : HeldEncoding::Cp1251;
        return size;
    }
    if (!look.valid) {
        const auto line = static_cast<qulonglong>(FileLineOf(text, look.firstBad, filter));
        throw DictionaryError(
            ReadError(path, QStringLiteral("он не в кодировке UTF-8 (строка %1)").arg(line),
                      QTr("dictionary", "it is not valid UTF-8 (line %1)").arg(line)));
    }
    held_ = look.cyrillic ? HeldEncoding::Utf8 : HeldEncoding::Utf8NoCyrillic;
    return DecodeValidUtf8InPlace(text, size);
}

void DictionaryStore::Finish(const std::filesystem::path& path) {
    if (reading_.warnings && held_ == HeldEncoding::Cp1251LooksUtf8) {
        messages_.ShowFileWarning(LooksUtf8Warning(path), ToCp1251(QStringLiteral("Словарь")));
    }
    if (reading_.warnings && dictionary_.Count() == 0) {
        messages_.ShowFileWarning(NoEntryWarning(path), ToCp1251(QStringLiteral("Словарь")));
    }
    if (reading_.yoAsYe) {
        FoldYoEntries();
    }
}

void DictionaryStore::FoldYoEntries() {
    const int count = dictionary_.Count();
    if (count == 0) {
        return;
    }
    const std::string_view all(dictionary_.text_,
                               dictionary_.LineStart(static_cast<std::size_t>(count)));
    if (all.find('\xB8') == std::string_view::npos && all.find('\xA8') == std::string_view::npos) {
        return;
    }
    std::size_t size = 0;
    for (int slot = 0; slot < count; ++slot) {
        size += dictionary_[slot].size() + 1;
    }
    PageBuffer<char> text(size + 1);
    std::size_t at = 0;
    int folded = 0;
    for (int slot = 0; slot < count; ++slot) {
        bool yo = false;
        for (const char c : dictionary_[slot]) {
            yo = yo || IsYo(c);
            text[at++] = UpCaseCyr(YoAsYe(c));
        }
        text[at++] = '\n';
        folded += yo ? 1 : 0;
    }
    dictionary_ = EntryTable::Read(std::move(text), size, capacity_);
    yoEntries_ = folded;
    // Not the list as its file gives it: nothing is kept for it under the file's key.
    cacheable_ = false;
}

void DictionaryStore::WarnOfRemovedWords(const ::RemovedWords& removed) {
    // Once for a state of the file: a removal loads the list again and again.
    if (quiet_ || removed.Unusable().empty() || !removedRead_ ||
        (warnedRemoved_ && FileIdentity::SameState(*warnedRemoved_, *removedRead_))) {
        return;
    }
    warnedRemoved_ = removedRead_;
    messages_.ShowFileWarning(removed.Warning(RemovedWordsPath()),
                              ToCp1251(QStringLiteral("Словарь")));
}

void DictionaryStore::Forget() {
    read_.reset();
    removedRead_.reset();
    unreadFrom_.reset();
    skipped_.clear();
    leftOut_ = 0;
    cacheable_ = false;
    held_ = HeldEncoding::Cp1251;
    yoEntries_ = 0;
}

bool DictionaryStore::LoadFromCache(const FileIdentity& identity) {
    std::optional<CachedList> list;
    for (const HeldEncoding encoding : CachedEncodings(reading_.encoding)) {
        list = cache_->Load(CacheKeyOf(identity, encoding));
        if (list) {
            held_ = encoding;
            break;
        }
    }
    if (!list) {
        return false;
    }
    dictionary_ = std::move(list->table);
    if (list->unreadFrom > 0) {
        unreadFrom_ = list->unreadFrom;
    }
    read_ = identity;
    if (dictionary_.Count() >= capacity_) {
        Messages().ShowMessage("Dictionary is too big.", "Limiting dictionary", MessageIcon::None);
    }
    return true;
}

void DictionaryStore::LeaveOut(const std::vector<std::string>& removed) {
    // Only entries as long as some removed word are looked up.
    constexpr std::size_t LongLength = 255; // this and longer share one mark
    std::vector<bool> lengths(LongLength + 1);
    const std::unordered_set<std::string_view> keys(removed.begin(), removed.end());
    for (const std::string& word : removed) {
        lengths[std::min(word.size(), LongLength)] = true;
    }
    leftOut_ = dictionary_.LeaveOut([&](std::string_view entry) {
        return lengths[std::min(entry.size(), LongLength)] && keys.contains(entry);
    });
}

ProgramFiles::WordListOwner DictionaryStore::Owner() const {
    return name_ == ProgramFiles::WordListName ? files_.WordListKind()
                                               : ProgramFiles::WordListOwner::Program;
}

std::vector<std::string> DictionaryStore::RemovedWords() const {
    const std::filesystem::path path = RemovedWordsPath();
    return path.empty() ? std::vector<std::string>() : ::RemovedWords::Read(path).TakeWords();
}

std::size_t DictionaryStore::RemovedWordCount() const {
    const std::filesystem::path path = RemovedWordsPath();
    return path.empty() ? 0 : ::RemovedWords::Count(path);
}

std::filesystem::path DictionaryStore::RemovedWordsTarget() const {
    try {
        return WriteTarget(RemovedWordsFileToWrite(RemovedWordsPath()));
    } catch (const FileError& error) {
        throw DictionaryError(error);
    }
}

void DictionaryStore::WriteRemovedWords(const std::filesystem::path& target,
                                        const std::vector<std::string>& words) const {
    try {
        const std::filesystem::path path = RemovedWordsFileToWrite(RemovedWordsPath());
        if (words.empty() && target == path) {
            std::error_code error;
            std::filesystem::remove(path, error);
            if (error) {
                throw FileError(QStringLiteral("Не удаётся удалить файл %1: ") +
                                    QString::fromStdString(error.message()),
                                QTr("dictionary", "cannot delete %1: ") +
                                    QString::fromStdString(error.message()),
                                path);
            }
            return;
        }
        // A link of the user's own to their own file stays: the file gets no words.
        std::string content;
        for (const std::string& word : words) {
            content += word;
            content += "\r\n";
        }
        ReplaceFileContent(path, content);
    } catch (const FileError& error) {
        throw DictionaryError(error);
    }
}

std::vector<std::string> DictionaryStore::RestoreWords(const std::vector<std::string>& words) {
    if (RemovedWordsPath().empty() || RemovedWords().empty()) {
        return {};
    }
    std::unordered_set<std::string> keys;
    for (const std::string& word : words) {
        keys.insert(UpperCaseCyr(word));
    }
    std::vector<std::string> restored;
    {
        // Read, changed and written under the lock: a removal made meanwhile stays.
        const std::filesystem::path target = RemovedWordsTarget();
        const FileLock lock = LockOf(target);
        std::vector<std::string> kept;
        for (std::string& word : RemovedWords()) {
            (keys.contains(word) ? restored : kept).push_back(std::move(word));
        }
        if (!restored.empty()) {
            WriteRemovedWords(target, kept);
        }
    }
    if (!restored.empty() && DictionaryCount() > 0) {
        LoadDictionary();
    }
    return restored;
}

int DictionaryStore::ForgetRemovedWords() {
    if (RemovedWordsPath().empty()) {
        return 0;
    }
    struct stat info {};
    if (::lstat(RemovedWordsPath().c_str(), &info) != 0 && errno == ENOENT) {
        if (DictionaryCount() > 0) {
            LoadDictionary();
        }
        return 0;
    }
    int count = 0;
    {
        const std::filesystem::path target = RemovedWordsTarget();
        const FileLock lock = LockOf(target);
        count = static_cast<int>(RemovedWords().size());
        WriteRemovedWords(target, {});
    }
    if (DictionaryCount() > 0) {
        LoadDictionary();
    }
    return count;
}

std::filesystem::path DictionaryStore::MoveRemovedWordsAside() {
    const std::filesystem::path path = RemovedWordsPath();
    std::filesystem::path backup = path;
    backup += ".bak";
    {
        const FileLock lock = LockOf(path);
        struct stat info {};
        if (::lstat(backup.c_str(), &info) == 0) {
            throw DictionaryError(FileError(
                QStringLiteral("Файл %1 не отодвинут в сторону: ") + FileNameText(backup) +
                    QStringLiteral(" уже есть; перенесите или удалите его"),
                QTr("dictionary", "cannot move %1 aside: ") + FileNameText(backup) +
                    QStringLiteral(" exists already; move or remove it first"),
                path));
        }
        if (::rename(path.c_str(), backup.c_str()) != 0) {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            throw DictionaryError(
                FileError(QStringLiteral("Файл %1 не отодвинут в сторону: ") + reason,
                          QTr("dictionary", "cannot move %1 aside to ") + FileNameText(backup) +
                              QStringLiteral(": ") + reason,
                          path));
        }
    }
    if (DictionaryCount() > 0) {
        LoadDictionary();
    }
    return backup;
}

MessageSink& DictionaryStore::Messages() {
    static class : public MessageSink {
    public:
        void ShowMessage(const std::string&, const std::string&, MessageIcon) override {}
        void ShowFileWarning(const FileError&, const std::string&) override {}
    } none;
    return quiet_ ? none : messages_;
}

void DictionaryStore::LoadQuietly() {
    // Under a lock: a box the user would have to close first must not hold the others.
    // The load that follows the change shows what there is to say.
    quiet_ = true;
    try {
        LoadDictionary();
    } catch (...) {
        quiet_ = false;
        throw;
    }
    quiet_ = false;
}

FileLock DictionaryStore::LockOf(const std::filesystem::path& target) {
    try {
        return FileLock(target);
    } catch (const FileError& error) {
        throw DictionaryError(error);
    }
}

std::optional<CacheKey> DictionaryStore::HeldListKey() const {
    if (!cacheable_ || !read_ || DictionaryCount() == 0) {
        return std::nullopt;
    }
    return CacheKeyOf(*read_, held_);
}

CacheKey DictionaryStore::CacheKeyOf(const FileIdentity& file, HeldEncoding encoding) const {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(file.path, error);
    if (error) {
        path = file.path;
    }
    FileIdentity source = file;
    source.path = path;
    return {{source}, capacity_, static_cast<std::uint32_t>(encoding)};
}

bool DictionaryStore::FileUnchanged() const {
    if (!read_ || read_->path != FilePath()) {
        return false;
    }
    const FileIdentity now = FileIdentity::Of(read_->path);
    if (!now.exists) {
        return false; // gone: the load that follows says so
    }
    // The removed words make the held list too.
    return FileIdentity::SameState(now, *read_) &&
           (!removedRead_ ||
            FileIdentity::SameState(FileIdentity::Of(removedRead_->path), *removedRead_));
}

int DictionaryStore::DeleteFromDictionary(std::string_view text) {
    return Remove({std::string(text)}).front().entries;
}

std::vector<WordRemoval> DictionaryStore::Remove(const std::vector<std::string>& words,
                                                 YoSpellings yo, Unmatched unmatched) {
    // The removal applies to the list as it is on disk now, not as it was read: whatever
    // another window or an editor wrote meanwhile stays. Loaded first, so that a list that
    // cannot be read ends it before anything is written.
    if (reading_.yoAsYe) {
        throw std::logic_error("a word list read with ё as е is not written back");
    }
    if (DictionaryCount() == 0 || !FileUnchanged()) {
        LoadDictionary();
    }
    std::vector<std::string> keys;
    std::vector<std::vector<std::string>> spellings;
    std::vector<std::vector<std::string>> heldBefore;
    const std::vector<std::string> yoEntries =
        yo == YoSpellings::Too ? ::YoEntries(dictionary_) : std::vector<std::string>();
    bool anyHeld = false;
    for (const std::string& word : words) {
        keys.push_back(UpperCaseCyr(word));
        spellings.push_back(SpellingsOf(keys.back(), yoEntries));
        heldBefore.emplace_back();
        for (const std::string& spelling : spellings.back()) {
            if (dictionary_.Contains(spelling)) {
                heldBefore.back().push_back(spelling);
            }
        }
        anyHeld = anyHeld || !heldBefore.back().empty();
    }
    const bool shared = Owner() == ProgramFiles::WordListOwner::Shared;
    std::vector<std::string> gone;
    const bool rewrite = unmatched == Unmatched::Rewrite;
    if (!anyHeld && !rewrite) {
        // Nothing to take out: nothing is locked, written or loaded again.
        return PlanRemoval(keys, heldBefore, spellings,
                           shared ? RemovedWords() : std::vector<std::string>(), gone);
    }
    if (!shared) {
        RefuseUtf8();
    }
    std::vector<WordRemoval> outcomes;
    bool reloaded = false;
    {
        // Read, changed and written under the lock of the file written, which every window
        // and tool that removes a word takes: a removal made meanwhile is read first. The
        // shared list stays as it is; its removed words are read afresh under their lock.
        std::filesystem::path target;
        if (shared) {
            target = RemovedWordsTarget();
        } else {
            try {
                target = WriteTarget(files_.WritePath(name_));
            } catch (const FileError& error) {
                throw DictionaryError(error);
            }
        }
        const FileLock lock = LockOf(target);
        if (!FileUnchanged()) {
            LoadQuietly();
            reloaded = true;
            if (!shared) {
                RefuseUtf8();
            }
        }
        std::vector<std::string> removed = shared ? RemovedWords() : std::vector<std::string>();
        outcomes = PlanRemoval(keys, heldBefore, spellings, removed, gone);
        if (!gone.empty() && shared) {
            removed.insert(removed.end(), gone.begin(), gone.end());
            WriteRemovedWords(target, removed);
        } else if (!shared && (!gone.empty() || rewrite)) {
            WriteWithout(gone);
        }
    }
    if (!gone.empty() || reloaded || rewrite) {
        LoadDictionary();
    }
    return outcomes;
}

std::vector<WordRemoval> DictionaryStore::PlanRemoval(
    const std::vector<std::string>& keys, const std::vector<std::vector<std::string>>& heldBefore,
    const std::vector<std::vector<std::string>>& spellings, const std::vector<std::string>& removed,
    std::vector<std::string>& gone) const {
    // How many entries each spelling is, counted in one pass over the list.
    std::unordered_map<std::string_view, int> counts;
    for (const std::vector<std::string>& ofWord : spellings) {
        for (const std::string& spelling : ofWord) {
            counts.emplace(spelling, 0);
        }
    }
    for (int slot = 0; slot < dictionary_.Count(); ++slot) {
        const auto found = counts.find(dictionary_[slot]);
        if (found != counts.end()) {
            ++found->second;
        }
    }
    const bool shared = Owner() == ProgramFiles::WordListOwner::Shared;
    const auto isGone = [&gone](const std::string& key) {
        return std::find(gone.begin(), gone.end(), key) != gone.end();
    };
    const auto removedAlready = [&](const std::string& key) {
        return shared &&
               (isGone(key) || std::find(removed.begin(), removed.end(), key) != removed.end());
    };
    std::vector<WordRemoval> outcomes;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        WordRemoval outcome{keys[i]};
        const bool held = std::any_of(heldBefore[i].begin(), heldBefore[i].end(),
                                      [&](const std::string& s) { return !isGone(s); });
        if (!held) {
            outcome.outcome = removedAlready(keys[i]) ? WordRemoval::Outcome::RemovedAlready
                                                      : WordRemoval::Outcome::NotInList;
            outcomes.push_back(std::move(outcome));
            continue;
        }
        // Every spelling the list still holds goes, as many entries as it is.
        for (const std::string& spelling : spellings[i]) {
            const int entries = counts[spelling];
            if (entries > 0 && !isGone(spelling)) {
                outcome.entries += entries;
                gone.push_back(spelling);
            }
        }
        // Held when the removal began and not under the lock: another window or tool took
        // it out first.
        outcome.outcome = outcome.entries > 0       ? WordRemoval::Outcome::Removed
                          : removedAlready(keys[i]) ? WordRemoval::Outcome::RemovedAlready
                                                    : WordRemoval::Outcome::RemovedMeanwhile;
        outcomes.push_back(std::move(outcome));
    }
    return outcomes;
}

void DictionaryStore::RefuseUtf8() const {
    // A list read from UTF-8 is not written back: a removal would write it anew in
    // Windows-1251.
    if (DecodedFromUtf8(held_)) {
        throw DictionaryError(FileError(
            QStringLiteral("Нельзя удалить слово из словаря %1: он прочитан в кодировке "
                           "UTF-8, а удаление записало бы его заново в Windows-1251."),
            QTr("dictionary", "cannot remove words from %1: it was read as UTF-8, and a removal "
                              "would write it anew in Windows-1251; convert it first (iconv -f "
                              "utf-8 -t cp1251) or edit it"),
            read_->path));
    }
}

void DictionaryStore::WriteWithout(const std::vector<std::string>& keys) {
    // The held entries, with the lines that were not held (too long to be an entry)
    // copied from the file in their places, and the part of the list that was never read
    // after them (past the limit, or from a Ctrl-Z that ends the list): the file is still
    // the one that was read.
    const std::unordered_set<std::string_view> set(keys.begin(), keys.end());
    const NewContent content = WithoutEntries(dictionary_, skipped_, read_->path, set);
    const std::vector<ContentPiece> pieces = content.Pieces(read_->path, unreadFrom_);
    // A new file beside the old one, renamed over it only when it is complete.
    try {
        ReplaceFileContent(files_.WritePath(name_), pieces);
    } catch (const FileError& error) {
        throw DictionaryError(error);
    }
}
