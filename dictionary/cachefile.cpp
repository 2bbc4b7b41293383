// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/cachefile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace CacheFile {

namespace {

// The mappings watched for a read past a cut end: a few slots, each taken by one mapping,
// read by the signal handler without a lock.
struct Watch {
    // The watched range is [begin, end); a free slot holds 0 and 0, which matches no address.
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    // Claimed by compare-exchange in StartWatch and released in ~Mapping, so each slot serves at
    // most one mapping.
    std::atomic<bool> taken{false};
    // Formatted when the watch starts, because the handler may only call async-signal-safe
    // functions such as write.
    char message[640] = {};
    std::size_t length = 0;
};
constexpr int WatchSlots = 16;
Watch watches[WatchSlots];
// The SIGBUS action in place before OnBusError was installed; faults outside every watched range
// are passed on to it.
struct sigaction before {};

void OnBusError(int signal, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (const Watch& watch : watches) {
        // Each bound is loaded on its own, so a slot being filled or cleared is read without
        // taking a lock.
        if (address >= watch.begin.load() && address < watch.end.load()) {
            // Said once: another thread that reads past the end meanwhile waits for the end.
            static std::atomic<bool> ending{false};
            // Only the first thread to fault writes the message; any later one pauses until _exit
            // ends the process.
            if (ending.exchange(true)) {
                for (;;) {
                    ::pause();
                }
            }
            // Only write and _exit are used here, and both may be called from a signal handler.
            [[maybe_unused]] const ssize_t shown = ::write(2, watch.message, watch.length);
            ::_exit(1);
        }
    }
    // Not a cache file's: as it would have been without the watch.
    if ((before.sa_flags & SA_SIGINFO) != 0 && before.sa_sigaction != nullptr) {
        // A previous three-argument handler gets the same signal, info and context.
        before.sa_sigaction(signal, info, context);
    } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        before.sa_handler(signal);
    } else {
        ::signal(SIGBUS, SIG_DFL); // the read faults again and ends the process so
    }
}

// call_once installs the handler only once per process, however many mappings are made, and stores
// the earlier action in before.
void WatchBusErrors() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        // SA_SIGINFO is what supplies si_addr, the faulting address matched against the watches.
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &before);
    });
}

// Watches size bytes at address; the slot, or -1 when all are taken.
int StartWatch(const void* address, std::size_t size, const std::filesystem::path& file) {
    // The handler is in place before any range is published, so no watched fault can reach the
    // default action.
    WatchBusErrors();
    for (int slot = 0; slot < WatchSlots; ++slot) {
        Watch& watch = watches[slot];
        bool free = false;
        // A slot whose taken flag is already true fails the exchange and is skipped.
        if (watch.taken.compare_exchange_strong(free, true)) {
            const int n = std::snprintf(
                watch.message, sizeof watch.message,
                "%s: the index cache file %s was cut short while this run read it; run the "
                "command again (the file is then written anew)\n",
                program_invocation_short_name, file.c_str());
            // snprintf returns the length it would have written, so a long path is clamped to 639
            // bytes, and an error (negative) leaves an empty message.
            watch.length = n < 0 ? 0 : std::min<std::size_t>(n, sizeof watch.message - 1);
            const auto begin = reinterpret_cast<std::uintptr_t>(address);
            watch.end.store(begin + size);
            watch.begin.store(begin);
            return slot;
        }
    }
    // With all 16 slots taken, the mapping works but is unwatched.
    return -1;
}

} // namespace

// Clears the range before releasing the slot, so a new owner never inherits the old bounds. A
// mapping whose mmap failed still holds MAP_FAILED, so munmap is skipped.
Mapping::~Mapping() {
    if (watch >= 0) {
        watches[watch].begin.store(0);
        watches[watch].end.store(0);
        watches[watch].taken.store(false);
    }
    if (address != MAP_FAILED) {
        ::munmap(address, size);
    }
}

