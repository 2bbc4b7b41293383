// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/entrytable.h"

#include "dictionary/bothcores.h"
#include "dictionary/linescan.h"
#include "text/cyrillic.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <random>
#include <utility>

namespace {

constexpr char CtrlZ = '\x1A';

// Below this size a second thread costs more than it saves.
constexpr std::size_t ParallelBytes = std::size_t{1} << 20;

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
// multiplication. The seed is drawn for each table, so that no list can be written to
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
[[gnu::always_inline]] inline std::uint32_t HashInText(const char* p, std::size_t n,
                                                       std::uint64_t seed) {
    if (n <= 16) {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        LineScan::Masked16(p, n, low, high);
        return HashShort(low, high, n, seed);
    }
    return HashBytes(p, n, seed);
}

// A stretch of the text read on its own, from the start of a line.
struct Part {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t firstEntry = 0; // where its entries go in the table of line starts
    std::size_t count = 0;      // entries read
    bool endOfText = false;     // a Ctrl-Z at the start of a line ended the reading
    bool padded = false;        // a line holds more than its entry and its line end
};

// Reads at most limit lines of part. Each entry is upper-cased where it stands and the
// start of the line after it goes to starts[firstEntry + k + 1]. Bytes of lines not read
// are not touched. The part must end with an LF unless it runs to the end of the text.
//
// Lines are taken 64 bytes at a time while the bytes hold nothing but entry bytes and
// line ends (LF, or CR LF): the block is upper-cased as a whole and each LF in it ends an
// entry. A block with a Ctrl-Z or a lone CR in it, or one that could pass the limit, is
// left to the plain reading of one line at a time, which moves the entry's bytes up over
// the dropped ones and writes CRs after it.
template <typename Offset>
void ReadPart(char* data, Part& part, std::size_t limit, Offset* starts) {
    const std::size_t end = part.end;
    Offset* const lineStarts = starts + part.firstEntry;
    std::size_t count = 0;
    std::size_t line = part.begin; // where the line being read starts
    std::size_t pos = line;        // the bytes of that line before pos are upper-cased
    while (count < limit && line < end) {
        // Whole clean blocks.
        while (end - pos >= 64) {
            const BlockMarks marks = LineScan::Marks(data + pos);
            // A CR is part of a line end only right before an LF (a CR that ends the text
            // stands before the end, which counts as one).
            const std::uint64_t nextIsLf = pos + 64 == end || data[pos + 64] == '\n' ? 1 : 0;
            const std::uint64_t loneCrs = marks.crs & ~((marks.lfs >> 1) | (nextIsLf << 63));
            // (A block holds at most 64 line ends.)
            if ((marks.ctrlZs | loneCrs) != 0 || limit - count <= 64) {
                break;
            }
            LineScan::UpCaseBlock(data + pos);
            for (std::uint64_t bits = marks.lfs; bits != 0; bits &= bits - 1) {
                line = pos + static_cast<std::size_t>(std::countr_zero(bits)) + 1;
                lineStarts[++count] = static_cast<Offset>(line);
            }
            pos += 64;
        }
        if (line >= end) {
            break;
        }
        // One line, a byte at a time.
        if (data[line] == CtrlZ) {
            part.endOfText = true;
            break;
        }
        const void* const found = std::memchr(data + line, '\n', end - line);
        const std::size_t lineEnd =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : end;
        std::size_t write = line;
        for (std::size_t read = line; read < lineEnd; ++read) {
            const char c = data[read];
            if (c == CtrlZ) {
                break; // the entry ends; the rest of the line is skipped
            }
            if (c != '\r') {
                data[write++] = UpCaseCyr(c);
            }
        }
        std::memset(data + write, '\r', lineEnd - write); // swallowed by the line end
        part.padded = part.padded || lineEnd - write > 1;
        line = lineEnd + 1;
        lineStarts[++count] = static_cast<Offset>(line);
        pos = line;
    }
    part.count = count;
}

// Gives starts room for count positions, starting with 0: the memory it holds when that is
// large enough and not more than twice as large, otherwise fresh (zeroed) memory.
template <typename Offset> void SizeStarts(PageBuffer<Offset>& starts, std::size_t count) {
    if (starts.size() >= count && starts.size() / 2 <= count) {
        starts[0] = 0;
    } else {
        starts = PageBuffer<Offset>(count);
    }
}

} // namespace

EntryTable::Memory EntryTable::Release() {
    Memory memory{std::move(bytes_), std::move(starts32_)};
    *this = EntryTable();
    return memory;
}

