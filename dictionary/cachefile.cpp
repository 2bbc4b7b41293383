// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/cachefile.h"

#include <cstring>

namespace CacheFile {

namespace {

constexpr std::uint64_t P1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t P2 = 0xC2B2AE3D27D4EB4Full;

std::uint64_t Avalanche(std::uint64_t h) {
    h ^= h >> 33;
    h *= P2;
    h ^= h >> 29;
    h *= P1;
    return h ^ (h >> 32);
}

} // namespace

// A 64-bit checksum of bytes (after the xxHash 3 scheme): eight lanes, each adding its
// 8 bytes to its neighbour lane and the product of their two halves, keyed, to its own,
// so that the compiler can keep the lanes in vector registers; the lanes are stirred every
// kilobyte. It tells a damaged or cut file from a whole one, not a file made to pass.
MURMELI_VECTOR_TWINS std::uint64_t Checksum(std::string_view bytes) {
    static constexpr std::uint64_t Keys[8] = {
        0xbe4ba423396cfeb8ull, 0x1cad21f72c81017cull, 0xdb979083e96dd4deull, 0x1f67b3b7a4a44072ull,
        0x78e5c0cc4ee679cbull, 0x2172ffcc7dd05a82ull, 0x8e2443f7744608b8ull, 0x4c263a81e69035e0ull};
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    std::uint64_t lanes[8] = {P1, P2, P1 ^ P2, P2 + P1, ~P1, ~P2, P1 * 3, P2 * 5};
    const auto stripe = [&lanes](const char* q) {
        for (int i = 0; i < 8; ++i) {
            const std::uint64_t data = Load64(q + 8 * i);
            const std::uint64_t keyed = data ^ Keys[i];
            lanes[i ^ 1] += data;
            lanes[i] += (keyed & 0xFFFF'FFFFu) * (keyed >> 32);
        }
    };
    while (left >= 1024) {
        for (int s = 0; s < 16; ++s) {
            stripe(p + 64 * s);
        }
        for (std::uint64_t& lane : lanes) {
            lane = (lane ^ (lane >> 47)) * P1;
        }
        p += 1024;
        left -= 1024;
    }
    for (; left >= 64; p += 64, left -= 64) {
        stripe(p);
    }
    char last[64] = {};
    std::memcpy(last, p, left);
    stripe(last);
    std::uint64_t h = bytes.size() * P1;
    for (const std::uint64_t lane : lanes) {
        h = Avalanche(h ^ lane);
    }
    return h;
}

std::string KeyBytes(const CacheKey& key) {
    std::string bytes;
    Append(bytes, static_cast<std::int64_t>(key.capacity));
    Append(bytes, static_cast<std::uint64_t>(key.sources.size()));
    for (const CacheSource& source : key.sources) {
        const std::string& path = source.path.native();
        Append(bytes, static_cast<std::uint64_t>(path.size()));
        bytes += path;
        Append(bytes, static_cast<std::uint64_t>(source.device));
        Append(bytes, static_cast<std::uint64_t>(source.inode));
        Append(bytes, static_cast<std::int64_t>(source.size));
        Append(bytes, static_cast<std::int64_t>(source.modified.tv_sec));
        Append(bytes, static_cast<std::int64_t>(source.modified.tv_nsec));
    }
    return bytes;
}

} // namespace CacheFile