std::shared_ptr<Mapping> MapWhole(int fd, std::size_t size, bool populate,
                                  const std::filesystem::path& file) {
    auto mapping = std::make_shared<Mapping>();
    mapping->address =
        ::mmap(nullptr, size, PROT_READ, MAP_SHARED | (populate ? MAP_POPULATE : 0), fd, 0);
    if (mapping->address == MAP_FAILED) {
        return nullptr;
    }
    mapping->size = size;
    // Watched only after mmap succeeded, over exactly the mapped bytes.
    mapping->watch = StartWatch(mapping->address, size, file);
    return mapping;
}

namespace {

// Odd 64-bit multipliers, also mixed into the lane seeds and the final hash.
constexpr std::uint64_t P1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t P2 = 0xC2B2AE3D27D4EB4Full;

// Alternating xor-shifts and multiplies, so that each input bit reaches the whole output.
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

// Consumes one 64-byte stripe. i ^ 1 pairs lanes 0 and 1, 2 and 3, and so on, so each 8-byte word
// feeds both its own lane and its neighbour.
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
    // Distinct seeds keep lanes that receive equal data from ending up equal.
    std::uint64_t lanes[8] = {P1, P2, P1 ^ P2, P2 + P1, ~P1, ~P2, P1 * 3, P2 * 5};
    // Each full kilobyte is 16 stripes followed by one stir of every lane.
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
    // The 0 to 63 bytes left are zero-padded to a full stripe, which is taken even when none
    // remain. For example, 100 bytes give one stripe plus 36 bytes padded.
    char last[64] = {};
    std::memcpy(last, p, left);
    Stripe(lanes, last);
    // Seeding with the size keeps inputs that differ only by trailing zero bytes apart, since
    // padding alone would make them hash alike.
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

// Any twin gives the same value; a twin not compiled in falls back to the portable body.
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

// Serialises the key in a fixed order: capacity, source count and encoding, then each source's
// path length, path and identity fields. A change in any source's device, inode, size or times
// gives different bytes, so the cache no longer matches. FirstSourcePath reads this layout back.
std::string KeyBytes(const CacheKey& key) {
    std::string bytes;
    Append(bytes, static_cast<std::int64_t>(key.capacity));
    Append(bytes, static_cast<std::uint64_t>(key.sources.size()));
    Append(bytes, static_cast<std::uint64_t>(key.encoding));
    for (const FileIdentity& source : key.sources) {
        const std::string& path = source.path.native();
        Append(bytes, static_cast<std::uint64_t>(path.size()));
        bytes += path;
        Append(bytes, static_cast<std::uint64_t>(source.device));
        Append(bytes, static_cast<std::uint64_t>(source.inode));
        Append(bytes, static_cast<std::int64_t>(source.size));
        Append(bytes, static_cast<std::int64_t>(source.modified.tv_sec));
        Append(bytes, static_cast<std::int64_t>(source.modified.tv_nsec));
        Append(bytes, static_cast<std::int64_t>(source.changed.tv_sec));
        Append(bytes, static_cast<std::int64_t>(source.changed.tv_nsec));
    }
    return bytes;
}

Frame FrameOf(const std::array<char, 8>& magic, const std::string& keyBytes,
              const std::vector<std::string_view>& sections, std::uint32_t firstKind, bool sums) {
    // The layout is header, key zero-padded to 8 bytes, section table, 8-byte checksum, then each
    // section starting on a SectionAlign boundary.
    const std::size_t tableAt = sizeof(Header) + PadTo(keyBytes.size(), 8);
    const std::size_t headEnd = tableAt + sections.size() * sizeof(Section) + 8;
    std::size_t at = PadTo(headEnd, SectionAlign);
    Frame frame;
    std::vector<Section> table;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        // Kinds run firstKind, firstKind + 1 and so on, which SectionsOf requires. Without sums
        // the checksum is 0.
        table.push_back({firstKind + static_cast<std::uint32_t>(s), 0, at, sections[s].size(),
                         sums ? Checksum(sections[s]) : 0});
        frame.offsets.push_back(at);
        at = PadTo(at + sections[s].size(), SectionAlign);
    }
    // The section bytes are not copied; the caller writes each section at its offset, and
    // frame.size includes the padding after the last one.
    frame.size = at;
    const Header header{magic,
                        IndexCache::LayoutVersion,
                        ByteOrderMark,
                        static_cast<std::uint32_t>(sections.size()),
                        0,
                        keyBytes.size(),
                        frame.size};
    Append(frame.head, header);
    frame.head += keyBytes;
    frame.head.resize(tableAt, '\0');
    for (const Section& section : table) {
        Append(frame.head, section);
    }
    // The checksum covers the header, key, padding and table, which is exactly the range
    // SectionsOf recomputes.
    Append(frame.head, Checksum(frame.head));
    return frame;
}