EntryTable EntryTable::Read(PageBuffer<char> text, std::size_t size, int maxEntries, Halves halves,
                            PageBuffer<std::uint32_t> spareStarts) {
    EntryTable table;
    table.bytes_ = std::move(text);
    const std::size_t limit = static_cast<std::size_t>(std::max(maxEntries, 0));
    // The line after a last line without an LF starts one past the end of the text.
    table.wide_ = size >= std::numeric_limits<std::uint32_t>::max();
    table.threads_ = size >= ParallelBytes && CoreToSpare();
    std::random_device random;
    table.seed_ = (std::uint64_t{random()} << 32) | random();
    table.index_ = std::make_unique<Index>();
    const bool inHalves = table.threads_ || halves == Halves::Always;
    if (table.wide_) {
        ReadLines(table, table.starts64_, size, limit, inHalves, table.threads_);
    } else {
        table.starts32_ = std::move(spareStarts);
        ReadLines(table, table.starts32_, size, limit, inHalves, table.threads_);
    }
    return table;
}

template <typename Offset>
void EntryTable::ReadLines(EntryTable& table, PageBuffer<Offset>& starts, std::size_t size,
                           std::size_t limit, bool halves, bool threads) {
    char* const data = table.bytes_.data();

    // Two halves, the first ending with the first LF from the middle on.
    std::size_t split = size;
    if (halves && size > 1) {
        const void* lf = std::memchr(data + size / 2, '\n', size - size / 2);
        split = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1 : size;
    }
    if (split < size) {
        // Every line but a last one without a line end ends at an LF: the halves hold at
        // most their LFs, plus one.
        std::size_t lineEnds[2] = {};
        RunBoth(threads, [&](int p) {
            lineEnds[p] = LineScan::CountLineEnds(data + (p == 0 ? 0 : split),
                                                  data + (p == 0 ? split : size));
        });
        const std::size_t most = lineEnds[0] + lineEnds[1] + 1;
        if (most <= limit) {
            // The limit cannot cut the reading short: both halves are read at once, the
            // second one's entries into the tables right after the first one's (which
            // holds exactly its LFs unless a Ctrl-Z ends the list in it).
            SizeStarts(starts, most + 1);
            Part parts[2];
            parts[0].end = split;
            parts[1].begin = split;
            parts[1].end = size;
            parts[1].firstEntry = lineEnds[0];
            RunBoth(threads, [&](int p) { ReadPart(data, parts[p], limit, starts.data()); });
            std::size_t count = parts[0].count;
            if (!parts[0].endOfText) {
                count += parts[1].count;
            }
            table.padded_ = parts[0].padded || parts[1].padded;
            table.count_ = static_cast<int>(count);
            return; // no limit cut it short, so nothing is left unread
        }
    }

    // One pass. The tables are sized from the byte count (every line takes a byte at
    // least): their pages are only mapped, and only those the entries fill are used.
    const std::size_t most = std::min(size + 1, limit);
    SizeStarts(starts, most + 1);
    Part whole;
    whole.end = size;
    ReadPart(data, whole, limit, starts.data());
    table.padded_ = whole.padded;
    // Where the line after the last one read starts.
    const auto firstUnread = static_cast<std::size_t>(starts[whole.count]);
    if (!whole.endOfText && firstUnread < size) {
        table.restBegin_ = firstUnread;
        table.restSize_ = size - firstUnread;
    }
    table.count_ = static_cast<int>(whole.count);
}

std::uint32_t EntryTable::Hash(std::string_view entry) const {
    return HashBytes(entry.data(), entry.size(), seed_);
}

int EntryTable::Find(std::string_view word) const {
    if (count_ == 0) {
        return -1;
    }
    Index& index = *index_;
    if (!index.ready.load(std::memory_order_acquire)) {
        if (index.finds.fetch_add(1, std::memory_order_relaxed) < FindsBeforeIndex) {
            return ScanFind(word);
        }
        std::call_once(index.built, [this] { BuildIndex(); });
    }
    return IndexFind(word, Hash(word));
}

int EntryTable::ScanFind(std::string_view word) const {
    const char* const data = bytes_.data();
    const std::size_t n = word.size();
    const auto count = static_cast<std::size_t>(count_);
    std::size_t i = 0;
    if (!wide_ && !padded_ && n < (std::size_t{1} << 30)) {
        // Every line is its entry and an LF or a CR LF: only lines of n + 1 or n + 2 bytes
        // (the next line's start less this one's) can hold the word. Eight lines at a time.
        const std::uint32_t* const starts = starts32_.data();
        for (; i + 8 <= count; i += 8) {
            if (LineScan::LengthMatches(starts + i, static_cast<std::uint32_t>(n)) == 0) {
                continue;
            }
            for (std::size_t k = i; k < i + 8; ++k) {
                if ((*this)[static_cast<int>(k)] == word) {
                    return static_cast<int>(k);
                }
            }
        }
    }
    // An entry is as long as its line without the line end, or shorter by the CRs that an
    // entry moved up left before it: only lines of the word's length, or longer with a CR
    // right after the word's length, are compared.
    std::size_t begin = LineStart(i);
    for (; i < count; ++i) {
        const std::size_t next = LineStart(i + 1);
        const std::size_t line = next - 1 - begin; // the line's length without its LF
        if ((line == n || (line > n && data[begin + n] == '\r')) &&
            (*this)[static_cast<int>(i)] == word) {
            return static_cast<int>(i);
        }
        begin = next;
    }
    return -1;
}

