#include "dictionary/entrytable.h"

#include "text/cyrillic.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr char CtrlZ = '\x1A';

// Below this size a second thread costs more than it saves.
constexpr std::size_t ParallelBytes = std::size_t{1} << 20;

std::uint64_t Load64(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint64_t Load32(const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Folded 128-bit product.
std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 r = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(r) ^ static_cast<std::uint64_t>(r >> 64);
}

// A fast 64-bit hash of a byte string (after the wyhash scheme): whole 8-byte loads, at
// most two multiplications for a word of up to 16 bytes.
std::uint64_t HashBytes(std::string_view s) {
    constexpr std::uint64_t K0 = 0xa0761d6478bd642full;
    constexpr std::uint64_t K1 = 0xe7037ed1a0b428dbull;
    const char* p = s.data();
    const std::size_t n = s.size();
    std::uint64_t seed = K0 ^ n;
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    if (n <= 16) {
        if (n >= 4) {
            const std::size_t step = (n >> 3) << 2;
            a = (Load32(p) << 32) | Load32(p + step);
            b = (Load32(p + n - 4) << 32) | Load32(p + n - 4 - step);
        } else if (n > 0) {
            const auto u = [p](std::size_t i) {
                return std::uint64_t{static_cast<unsigned char>(p[i])};
            };
            a = (u(0) << 16) | (u(n >> 1) << 8) | u(n - 1);
        }
    } else {
        std::size_t left = n;
        while (left > 16) {
            seed = Mix(Load64(p) ^ K1, Load64(p + 8) ^ seed);
            p += 16;
            left -= 16;
        }
        a = Load64(p + left - 16);
        b = Load64(p + left - 8);
    }
    return Mix(K1 ^ n, Mix(a ^ K1, b ^ seed));
}

// Whether a byte ends or cuts a line: LF, CR or Ctrl-Z.
bool IsLineControl(char c) {
    return c == '\n' || c == '\r' || c == CtrlZ;
}

// Copies the bytes from read up to the first LF, CR or Ctrl-Z (or up to end) to write,
// upper-cased with UpCaseCyr, and advances both positions past them. write never passes
// read, and no byte from read on is changed before it has been taken.
void CopyUntilLineControl(char* data, std::size_t& read, std::size_t& write, std::size_t end) {
#if defined(__SSE2__)
    // Sixteen bytes at a time while sixteen remain: a block is loaded, upper-cased and
    // stored at write. When it holds a line control byte, only the bytes before it are
    // stored (blended into what is at write), so nothing past them changes; the store
    // stays within [write, read + 16), inside this stretch of the text.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i ctrlZ = _mm_set1_epi8(CtrlZ);
    const __m128i high3 = _mm_set1_epi8(static_cast<char>(0xE0));
    const __m128i caseBit = _mm_set1_epi8(0x20);
    const __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    while (end - read >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + read));
        // а..я (their three high bits set) lose 32.
        const __m128i lower = _mm_cmpeq_epi8(_mm_and_si128(block, high3), high3);
        const __m128i upper = _mm_sub_epi8(block, _mm_and_si128(lower, caseBit));
        const __m128i control =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, cr)),
                         _mm_cmpeq_epi8(block, ctrlZ));
        const auto found = static_cast<unsigned>(_mm_movemask_epi8(control));
        auto* const target = reinterpret_cast<__m128i*>(data + write);
        if (found == 0) {
            _mm_storeu_si128(target, upper);
            read += 16;
            write += 16;
            continue;
        }
        const int taken = std::countr_zero(found);
        const __m128i keep = _mm_cmplt_epi8(lanes, _mm_set1_epi8(static_cast<char>(taken)));
        const __m128i old = _mm_loadu_si128(target);
        _mm_storeu_si128(target,
                         _mm_or_si128(_mm_and_si128(keep, upper), _mm_andnot_si128(keep, old)));
        read += static_cast<std::size_t>(taken);
        write += static_cast<std::size_t>(taken);
        return;
    }