std::optional<std::vector<Section>> SectionsOf(std::string_view bytes,
                                               const std::array<char, 8>& magic,
                                               const std::string& keyBytes, std::uint32_t firstKind,
                                               std::uint32_t minCount, std::uint32_t maxCount) {
    Header header{};
    // The size is checked before memcpy reads the header.
    if (bytes.size() < sizeof header) {
        return std::nullopt;
    }
    std::memcpy(&header, bytes.data(), sizeof header);
    // fileSize must equal the bytes seen, so a file that was cut short or has grown is rejected
    // here.
    if (header.magic != magic || header.version != IndexCache::LayoutVersion ||
        header.byteOrder != ByteOrderMark || header.sectionCount < minCount ||
        header.sectionCount > maxCount || header.fileSize != bytes.size() ||
        header.keySize != keyBytes.size()) {
        return std::nullopt;
    }
    const std::size_t tableAt = sizeof(Header) + PadTo(keyBytes.size(), 8);
    // sectionCount is already bounded by maxCount, so this offset stays small.
    const std::size_t checksumAt = tableAt + header.sectionCount * sizeof(Section);
    // The length check comes before the checksum is read. An exact key match rejects a cache built
    // from other sources or another capacity.
    if (bytes.size() < checksumAt + 8 ||
        Checksum(bytes.substr(0, checksumAt)) != Load64(bytes.data() + checksumAt) ||
        bytes.substr(sizeof header, keyBytes.size()) != keyBytes) {
        return std::nullopt;
    }
    std::vector<Section> sections(header.sectionCount);
    for (std::uint32_t s = 0; s < header.sectionCount; ++s) {
        Section& section = sections[s];
        std::memcpy(&section, bytes.data() + tableAt + s * sizeof section, sizeof section);
        // The length is compared against size - offset instead of adding offset + length, so the
        // sum cannot overflow.
        if (section.kind != firstKind + s || section.offset % SectionAlign != 0 ||
            section.offset > bytes.size() || section.length > bytes.size() - section.offset) {
            return std::nullopt;
        }
    }
    return sections;
}

// Returns the first source's path from bytes laid out by KeyBytes; it is empty when the key is too
// short or holds no sources.
std::filesystem::path FirstSourcePath(std::string_view keyBytes) {
    constexpr std::size_t PathAt = 3 * 8; // after the limit, the count and the encoding
    if (keyBytes.size() < PathAt + 8 || Load64(keyBytes.data() + 8) == 0) {
        return {};
    }
    const std::uint64_t length = Load64(keyBytes.data() + PathAt);
    // For example, a 40-byte key that claims a 10-byte path fails, since only 40 - 24 - 8 = 8
    // bytes follow the length field.
    if (length > keyBytes.size() - PathAt - 8) {
        return {};
    }
    return std::string(keyBytes.substr(PathAt + 8, length));
}

} // namespace CacheFile
