// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/indexcache.h"

#include "dictionary/cachechecks.h"
#include "dictionary/cachefile.h"
#include "dictionary/cachefolder.h"
#include "dictionary/workers.h"
#include "text/programfiles.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

// The list's file, laid out as every cache file is (cachefile.h). Its sections, each once
// and in this order:
//   TableInfo    the table's numbers
//   Text         the list's bytes as held: entries upper-cased in place, line ends kept
//   Starts       Count() + 1 line starts, 4 bytes each, 8 for a text of 4 GiB or more
//   IndexInfo    the hash index's numbers
//   Cells        the hash index's cells, 4 bytes each: the first half's, then the second's

using CacheFile::ByteOrderMark;
using CacheFile::Checksum;
using CacheFile::Header;
using CacheFile::KeyBytes;
using CacheFile::Load64;
using CacheFile::Mapping;
using CacheFile::PadTo;
using CacheFile::Section;

namespace {

constexpr std::array<char, 8> Magic = {'M', 'U', 'R', 'M', 'C', 'A', 'C', 'H'};

enum Kind : std::uint32_t { TableInfoKind = 1, TextKind, StartsKind, IndexInfoKind, CellsKind };
constexpr std::uint32_t SectionCount = 5;

struct TableInfo {
    std::uint64_t textSize;
    std::uint64_t count;
    std::uint64_t restBegin;
    std::uint64_t restSize;
    std::uint64_t unreadFrom;
    std::uint32_t wide;
    std::uint32_t padded;
};

struct IndexInfo {
    std::uint64_t seed;
    std::uint64_t halfSize[2];
    std::uint32_t entryBits;
    std::uint32_t entryMask;
    std::uint64_t longestRun; // of taken cells, in either half (round its end)
};

// The longest run of taken (non-zero) cells among size cells, the run round the end into
// the beginning included; size when none is free.
std::uint64_t LongestRun(const std::uint32_t* cells, std::size_t size) {
    std::size_t first = 0; // the run at the beginning
    while (first < size && cells[first] != 0) {
        ++first;
    }
    if (first == size) {
        return size;
    }
    std::size_t longest = first;
    std::size_t run = 0;
    for (std::size_t i = first; i < size; ++i) {
        run = cells[i] != 0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return std::max(longest, run + first);
}

} // namespace

// The pieces of a cache file, in order: the bytes of the header part, then each section's
// bytes at its offset.
struct IndexCache::FilePieces {
    std::string head;
    std::array<std::string_view, SectionCount> sections;
    std::vector<std::uint64_t> offsets;
    std::uint64_t size = 0;
    TableInfo table{};
    IndexInfo index{};
};

using CacheChecks::CellsHold;
using CacheChecks::StartsHold;

IndexCache::IndexCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::optional<IndexCache> IndexCache::ForUser() {
    const char* off = std::getenv("MURMELI_NO_CACHE");
    if (off != nullptr && off[0] != '\0' && std::strcmp(off, "0") != 0) {
        return std::nullopt;
    }
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') {
        return IndexCache(std::filesystem::path(cache) / "murmeli");
    }
    return IndexCache(HomeFolder() / ".cache" / "murmeli");
}

std::filesystem::path IndexCache::FileFor(const CacheKey& key) const {
    // FNV-1a of the first file's path and the limit: the same list keeps one file.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const auto add = [&hash](std::string_view bytes) {
        for (const char c : bytes) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        }
    };
    if (!key.sources.empty()) {
        add(key.sources.front().path.native());
    }
    add(std::to_string(key.capacity));
    char name[40];
    std::snprintf(name, sizeof name, "wordlist-%016llx.cache",
                  static_cast<unsigned long long>(hash));
    return folder_ / name;
}

