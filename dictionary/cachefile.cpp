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
// kilobyte. It tells a damaged or cut file from a whole one, not a file made to pass. The
// body is compiled into each twin below, for the vector unit the twin is made for.
namespace {

[[gnu::always_inline]] inline void Stripe(std::uint64_t (&lanes)[8], const char* q) {
    static constexpr std::uint64_t Keys[8] = {
        0xbe4ba423396cfeb8ull, 0x1cad21f72c81017cull, 0xdb979083e96dd4deull, 0x1f67b3b7a4a44072ull,
        0x78e5c0cc4ee679cbull, 0x2172ffcc7dd05a82ull, 0x8e2443f7744608b8ull, 0x4c263a81e69035e0ull};
    for (int i = 0; i < 8; ++i) {
        const std::uint64_t data = Load64(q + 8 * i);
        const std::uint64_t keyed = data ^ Keys[i];
        lanes[i ^ 1] += data;
        lanes[i] += (keyed & 0xFFFF'FFFFu) * (keyed >> 32);
    }
}

[[gnu::always_inline]] inline std::uint64_t ChecksumBody(std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    std::uint64_t lanes[8] = {P1, P2, P1 ^ P2, P2 + P1, ~P1, ~P2, P1 * 3, P2 * 5};
    while (left >= 1024) {
        for (int s = 0; s < 16; ++s) {
            Stripe(lanes, p + 64 * s);
        }
        for (std::uint64_t& lane : lanes) {
            lane = (lane ^ (lane >> 47)) * P1;
        }
        p += 1024;
        left -= 1024;
    }
    for (; left >= 64; p += 64, left -= 64) {
        Stripe(lanes, p);
    }
    char last[64] = {};
    std::memcpy(last, p, left);
    Stripe(lanes, last);
    std::uint64_t h = bytes.size() * P1;
    for (const std::uint64_t lane : lanes) {
        h = Avalanche(h ^ lane);
    }
    return h;
}

std::uint64_t ChecksumPortable(std::string_view bytes) {
    return ChecksumBody(bytes);
}

#if MURMELI_X86_TWINS
MURMELI_AVX2 std::uint64_t ChecksumAvx2(std::string_view bytes) {
    return ChecksumBody(bytes);
}

MURMELI_AVX512 std::uint64_t ChecksumAvx512(std::string_view bytes) {
    return ChecksumBody(bytes);
}
#endif

} // namespace

std::uint64_t Checksum(std::string_view bytes, Twin twin) {
    switch (twin) {
#if MURMELI_X86_TWINS
    case Twin::Avx2:
        return ChecksumAvx2(bytes);
    case Twin::Avx512:
        return ChecksumAvx512(bytes);
#endif
    default:
        return ChecksumPortable(bytes);
    }
}

Twin ChecksumTwin() {
    static const Twin chosen = Widest(Twin::Avx2, Twin::Avx512);
    return chosen;
}

std::uint64_t Checksum(std::string_view bytes) {
    return Checksum(bytes, ChecksumTwin());
}

std::string KeyBytes(const CacheKey& key) {
    std::string bytes;
    Append(bytes, static_cast<std::int64_t>(key.capacity));
    Append(bytes, static_cast<std::uint64_t>(key.sources.size()));
    Append(bytes, static_cast<std::uint64_t>(key.encoding));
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
