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

#include "dictionary/indexcache.h"
#include "text/processor.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/mman.h>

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

inline std::size_t PadTo(std::size_t n, std::size_t align) {
    return (n + align - 1) / align * align;
}

// A read-only mapping of a whole file, unmapped when the last owner lets go.
struct Mapping {
    void* address = MAP_FAILED;
    std::size_t size = 0;
    ~Mapping() {
        if (address != MAP_FAILED) {
            ::munmap(address, size);
        }
    }
};

} // namespace CacheFile