namespace {

// Where a hash's probe starts in a half of size slots: its low 31 bits scaled to the size.
std::size_t Home(std::uint32_t hash, std::size_t size) {
    return static_cast<std::size_t>((std::uint64_t{hash << 1} * size) >> 32);
}

} // namespace

int EntryTable::IndexFind(std::string_view word, std::uint32_t hash) const {
    const Index& index = *index_;
    const std::size_t half = hash >> 31;
    const std::size_t size = index.halfSize[half];
    const std::uint32_t* const slots = index.slots.data() + (half == 0 ? 0 : index.halfSize[0]);
    const std::uint32_t fragment = hash << index.entryBits;
    for (std::size_t pos = Home(hash, size);;) {
        const std::uint32_t slot = slots[pos];
        if (slot == 0) {
            return -1;
        }
        if ((slot & ~index.entryMask) == fragment) {
            const int entry = static_cast<int>(slot & index.entryMask) - 1;
            if ((*this)[entry] == word) {
                return entry;
            }
        }
        if (++pos == size) {
            pos = 0;
        }
    }
}

void EntryTable::BuildIndex() const {
    Index& index = *index_;
    const auto count = static_cast<std::size_t>(count_);

    // Every entry's hash, half of them on each thread.
    PageBuffer<std::uint32_t> entryHashes(count);
    std::uint32_t* const hashes = entryHashes.data();
    const char* const data = bytes_.data();
    const std::size_t textEnd = LineStart(count) - 1;
    RunBoth(threads_, [&](int p) {
        const std::size_t first = p == 0 ? 0 : count / 2;
        const std::size_t last = p == 0 ? count / 2 : count;
        for (std::size_t i = first; i < last; ++i) {
            const std::string_view entry = (*this)[static_cast<int>(i)];
            const std::size_t begin = static_cast<std::size_t>(entry.data() - data);
            hashes[i] =
                begin + 16 <= textEnd ? HashInText(entry.data(), entry.size(), seed_) : Hash(entry);
        }
    });

    index.entryBits = std::bit_width(count); // count < 2^entryBits <= 2^31
    index.entryMask = static_cast<std::uint32_t>((std::uint64_t{1} << index.entryBits) - 1);
    // Each half gets room for all the entries whose hash falls in it, at most two thirds
    // full, so that a probe always ends at a free slot.
    std::size_t inHalf[2] = {};
    for (std::size_t i = 0; i < count; ++i) {
        ++inHalf[hashes[i] >> 31];
    }
    for (int h = 0; h < 2; ++h) {
        index.halfSize[h] = inHalf[h] + inHalf[h] / 2 + 1;
    }
    index.slots = PageBuffer<std::uint32_t>(index.halfSize[0] + index.halfSize[1]);

    // Each half takes the entries whose hash selects it, in slot order, so the first of
    // equal entries is the one it keeps. The slots of a million words are spread over
    // megabytes: the slots of a few entries ahead are prefetched, so that the cache misses
    // overlap.
    RunBoth(threads_, [&](int p) {
        const std::size_t size = index.halfSize[p];
        std::uint32_t* const slots = index.slots.data() + (p == 0 ? 0 : index.halfSize[0]);
        const auto insert = [&](std::uint32_t i) {
            const std::uint32_t hash = hashes[i];
            const std::uint32_t fragment = hash << index.entryBits;
            for (std::size_t pos = Home(hash, size);;) {
                const std::uint32_t slot = slots[pos];
                if (slot == 0) {
                    slots[pos] = fragment | (i + 1);
                    return;
                }
                if ((slot & ~index.entryMask) == fragment &&
                    (*this)[static_cast<int>(slot & index.entryMask) - 1] ==
                        (*this)[static_cast<int>(i)]) {
                    return; // a repeat: the index keeps the first slot
                }
                if (++pos == size) {
                    pos = 0;
                }
            }
        };
        // The entries of this half, a batch at a time: gathered without a branch (half of
        // all entries belong here, at random), then inserted.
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
                    __builtin_prefetch(&slots[Home(hashes[mine[k + Ahead]], size)], 1);
                }
                insert(mine[k]);
            }
        }
    });
    index.ready.store(true, std::memory_order_release);
}