#endif
    while (read < end && !IsLineControl(data[read])) {
        data[write++] = UpCaseCyr(data[read++]);
    }
}

// The number of LF bytes in [begin, end).
std::size_t CountLineEnds(const char* begin, const char* end) {
    std::size_t count = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: each LF adds 1 to its lane (cmpeq gives -1, subtracted);
    // the lanes are summed before any of them can pass 255.
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - begin >= 16) {
        const std::size_t blocks =
            std::min<std::size_t>(static_cast<std::size_t>(end - begin) / 16, 255);
        __m128i lanes = _mm_setzero_si128();
        for (std::size_t b = 0; b < blocks; ++b, begin += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(chunk, lf));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
                 static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
#endif
    return count + static_cast<std::size_t>(std::count(begin, end, '\n'));
}

// Whether a second thread would find a core of its own: the machine has two or more, and
// the load of the last minute leaves room on them. On a busy machine the second thread would
// wait for a core, and each hand-over between the threads would cost more than it saves.
bool CoreToSpare() {
    const unsigned cores = std::thread::hardware_concurrency();
    double load = 0;
    return cores >= 2 && ::getloadavg(&load, 1) == 1 && load < static_cast<double>(cores);
}

// Runs work(0) and work(1): on two threads when parallel (and a thread can be had),
// otherwise one after the other. work must not throw.
template <typename Work> void RunBoth(bool parallel, const Work& work) {
    if (parallel) {
        try {
            std::thread second(std::cref(work), 1);
            work(0);
            second.join();
            return;
        } catch (const std::system_error&) {
            // No thread to be had: both halves here.
        }
    }
    work(0);
    work(1);
}

// A stretch of the text read on its own: lines from begin, written back from begin on.
struct Part {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t firstEntry = 0; // where its entries go in the ends and hashes tables
    std::size_t count = 0;      // entries read
    std::size_t read = 0;       // the first byte not read
    std::size_t write = 0;      // the end of the entries written
    bool endOfText = false;     // a Ctrl-Z at the start of a line ended the reading
};

// Reads at most limit lines of part: each entry is upper-cased and written back into the
// text (a line never grows: line ends, lone CRs and the bytes after a Ctrl-Z are dropped,
// so the writing position never overtakes the reading position), its end is recorded in
// ends[firstEntry + k + 1] and its hash in hashes[firstEntry + k]. The part must end with
// an LF unless it runs to the end of the text.
template <typename Offset>
void ReadPart(char* data, Part& part, std::size_t limit, Offset* ends, std::uint64_t* hashes) {
    const std::size_t end = part.end;
    std::size_t read = part.begin;
    std::size_t write = part.begin;
    std::size_t count = 0;
    while (read < end && count < limit) {
        if (data[read] == CtrlZ) {
            part.endOfText = true;
            break;
        }
        const std::size_t start = write;
        for (;;) {
            CopyUntilLineControl(data, read, write, end);
            if (read == end) {
                break; // a last line without a line end
            }
            const char c = data[read++];
            if (c == '\n') {
                break;
            }
            if (c == '\r') {
                if (read < end && data[read] == '\n') {
                    ++read;
                    break;
                }
                continue; // a lone CR is dropped
            }
            // Ctrl-Z inside a line: the entry ends, the rest of the line is skipped.
            const void* lineEnd = std::memchr(data + read, '\n', end - read);
            read = lineEnd ? static_cast<std::size_t>(static_cast<const char*>(lineEnd) - data) + 1
                           : end;
            break;
        }
        if (hashes != nullptr) {
            hashes[part.firstEntry + count] = HashBytes({data + start, write - start});
        }
        ends[part.firstEntry + ++count] = static_cast<Offset>(write);
    }
    part.count = count;
    part.read = read;
    part.write = write;
}

} // namespace