IndexCache::FilePieces IndexCache::PiecesOf(const CacheKey& key, const EntryTable& table,
                                            std::uint64_t unreadFrom, bool sums) {
    FilePieces pieces;
    const EntryTable::Parts parts = table.View();
    const auto count = static_cast<std::size_t>(parts.count);
    pieces.table = {parts.textSize,        count,      parts.restBegin,
                    parts.restSize,        unreadFrom, parts.wide ? 1u : 0u,
                    parts.padded ? 1u : 0u};
    const char* starts = parts.wide ? reinterpret_cast<const char*>(parts.starts64)
                                    : reinterpret_cast<const char*>(parts.starts32);
    const std::size_t startBytes = (count + 1) * (parts.wide ? 8 : 4);
    // The index is built (BuildIndex) before its cells are written; the early pieces of a
    // save take the text and the starts alone.
    const EntryIndex::Parts index =
        table.IndexBuilt() ? table.BuiltIndex().View() : EntryIndex::Parts{};
    pieces.index = {index.seed,
                    {index.halfSize[0], index.halfSize[1]},
                    static_cast<std::uint32_t>(index.entryBits),
                    index.entryMask,
                    index.cells == nullptr
                        ? 0
                        : std::max(LongestRun(index.cells, index.halfSize[0]),
                                   LongestRun(index.cells + index.halfSize[0], index.halfSize[1]))};
    pieces.sections = {
        std::string_view(reinterpret_cast<const char*>(&pieces.table), sizeof pieces.table),
        std::string_view(parts.text, parts.textSize),
        std::string_view(count == 0 && starts == nullptr ? "\0\0\0\0" : starts,
                         count == 0 && starts == nullptr ? 4 : startBytes),
        std::string_view(reinterpret_cast<const char*>(&pieces.index), sizeof pieces.index),
        std::string_view(reinterpret_cast<const char*>(index.cells),
                         (index.halfSize[0] + index.halfSize[1]) * 4)};

    CacheFile::Frame frame = CacheFile::FrameOf(
        Magic, KeyBytes(key),
        std::vector<std::string_view>(pieces.sections.begin(), pieces.sections.end()),
        TableInfoKind, sums);
    pieces.head = std::move(frame.head);
    pieces.offsets = std::move(frame.offsets);
    pieces.size = frame.size;
    return pieces;
}

void IndexCache::BuildIndex(const EntryTable& table) {
    table.BuiltIndex();
}

std::string IndexCache::ToBytes(const CacheKey& key, const EntryTable& table,
                                std::uint64_t unreadFrom) {
    BuildIndex(table);
    const FilePieces pieces = PiecesOf(key, table, unreadFrom, true);
    std::string bytes(pieces.size, '\0');
    std::memcpy(bytes.data(), pieces.head.data(), pieces.head.size());
    for (std::uint32_t s = 0; s < SectionCount; ++s) {
        std::memcpy(bytes.data() + pieces.offsets[s], pieces.sections[s].data(),
                    pieces.sections[s].size());
    }
    return bytes;
}

void IndexCache::Reseal(std::string& bytes) {
    Header header{};
    if (bytes.size() < sizeof header) {
        return;
    }
    std::memcpy(&header, bytes.data(), sizeof header);
    if (header.sectionCount > bytes.size() || header.keySize > bytes.size()) {
        return;
    }
    const std::size_t tableAt = sizeof(Header) + PadTo(header.keySize, 8);
    const std::size_t checksumAt = tableAt + header.sectionCount * sizeof(Section);
    if (bytes.size() < checksumAt + 8) {
        return;
    }
    for (std::uint32_t s = 0; s < header.sectionCount; ++s) {
        Section section{};
        char* at = bytes.data() + tableAt + s * sizeof section;
        std::memcpy(&section, at, sizeof section);
        if (section.offset <= bytes.size() && section.length <= bytes.size() - section.offset) {
            section.checksum =
                Checksum(std::string_view(bytes).substr(section.offset, section.length));
            std::memcpy(at, &section, sizeof section);
        }
    }
    const std::uint64_t sum = Checksum(std::string_view(bytes).substr(0, checksumAt));
    std::memcpy(bytes.data() + checksumAt, &sum, sizeof sum);
}

std::vector<std::pair<std::size_t, std::size_t>> IndexCache::SectionSpans(std::string_view bytes) {
    Header header{};
    std::memcpy(&header, bytes.data(), sizeof header);
    const std::size_t tableAt = sizeof(Header) + PadTo(header.keySize, 8);
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::uint32_t s = 0; s < header.sectionCount; ++s) {
        Section section{};
        std::memcpy(&section, bytes.data() + tableAt + s * sizeof section, sizeof section);
        spans.emplace_back(section.offset, section.length);
    }
    return spans;
}

