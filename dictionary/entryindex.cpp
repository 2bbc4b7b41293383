// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/entryindex.h"

#include "dictionary/entrytable.h"
#include "dictionary/linescan.h"
#include "dictionary/workers.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <random>

namespace {

std::uint64_t Load64(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Folded 128-bit product.
std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 r = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(r) ^ static_cast<std::uint64_t>(r >> 64);
}

constexpr std::uint64_t K0 = 0xa0761d6478bd642full;
constexpr std::uint64_t K1 = 0xe7037ed1a0b428dbull;

// The hash of a word of up to 16 bytes, given as its bytes padded with zeros to 16: one
// multiplication. The seed is drawn for each index, so that no list can be written to
// make its entries collide.
std::uint32_t HashShort(std::uint64_t a, std::uint64_t b, std::size_t n, std::uint64_t seed) {
    const std::uint64_t h = Mix(a ^ seed ^ n, b ^ K0 ^ std::rotl(seed, 32));
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

// A fast 32-bit hash of a byte string (after the wyhash scheme).
std::uint32_t HashBytes(const char* p, std::size_t n, std::uint64_t seed) {
    if (n <= 16) {
        char padded[16] = {};
        std::memcpy(padded, p, n);
        return HashShort(Load64(padded), Load64(padded + 8), n, seed);
    }
    std::uint64_t state = seed ^ n;
    std::size_t left = n;
    while (left > 16) {
        state = Mix(Load64(p) ^ K1, Load64(p + 8) ^ state);
        p += 16;
        left -= 16;
    }
    return HashShort(Load64(p + left - 16) ^ state, Load64(p + left - 8), n, seed);
}

// HashBytes of an entry that has at least 16 bytes of the text from its start on: the
// padding is a mask, not a copy, with no branch on the length.
[[gnu::always_inline]] inline std::uint32_t HashInText(const LineScan& scan, const char* p,
                                                       std::size_t n, std::uint64_t seed) {
    if (n <= 16) {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        scan.Masked16(p, n, low, high);
        return HashShort(low, high, n, seed);
    }
    return HashBytes(p, n, seed);
}

// Where a hash's probe starts in a half of size cells: its low 31 bits scaled to the size.
std::size_t Home(std::uint32_t hash, std::size_t size) {
    return static_cast<std::size_t>((std::uint64_t{hash << 1} * size) >> 32);
}

// Every entry's hash into hashes, half of them on each thread when threads is 2.
void HashEntries(const EntryTable& table, std::string_view text, std::uint64_t seed, int threads,
                 std::uint32_t* hashes) {
    const auto count = static_cast<std::size_t>(table.Count());
    const char* const textEnd = text.data() + text.size();
    const LineScan scan = LineScan::Chosen();
    RunParts(2, threads, [&](int p) {
        const std::size_t first = p == 0 ? 0 : count / 2;
        const std::size_t last = p == 0 ? count / 2 : count;
        for (std::size_t i = first; i < last; ++i) {
            const std::string_view entry = table[static_cast<int>(i)];
            hashes[i] = textEnd - entry.data() >= 16
                            ? HashInText(scan, entry.data(), entry.size(), seed)
                            : HashBytes(entry.data(), entry.size(), seed);
        }
    });
}

// The cells of one half of an index, and how a cell holds an entry: the slot plus one in
// the low entryBits bits, the rest of the hash above.
struct HalfCells {
    std::uint32_t* cells;
    std::size_t size;
    int entryBits;
    std::uint32_t entryMask;
};

// Puts entry i, of hash hash, into the first free cell of its probe, unless an equal entry
// is there before it (a repeat: the index keeps the first slot).
inline void Insert(const EntryTable& table, const HalfCells& half, std::uint32_t hash,
                   std::uint32_t i) {
    const std::uint32_t fragment = hash << half.entryBits;
    for (std::size_t pos = Home(hash, half.size);;) {
        const std::uint32_t cell = half.cells[pos];
        if (cell == 0) {
            half.cells[pos] = fragment | (i + 1);
            return;
        }
        if ((cell & ~half.entryMask) == fragment &&
            table[static_cast<int>(cell & half.entryMask) - 1] == table[static_cast<int>(i)]) {
            return;
        }
        if (++pos == half.size) {
            pos = 0;
        }
    }
}

// Half p takes the entries whose hash selects it, in slot order, so the first of equal
// entries is the one it keeps. The cells of a million words are spread over megabytes: the
// cells of a few entries ahead are prefetched, so that the cache misses overlap.
void FillHalf(const EntryTable& table, const std::uint32_t* hashes, int p, const HalfCells& half) {
    const auto count = static_cast<std::size_t>(table.Count());
    // The entries of this half, a batch at a time: gathered without a branch (half of all
    // entries belong here, at random), then inserted.
    constexpr std::size_t Batch = 256;
    constexpr std::size_t Ahead = 16;
    std::uint32_t mine[Batch];
    for (std::size_t first = 0; first < count; first += Batch) {
        const std::size_t last = std::min(first + Batch, count);
        std::size_t n = 0;
        for (std::size_t i = first; i < last; ++i) {
            mine[n] = static_cast<std::uint32_t>(i);
            n += static_cast<std::size_t>((hashes[i] >> 31) == static_cast<std::uint32_t>(p));
        }
        for (std::size_t k = 0; k < n; ++k) {
            if (k + Ahead < n) {
                __builtin_prefetch(&half.cells[Home(hashes[mine[k + Ahead]], half.size)], 1);
            }
            Insert(table, half, hashes[mine[k]], mine[k]);
        }
    }
}

} // namespace

EntryIndex::EntryIndex() {
    std::random_device random;
    seed_ = (std::uint64_t{random()} << 32) | random();
}

int EntryIndex::Find(const EntryTable& table, std::string_view word) const {
    const std::uint32_t hash = HashBytes(word.data(), word.size(), seed_);
    const std::size_t half = hash >> 31;
    const std::size_t size = halfSize_[half];
    const std::uint32_t* const cells = cellsView_ + (half == 0 ? 0 : halfSize_[0]);
    const std::uint32_t fragment = hash << entryBits_;
    // At most one round of the half, and no more than the longest run of a mapped file's
    // cells: those may be written over while a run reads them, and then hold no free cell
    // or name slots past the table.
    const auto count = static_cast<std::uint32_t>(table.Count());
    const std::size_t most = std::min(size, probeLimit_);
    std::size_t pos = Home(hash, size);
    for (std::size_t probes = 0; probes < most; ++probes) {
        const std::uint32_t cell = cells[pos];
        if (cell == 0) {
            return -1;
        }
        // A cell that names slot + 1 from 1 to count (0 wraps round past count).
        if ((cell & ~entryMask_) == fragment && (cell & entryMask_) - 1 < count) {
            const int slot = static_cast<int>(cell & entryMask_) - 1;
            if (table[slot] == word) {
                return slot;
            }
        }
        if (++pos == size) {
            pos = 0;
        }
    }
    return -1;
}

void EntryIndex::Build(const EntryTable& table, std::string_view text, bool twoThreads) {
    std::call_once(once_, [&] {
        const auto count = static_cast<std::size_t>(table.Count());
        const int threads = twoThreads ? 2 : 1;
        PageBuffer<std::uint32_t> entryHashes(count);
        const std::uint32_t* const hashes = entryHashes.data();
        HashEntries(table, text, seed_, threads, entryHashes.data());

        entryBits_ = std::bit_width(count); // count < 2^entryBits <= 2^31
        entryMask_ = static_cast<std::uint32_t>((std::uint64_t{1} << entryBits_) - 1);
        // Each half gets room for all the entries whose hash falls in it, at most two thirds
        // full, so that a probe always ends at a free cell.
        std::size_t inHalf[2] = {};
        for (std::size_t i = 0; i < count; ++i) {
            ++inHalf[hashes[i] >> 31];
        }
        for (int h = 0; h < 2; ++h) {
            halfSize_[h] = inHalf[h] + inHalf[h] / 2 + 1;
        }
        cells_ = PageBuffer<std::uint32_t>(halfSize_[0] + halfSize_[1]);
        const HalfCells half[2] = {
            {cells_.data(), halfSize_[0], entryBits_, entryMask_},
            {cells_.data() + halfSize_[0], halfSize_[1], entryBits_, entryMask_}};
        RunParts(2, threads, [&](int p) { FillHalf(table, hashes, p, half[p]); });
        cellsView_ = cells_.data();
        built_.store(true, std::memory_order_release);
    });
}

EntryIndex::Parts EntryIndex::View() const {
    return {seed_, cellsView_, {halfSize_[0], halfSize_[1]}, entryBits_, entryMask_, probeLimit_};
}

void EntryIndex::Adopt(const Parts& parts) {
    seed_ = parts.seed;
    cellsView_ = parts.cells;
    halfSize_[0] = parts.halfSize[0];
    halfSize_[1] = parts.halfSize[1];
    entryBits_ = parts.entryBits;
    entryMask_ = parts.entryMask;
    probeLimit_ = parts.probeLimit;
    std::call_once(once_, [this] { built_.store(true, std::memory_order_release); });
}