EntryTable EntryTable::Read(PageBuffer<char> text, std::size_t size, int maxEntries,
                            Halves halves) {
    EntryTable table;
    table.bytes_ = std::move(text);
    const std::size_t limit = static_cast<std::size_t>(std::max(maxEntries, 0));
    table.wide_ = size > std::numeric_limits<std::uint32_t>::max();
    const bool threads = size >= ParallelBytes && CoreToSpare();
    const bool inHalves = threads || halves == Halves::Always;
    PageBuffer<std::uint64_t> hashes;
    if (table.wide_) {
        ReadLines(table, table.ends64_, hashes, size, limit, inHalves, threads);
    } else {
        ReadLines(table, table.ends32_, hashes, size, limit, inHalves, threads);
    }
    table.BuildIndex(hashes, threads);
    return table;
}

template <typename Offset>
void EntryTable::ReadLines(EntryTable& table, PageBuffer<Offset>& ends,
                           PageBuffer<std::uint64_t>& hashes, std::size_t size, std::size_t limit,
                           bool halves, bool threads) {
    char* const data = table.bytes_.data();
    if (!halves) {
        // One pass (the index hashes the entries as it takes them); the tables are sized from the
        // byte count (every line takes a byte at least): their pages are only mapped, and only
        // those the entries fill are used.
        const std::size_t entries = std::min(size, limit);
        ends = PageBuffer<Offset>(entries + 1);
        Part whole;
        whole.end = size;
        ReadPart(data, whole, limit, ends.data(), static_cast<std::uint64_t*>(nullptr));
        if (!whole.endOfText) {
            table.restBegin_ = whole.read;
            table.restSize_ = size - whole.read;
        }
        table.count_ = static_cast<int>(whole.count);
        return;
    }

    // Two halves, the first ending with the first LF from the middle on.
    std::size_t split = size;
    if (size > 1) {
        const void* lf = std::memchr(data + size / 2, '\n', size - size / 2);
        split = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1 : size;
    }
    // Every line but a last one without a line end ends at an LF: the halves hold at most
    // their LFs, plus one.
    std::size_t lineEnds[2] = {};
    RunBoth(threads, [&](int p) {
        lineEnds[p] = CountLineEnds(data + (p == 0 ? 0 : split), data + (p == 0 ? split : size));
    });
    const std::size_t most = lineEnds[0] + lineEnds[1] + 1;
    const std::size_t entries = std::min(most, limit);
    ends = PageBuffer<Offset>(entries + 1);
    hashes = PageBuffer<std::uint64_t>(entries);

    std::size_t count = 0;
    if (most <= limit && split < size) {
        // The limit cannot cut the reading short: both halves are read at once, the
        // second one's entries into the tables after the most the first one can hold.
        Part parts[2];
        parts[0].end = split;
        parts[1].begin = split;
        parts[1].end = size;
        parts[1].firstEntry = lineEnds[0];
        RunBoth(threads,
                [&](int p) { ReadPart(data, parts[p], limit, ends.data(), hashes.data()); });
        const Part& first = parts[0];
        const Part& second = parts[1];
        count = first.count;
        if (!first.endOfText) {
            // Close the gap between the halves' entries.
            const std::size_t shift = second.begin - first.write;
            std::memmove(data + first.write, data + second.begin, second.write - second.begin);
            for (std::size_t k = 0; k < second.count; ++k) {
                ends[count + k + 1] = static_cast<Offset>(ends[second.firstEntry + k + 1] - shift);
                hashes[count + k] = hashes[second.firstEntry + k];
            }
            count += second.count;
        }
    } else {
        Part whole;
        whole.end = size;
        ReadPart(data, whole, limit, ends.data(), hashes.data());
        count = whole.count;
        if (!whole.endOfText) {
            table.restBegin_ = whole.read;
            table.restSize_ = size - whole.read;
        }
    }
    table.count_ = static_cast<int>(count);
}

