// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The index cache: the held word list (its upper-cased bytes and line starts) and its hash
// index, kept in a file of the user's cache folder, so that a later run maps the file and
// uses them in place instead of reading the list and building the index again.
//
// A cache file belongs to one key: the identities of the files whose content makes the
// held entries (the word list, and any further such file: device, inode, size, the times of
// the last change of content and of status, so that a list edited in place with its time
// put back is told apart), the limit of entries held, and the layout version of the file.
// Its name comes from the first file's path and the limit, so a list edited or replaced
// later writes over the file of its earlier state. The folder and its files are taken only
// when the user alone can have written them (CacheFolder).
//
// A file is checked whole once per version of it: a load maps the file read-only and, the
// first time it meets the file in its present state, takes it only when everything holds:
// the header's magic, version and key, a checksum over the header and the table of
// sections, each section within the file and as long as its content says, a checksum over
// each section, line starts that rise and stay inside the text, and index cells that name
// held slots and leave every probe a free cell to end at. It then leaves a stamp beside the
// file (name.stamp, the user's alone as the file is): the file's identity (device, inode,
// size, the times of the last change of content and of status) and its header's checksum.
// A later load that finds the file in the state its stamp names checks the header, the key
// and the numbers only, and maps the file without reading in the pages it does not touch;
// any other state (a file damaged, replaced or written over) is checked whole again. A
// load marks the stamp's time: the folder's bound keeps the lists used last. Anything that
// does not hold is no cache: the list is read as without one and the file is written anew.
//
// A write goes to a temporary file in the same folder, renamed over the cache file when
// complete, so that a reader never sees half a file and two runs that write at once each
// leave a whole one; the stamp of what it wrote follows. A folder that cannot be made or
// written, or a disk that is full, means no cache, with no message.

#include "dictionary/entrytable.h"
#include "dictionary/fileidentity.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <utility>
#include <vector>

// What a cache file must have been written for.
struct CacheKey {
    std::vector<FileIdentity> sources; // the files whose content makes the entries, the list first
    int capacity = 0;                  // the most entries held
    std::uint32_t encoding = 0;        // what was made of the bytes (HeldEncoding)
};

// A table mapped from a cache file, and where the list's unread part starts (0: all read).
struct CachedList {
    EntryTable table;
    std::uint64_t unreadFrom = 0;
};

class IndexCache {
public:
    // The version of the file's layout; a file of another version is no cache.
    static constexpr std::uint32_t LayoutVersion = 2;

    // A cache in folder (made when first written).
    explicit IndexCache(std::filesystem::path folder);

    // The folder of the user's cache: $XDG_CACHE_HOME/murmeli when XDG_CACHE_HOME is an
    // absolute path, else ~/.cache/murmeli. std::nullopt when MURMELI_NO_CACHE is set to
    // anything but "" or "0".
    static std::optional<IndexCache> ForUser();

    // The file of key's cache.
    std::filesystem::path FileFor(const CacheKey& key) const;

    // The table of key's cache file, with its index built, or std::nullopt when there is
    // no such file or it does not hold for key.
    std::optional<CachedList> Load(const CacheKey& key) const;

    // Writes table (building its index first when it has none) as key's cache file.
    // Returns whether the file was written; a failure leaves no file behind. An empty
    // table is not written.
    bool Save(const CacheKey& key, const EntryTable& table, std::uint64_t unreadFrom) const;

    // Writes pieces, in order, as file (in the cache's folder, made when missing): a
    // temporary file in its folder renamed over it. Returns whether the file was written;
    // a failure leaves no file behind. (The neighbour index of a list keeps its file so.)
    bool WriteFile(const std::filesystem::path& file,
                   const std::vector<std::string_view>& pieces) const;

    // The file of the cache's folder, opened read-only when the folder and the file are
    // the user's alone (CacheFolder::OpenTrusted), with its status in info; -1 else.
    int OpenFile(const std::filesystem::path& file, struct stat& info) const;
    // Removes file from the cache's folder.
    void RemoveFile(const std::filesystem::path& file) const;

    // The table that the bytes of a cache file hold for key, or std::nullopt: the checks of
    // Load, over bytes in memory. owner keeps the bytes alive as long as the table lives.
    static std::optional<CachedList>
    FromBytes(std::string_view bytes, std::shared_ptr<const void> owner, const CacheKey& key);
    // The bytes of the cache file of table (not empty) for key.
    static std::string ToBytes(const CacheKey& key, const EntryTable& table,
                               std::uint64_t unreadFrom);

private:
    friend struct IndexCacheTesting;

    // Writes the checksums of bytes anew over what the header says, as far as it can be
    // read: a damaged file that passes them then meets the checks of the content.
    static void Reseal(std::string& bytes);
    // Stamps key's file, as it is now, as checked whole.
    void StampAsChecked(const CacheKey& key) const;
    // Where each section of a whole file lies: offset and length, in order.
    static std::vector<std::pair<std::size_t, std::size_t>> SectionSpans(std::string_view bytes);

    struct FilePieces;
    // The pieces of table's file; sums: with the checksums of the sections.
    static FilePieces PiecesOf(const CacheKey& key, const EntryTable& table,
                               std::uint64_t unreadFrom, bool sums);
    static void BuildIndex(const EntryTable& table);
    // The table over the sections of a file's pieces, read and checked, with its index
    // built; owner keeps the bytes alive.
    static CachedList ListOver(const FilePieces& pieces, std::shared_ptr<const void> owner);
    // FromBytes; whole: with the checks of the content (checksums, line starts, cells),
    // else the header, the key and the numbers alone (a file stamped as checked whole).
    static std::optional<CachedList> Over(std::string_view bytes, std::shared_ptr<const void> owner,
                                          const CacheKey& key, bool whole);

    std::filesystem::path folder_;
};