namespace {

using Sections = std::array<std::string_view, SectionCount>;
using Sums = std::array<std::uint64_t, SectionCount>;

// The sections of a cache file's bytes, with the checksum the header gives each, when the
// header part holds for expectedKey (the key's bytes); std::nullopt else.
std::optional<std::pair<Sections, Sums>> SectionsOf(std::string_view bytes,
                                                    const std::string& expectedKey) {
    const std::optional<std::vector<Section>> table =
        CacheFile::SectionsOf(bytes, Magic, expectedKey, TableInfoKind, SectionCount, SectionCount);
    if (!table) {
        return std::nullopt;
    }
    std::pair<Sections, Sums> read;
    for (std::uint32_t s = 0; s < SectionCount; ++s) {
        read.first[s] = bytes.substr((*table)[s].offset, (*table)[s].length);
        read.second[s] = (*table)[s].checksum;
    }
    return read;
}

// Reads the table's and the index's numbers from their sections into table and index;
// whether they fit the other sections' lengths and a list of at most capacity entries.
bool ReadNumbers(const Sections& sections, int capacity, TableInfo& table, IndexInfo& index) {
    if (sections[0].size() != sizeof table || sections[3].size() != sizeof index) {
        return false;
    }
    std::memcpy(&table, sections[0].data(), sizeof table);
    std::memcpy(&index, sections[3].data(), sizeof index);
    const std::size_t width = table.wide != 0 ? 8 : 4;
    const bool wide = table.textSize >= std::numeric_limits<std::uint32_t>::max();
    return !(table.count > static_cast<std::uint64_t>(std::max(capacity, 0)) ||
             table.count > static_cast<std::uint64_t>(INT_MAX) - 1 || table.wide > 1 ||
             (table.wide != 0) != wide || table.padded > 1 ||
             table.textSize != sections[1].size() ||
             sections[2].size() != (table.count + 1) * width || table.restBegin > table.textSize ||
             table.restSize > table.textSize - table.restBegin ||
             index.entryBits != static_cast<std::uint32_t>(std::bit_width(table.count)) ||
             index.entryMask != (std::uint64_t{1} << index.entryBits) - 1 ||
             index.halfSize[0] == 0 || index.halfSize[1] == 0 ||
             index.longestRun >= std::max(index.halfSize[0], index.halfSize[1]) ||
             index.halfSize[0] > sections[4].size() || index.halfSize[1] > sections[4].size() ||
             sections[4].size() != (index.halfSize[0] + index.halfSize[1]) * 4);
}

// Whether every section matches its checksum, and the starts and the cells keep the rules
// the table and the index read them by: the text on one thread, the rest on another, when
// a file of fileSize bytes pays for two.
bool ContentHolds(const Sections& sections, const Sums& sums, const TableInfo& table,
                  const IndexInfo& index, std::size_t fileSize) {
    std::array<bool, 2> whole{};
    const auto count = static_cast<std::size_t>(table.count);
    const auto* cells = reinterpret_cast<const std::uint32_t*>(sections[4].data());
    RunParts(2, TwoThreadsPay(fileSize) ? 2 : 1, [&](int part) {
        // About half the bytes each: the text and the starts' order; the rest.
        if (part == 0) {
            whole[0] = Checksum(sections[1]) == sums[1] &&
                       (table.wide != 0
                            ? StartsHold(reinterpret_cast<const std::uint64_t*>(sections[2].data()),
                                         count, table.textSize)
                            : StartsHold(reinterpret_cast<const std::uint32_t*>(sections[2].data()),
                                         count, table.textSize));
            return;
        }
        bool holds = true;
        for (const std::uint32_t s : {0u, 2u, 3u, 4u}) {
            holds = holds && Checksum(sections[s]) == sums[s];
        }
        whole[1] =
            holds && CellsHold(cells, index.halfSize[0], index.entryMask, count) &&
            CellsHold(cells + index.halfSize[0], index.halfSize[1], index.entryMask, count) &&
            std::max(LongestRun(cells, index.halfSize[0]),
                     LongestRun(cells + index.halfSize[0], index.halfSize[1])) == index.longestRun;
    });
    return whole[0] && whole[1];
}

} // namespace

