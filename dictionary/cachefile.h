// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the files of the index cache share: the header, the table of sections, the checksum
// over them, the key as the files hold it, and a read-only mapping of a whole file. The
// list's file (IndexCache) and the neighbour file of the same list are both laid out so:
//   header       Header
//   key          the key's bytes (KeyBytes), padded with zeros to 8 bytes
//   sections     Header::sectionCount of Section
//   checksum     8 bytes: Checksum of everything before it
//   the sections, each at a multiple of SectionAlign bytes, padded with zeros between them.
// All numbers are in the machine's own byte order (ByteOrderMark tells another order from
// it).
//
// A mapped file can be cut short by another program while a run reads it: a read past its
// new end would stop the process with SIGBUS. A Mapping made by MapWhole is watched while
// it lives: such a read ends the run with a message that names the file, and exit status
// 1. (Bytes written over in place are read as they now are: every reader of a mapping
// bounds its steps by the numbers it took at the load, not by the bytes.)

#include "dictionary/indexcache.h"
#include "text/processor.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <vector>

namespace CacheFile {

constexpr std::uint32_t ByteOrderMark = 0x01020304;
constexpr std::size_t SectionAlign = 64;

struct Header {
    std::array<char, 8> magic;
    std::uint32_t version;
    std::uint32_t byteOrder;
    std::uint32_t sectionCount;
    std::uint32_t reserved;
    std::uint64_t keySize;
    std::uint64_t fileSize;
};

struct Section {
    std::uint32_t kind;
    std::uint32_t reserved;
    std::uint64_t offset;
    std::uint64_t length;
    std::uint64_t checksum;
};

inline std::uint64_t Load64(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A 64-bit checksum of bytes. It tells a damaged or cut file from a whole one, not a file
// made to pass. It runs over megabytes at every load: its twins (portable, AVX2, AVX-512)
// give the same sums, and ChecksumTwin is the widest one the processor runs.
std::uint64_t Checksum(std::string_view bytes);
std::uint64_t Checksum(std::string_view bytes, Twin twin); // one of ChecksumTwins
Twin ChecksumTwin();
inline constexpr Twin ChecksumTwins[] = {Twin::Portable, Twin::Avx2, Twin::Avx512};

template <typename T> void Append(std::string& bytes, const T& value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The key as the files hold it.
std::string KeyBytes(const CacheKey& key);
// The path of the key's first file, from the key's bytes; empty when they hold none.
std::filesystem::path FirstSourcePath(std::string_view keyBytes);

inline std::size_t PadTo(std::size_t n, std::size_t align) {
    return (n + align - 1) / align * align;
}

// The header part of a file of sections, and where they go: the header (magic, the layout
// version, the byte order, the number of sections, the key's and the file's sizes), the
// key's bytes, the table of sections (kinds from firstKind on, in order, each with its
// checksum when sums, else 0) and the checksum over all of that; each section then at the
// next multiple of SectionAlign bytes.
struct Frame {
    std::string head;
    std::vector<std::uint64_t> offsets; // of each section
    std::uint64_t size = 0;             // of the whole file
};
Frame FrameOf(const std::array<char, 8>& magic, const std::string& keyBytes,
              const std::vector<std::string_view>& sections, std::uint32_t firstKind, bool sums);

// The table of sections of a file's bytes, when its header part holds: the magic, the
// layout version, the byte order, from minCount to maxCount sections, the file's size, the
// key (keyBytes) and the checksum over them; each section at a multiple of SectionAlign
// within the bytes, the kinds in order from firstKind. std::nullopt else.
std::optional<std::vector<Section>> SectionsOf(std::string_view bytes,
                                               const std::array<char, 8>& magic,
                                               const std::string& keyBytes, std::uint32_t firstKind,
                                               std::uint32_t minCount, std::uint32_t maxCount);

// A read-only mapping of a whole file, unmapped when the last owner lets go.
struct Mapping {
    void* address = MAP_FAILED;
    std::size_t size = 0;
    int watch = -1; // the watch's slot (MapWhole), -1: none
    Mapping() = default;
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    ~Mapping();
};

// The size bytes of the open file fd (file: its name, for the message) mapped read-only and
// watched; populate: the pages read in at once (for a load that reads them all). nullptr
// when it cannot be mapped.
std::shared_ptr<Mapping> MapWhole(int fd, std::size_t size, bool populate,
                                  const std::filesystem::path& file);

} // namespace CacheFile