void EntryTable::BuildIndex(const PageBuffer<std::uint64_t>& hashes, bool threads) {
    const auto count = static_cast<std::size_t>(Count());
    index_ = PageBuffer<std::uint32_t>();
    if (count == 0) {
        return;
    }
    entryBits_ = std::bit_width(count); // count < 2^entryBits_ <= 2^31
    entryMask_ = (std::uint32_t{1} << entryBits_) - 1;
    std::size_t half = 8;
    while (half <= count) { // a free slot in each half, however the entries fall
        half *= 2;
    }
    halfMask_ = half - 1;
    index_ = PageBuffer<std::uint32_t>(2 * half); // zeroed: every slot free

    // Each half of the index takes the entries whose hash selects it, in slot order. The
    // slots of a million words are spread over megabytes: the slots of a few entries ahead
    // are prefetched, so that the cache misses overlap.
    const auto slotsOf = [&](std::uint64_t h) {
        return index_.data() + static_cast<std::size_t>((h >> 32) & 1) * half;
    };
    const auto prefetch = [&](std::uint64_t h) {
        __builtin_prefetch(&slotsOf(h)[h & halfMask_], 1);
    };
    const auto insert = [&](std::size_t i, std::uint64_t h) {
        std::uint32_t* const slots = slotsOf(h);
        const std::uint32_t fragment = static_cast<std::uint32_t>(h >> (32 + entryBits_))
                                       << entryBits_;
        const std::string_view entry = (*this)[static_cast<int>(i)];
        for (std::size_t pos = h & halfMask_;; pos = (pos + 1) & halfMask_) {
            const std::uint32_t slot = slots[pos];
            if (slot == 0) {
                slots[pos] = fragment | static_cast<std::uint32_t>(i + 1);
                return;
            }
            if ((slot & ~entryMask_) == fragment && (*this)[Entry(slot)] == entry) {
                return; // a repeat: the index keeps the first slot
            }
        }
    };
    constexpr std::size_t Ahead = 16;
    if (hashes.size() == 0) {
        // One thread: each entry is hashed a few entries ahead of its insertion.
        std::uint64_t ahead[Ahead];
        const auto hashAhead = [&](std::size_t i) {
            ahead[i % Ahead] = HashBytes((*this)[static_cast<int>(i)]);
            prefetch(ahead[i % Ahead]);
        };
        for (std::size_t i = 0; i < std::min(Ahead, count); ++i) {
            hashAhead(i);
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint64_t h = ahead[i % Ahead];
            if (i + Ahead < count) {
                hashAhead(i + Ahead);
            }
            insert(i, h);
        }
        return;
    }
    // Two threads, each filling its half of the index from the hashes that the reading
    // left.
    RunBoth(threads, [&](int p) {
        // The entries of this thread's half, a batch at a time: gathered without a branch
        // (half of all entries belong here, at random), then inserted.
        constexpr std::size_t Batch = 256;
        std::uint32_t mine[Batch];
        for (std::size_t first = 0; first < count; first += Batch) {
            const std::size_t last = std::min(first + Batch, count);
            std::size_t n = 0;
            for (std::size_t i = first; i < last; ++i) {
                mine[n] = static_cast<std::uint32_t>(i);
                n += static_cast<std::size_t>(((hashes[i] >> 32) & 1) ==
                                              static_cast<std::uint64_t>(p));
            }
            for (std::size_t k = 0; k < std::min(Ahead, n); ++k) {
                prefetch(hashes[mine[k]]);
            }
            for (std::size_t k = 0; k < n; ++k) {
                if (k + Ahead < n) {
                    prefetch(hashes[mine[k + Ahead]]);
                }
                insert(mine[k], hashes[mine[k]]);
            }
        }
    });
}

int EntryTable::Find(std::string_view word) const {
    if (count_ == 0) {
        return -1;
    }
    const std::uint64_t h = HashBytes(word);
    const std::uint32_t* const slots = index_.data() + ((h >> 32) & 1) * (halfMask_ + 1);
    const std::uint32_t fragment = static_cast<std::uint32_t>(h >> (32 + entryBits_)) << entryBits_;
    for (std::size_t pos = h & halfMask_;; pos = (pos + 1) & halfMask_) {
        const std::uint32_t slot = slots[pos];
        if (slot == 0) {
            return -1;
        }
        if ((slot & ~entryMask_) == fragment && (*this)[Entry(slot)] == word) {
            return Entry(slot);
        }
    }
}