std::optional<CachedList> IndexCache::FromBytes(std::string_view bytes,
                                                std::shared_ptr<const void> owner,
                                                const CacheKey& key) {
    return Over(bytes, std::move(owner), key, true);
}

std::optional<CachedList> IndexCache::Over(std::string_view bytes,
                                           std::shared_ptr<const void> owner, const CacheKey& key,
                                           bool whole) {
    const auto read = SectionsOf(bytes, KeyBytes(key));
    if (!read) {
        return std::nullopt;
    }
    FilePieces pieces;
    pieces.sections = read->first;
    if (!ReadNumbers(pieces.sections, key.capacity, pieces.table, pieces.index) ||
        (whole &&
         !ContentHolds(pieces.sections, read->second, pieces.table, pieces.index, bytes.size()))) {
        return std::nullopt;
    }
    return ListOver(pieces, std::move(owner));
}

CachedList IndexCache::ListOver(const FilePieces& pieces, std::shared_ptr<const void> owner) {
    const TableInfo& table = pieces.table;
    const IndexInfo& index = pieces.index;
    EntryTable::Parts parts;
    parts.text = pieces.sections[1].data();
    parts.textSize = table.textSize;
    parts.count = static_cast<int>(table.count);
    parts.wide = table.wide != 0;
    parts.padded = table.padded != 0;
    parts.restBegin = table.restBegin;
    parts.restSize = table.restSize;
    if (parts.wide) {
        parts.starts64 = reinterpret_cast<const std::uint64_t*>(pieces.sections[2].data());
    } else {
        parts.starts32 = reinterpret_cast<const std::uint32_t*>(pieces.sections[2].data());
    }
    EntryIndex::Parts cells;
    cells.seed = index.seed;
    cells.halfSize[0] = index.halfSize[0];
    cells.halfSize[1] = index.halfSize[1];
    cells.entryBits = static_cast<int>(index.entryBits);
    cells.entryMask = index.entryMask;
    cells.probeLimit = index.longestRun + 1;
    cells.cells = reinterpret_cast<const std::uint32_t*>(pieces.sections[4].data());
    CachedList cached;
    cached.table = EntryTable::Over(parts, std::move(owner), cells);
    cached.unreadFrom = table.unreadFrom;
    return cached;
}

namespace {

// The record that a cache file was checked whole: the file's state then, and its header's
// checksum; Sum covers the bytes before it.
struct Stamp {
    std::array<char, 8> magic;
    std::uint64_t device;
    std::uint64_t inode;
    std::int64_t size;
    std::int64_t modified[2];
    std::int64_t changed[2];
    std::uint64_t headSum;
    std::uint64_t sum;
};
constexpr std::array<char, 8> StampMagic = {'M', 'U', 'R', 'M', 'S', 'T', 'M', 'P'};

Stamp StampOf(const struct stat& info, std::uint64_t headSum) {
    Stamp stamp{StampMagic,
                static_cast<std::uint64_t>(info.st_dev),
                static_cast<std::uint64_t>(info.st_ino),
                static_cast<std::int64_t>(info.st_size),
                {info.st_mtim.tv_sec, info.st_mtim.tv_nsec},
                {info.st_ctim.tv_sec, info.st_ctim.tv_nsec},
                headSum,
                0};
    stamp.sum =
        Checksum(std::string_view(reinterpret_cast<const char*>(&stamp), offsetof(Stamp, sum)));
    return stamp;
}

// The checksum of the header part of a cache file's bytes (the last 8 bytes of it), or 0
// when the bytes are too short to hold one.
std::uint64_t HeadSumOf(std::string_view bytes) {
    Header header{};
    if (bytes.size() < sizeof header) {
        return 0;
    }
    std::memcpy(&header, bytes.data(), sizeof header);
    const std::size_t at = sizeof(Header) + PadTo(header.keySize, 8) +
                           std::size_t{header.sectionCount} * sizeof(Section);
    return header.keySize < bytes.size() && header.sectionCount < bytes.size() &&
                   at + 8 <= bytes.size()
               ? Load64(bytes.data() + at)
               : 0;
}

std::string StampName(const std::filesystem::path& file) {
    return file.filename().native() + ".stamp";
}

// Whether the stamp beside the file in folder says the file was checked whole in the state
// info gives; the stamp's time is marked as a use.
bool Stamped(const CacheFolder& folder, const std::filesystem::path& file, const struct stat& info,
             std::uint64_t& headSum) {
    struct stat stampInfo {};
    const int fd = folder.OpenTrusted(StampName(file), stampInfo);
    if (fd < 0) {
        return false;
    }
    Stamp stamp{};
    const bool read = stampInfo.st_size == sizeof stamp &&
                      ::pread(fd, &stamp, sizeof stamp, 0) == static_cast<ssize_t>(sizeof stamp);
    const Stamp expected = StampOf(info, stamp.headSum);
    const bool holds = read && std::memcmp(&stamp, &expected, sizeof stamp) == 0;
    if (holds) {
        ::futimens(fd, nullptr);
        headSum = stamp.headSum;
    }
    ::close(fd);
    return holds;
}

void WriteStamp(const CacheFolder& folder, const std::filesystem::path& file,
                const struct stat& info, std::uint64_t headSum) {
    const Stamp stamp = StampOf(info, headSum);
    folder.Replace(StampName(file), [&stamp](int fd) {
        return ::write(fd, &stamp, sizeof stamp) == static_cast<ssize_t>(sizeof stamp);
    });
}

} // namespace

void IndexCache::StampAsChecked(const CacheKey& key) const {
    const std::optional<CacheFolder> folder = CacheFolder::Open(folder_, false);
    const std::filesystem::path file = FileFor(key);
    struct stat info {};
    const int fd = folder ? folder->OpenTrusted(file.filename(), info) : -1;
    if (fd < 0) {
        return;
    }
    std::string head(std::min<std::size_t>(static_cast<std::size_t>(info.st_size), 1 << 20), '\0');
    if (::pread(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size())) {
        WriteStamp(*folder, file, info, HeadSumOf(head));
    }
    ::close(fd);
}

std::optional<CachedList> IndexCache::Load(const CacheKey& key) const {
    const std::optional<CacheFolder> folder = CacheFolder::Open(folder_, false);
    if (!folder) {
        return std::nullopt;
    }
    const std::filesystem::path file = FileFor(key);
    struct stat info {};
    const int fd = folder->OpenTrusted(file.filename(), info);
    if (fd < 0) {
        return std::nullopt;
    }
    std::uint64_t headSum = 0;
    const bool stamped = info.st_size > 0 && Stamped(*folder, file, info, headSum);
    std::shared_ptr<Mapping> mapping =
        info.st_size > 0
            ? CacheFile::MapWhole(fd, static_cast<std::size_t>(info.st_size), !stamped, file)
            : nullptr;
    if (mapping == nullptr) {
        ::close(fd);
        return std::nullopt;
    }
    const std::string_view bytes(static_cast<const char*>(mapping->address), mapping->size);
    if (stamped) {
        ::close(fd);
        if (HeadSumOf(bytes) != headSum) {
            return std::nullopt;
        }
        return Over(bytes, std::move(mapping), key, false);
    }
    std::optional<CachedList> list = Over(bytes, mapping, key, true);
    // Checked whole in the state it had when opened: stamped so when it is still in it.
    struct stat after {};
    if (list && ::fstat(fd, &after) == 0 && SameFileState(after, info)) {
        WriteStamp(*folder, file, info, HeadSumOf(bytes));
    }
    ::close(fd);
    return list;
}

namespace {

// Writes bytes at offset of fd; false on a failure.
bool WriteAt(int fd, std::uint64_t offset, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t done = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(done));
        offset += static_cast<std::uint64_t>(done);
    }
    return true;
}

// Whether the word list a cache file (fd) was made from is gone: the first file of its key
// no longer stands at its path. A file of another layout is as good as gone: this program
// never uses it, and writes a list's file anew under the same name.
bool ListGone(int fd) {
    Header header{};
    if (::pread(fd, &header, sizeof header, 0) != static_cast<ssize_t>(sizeof header) ||
        header.magic != Magic) {
        return false; // not a list's file: the bound on the folder's size alone
    }
    if (header.version != IndexCache::LayoutVersion || header.byteOrder != ByteOrderMark) {
        return true;
    }
    std::string key(std::min<std::uint64_t>(header.keySize, 65536), '\0');
    if (::pread(fd, key.data(), key.size(), sizeof header) != static_cast<ssize_t>(key.size())) {
        return false;
    }
    const std::filesystem::path list = CacheFile::FirstSourcePath(key);
    struct stat info {};
    return !list.empty() && ::stat(list.c_str(), &info) != 0 && errno == ENOENT;
}

} // namespace

bool IndexCache::Save(const CacheKey& key, const EntryTable& table,
                      std::uint64_t unreadFrom) const {
    if (table.Count() == 0) {
        return false; // an empty list costs nothing to read
    }
    const std::optional<CacheFolder> folder = CacheFolder::Open(folder_, true);
    if (!folder) {
        return false;
    }
    const std::filesystem::path file = FileFor(key);
    std::uint64_t headSum = 0;
    const bool saved = folder->Replace(
        file.filename(),
        [&](int fd) {
            // The text and the line starts lie where they lie whatever the index: they are
            // written while the index is built, on a thread of its own when two pay; then
            // the rest, the header with its checksums last.
            const FilePieces early = PiecesOf(key, table, unreadFrom, false);
            bool written = true;
            const bool twoThreads = !table.IndexBuilt() && TwoThreadsPay(table.View().textSize);
            RunParts(2, twoThreads ? 2 : 1, [&](int part) {
                if (part == 0) {
                    written = WriteAt(fd, early.offsets[1], early.sections[1]) &&
                              WriteAt(fd, early.offsets[2], early.sections[2]);
                } else {
                    BuildIndex(table);
                }
            });
            const FilePieces pieces = PiecesOf(key, table, unreadFrom, true);
            written = written && pieces.offsets[1] == early.offsets[1] &&
                      pieces.offsets[2] == early.offsets[2];
            for (const std::uint32_t s : {0u, 3u, 4u}) {
                written = written && WriteAt(fd, pieces.offsets[s], pieces.sections[s]);
            }
            headSum = Load64(pieces.head.data() + pieces.head.size() - 8);
            return written && WriteAt(fd, 0, pieces.head) &&
                   ::ftruncate(fd, static_cast<off_t>(pieces.size)) == 0;
        },
        // Written whole from the table: stamped as checked.
        [&](const struct stat& info) { WriteStamp(*folder, file, info, headSum); });
    if (saved) {
        folder->Prune("wordlist-", ".cache", ListGone, file.stem().native());
    }
    return saved;
}

bool IndexCache::WriteFile(const std::filesystem::path& file,
                           const std::vector<std::string_view>& pieces) const {
    const std::optional<CacheFolder> folder = CacheFolder::Open(folder_, true);
    if (!folder) {
        return false;
    }
    return folder->Replace(file.filename(), [&pieces](int fd) {
        std::vector<iovec> parts;
        for (const std::string_view piece : pieces) {
            if (!piece.empty()) {
                parts.push_back({const_cast<char*>(piece.data()), piece.size()});
            }
        }
        std::size_t first = 0;
        while (first < parts.size()) {
            const std::size_t n = std::min<std::size_t>(parts.size() - first, IOV_MAX);
            const ssize_t done = ::writev(fd, parts.data() + first, static_cast<int>(n));
            if (done < 0 && errno == EINTR) {
                continue;
            }
            if (done < 0) {
                return false;
            }
            // Past the parts written whole; a part written in part is taken on from there.
            auto left = static_cast<std::size_t>(done);
            while (first < parts.size() && left >= parts[first].iov_len) {
                left -= parts[first].iov_len;
                ++first;
            }
            if (left > 0) {
                parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + left;
                parts[first].iov_len -= left;
            }
        }
        return true;
    });
}

int IndexCache::OpenFile(const std::filesystem::path& file, struct stat& info) const {
    const std::optional<CacheFolder> folder = CacheFolder::Open(folder_, false);
    return folder ? folder->OpenTrusted(file.filename(), info) : -1;
}

void IndexCache::RemoveFile(const std::filesystem::path& file) const {
    if (const std::optional<CacheFolder> folder = CacheFolder::Open(folder_, false)) {
        folder->Remove(file.filename());
    }
}
