#include "dictionary/entrytable.h"

#include "text/cyrillic.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr char CtrlZ = '\x1A';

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

// Whether any of the eight bytes is below 27 (the line ends, Ctrl-Z and other controls).
bool HasByteBelow27(std::uint64_t x) {
    constexpr std::uint64_t Ones = 0x0101010101010101ull;
    constexpr std::uint64_t Highs = 0x8080808080808080ull;
    return ((x - Ones * 27) & ~x & Highs) != 0;
}

// UpCaseCyr of eight bytes at once: a byte from 224 up (its three high bits set) loses 32.
std::uint64_t UpCaseCyr8(std::uint64_t x) {
    constexpr std::uint64_t Highs = 0x8080808080808080ull;
    const std::uint64_t lower = x & (x << 1) & (x << 2) & Highs;
    return x - (lower >> 2);
}

} // namespace

EntryTable EntryTable::Read(PageBuffer<char> text, std::size_t size, int maxEntries) {
    EntryTable table;
    char* const data = text.data();
    const std::size_t limit = static_cast<std::size_t>(std::max(maxEntries, 0));
    // Every line takes at least one byte of the text.
    table.offsets_ = PageBuffer<std::size_t>(std::min(size, limit) + 1);
    std::size_t* const offsets = table.offsets_.data();
    std::size_t count = 0;

    // Entries are written back into the same buffer: a line never grows (line ends,
    // lone CRs and the bytes after a Ctrl-Z are dropped), so the writing position never
    // overtakes the reading position.
    std::size_t read = 0;
    std::size_t write = 0;
    bool endOfText = false;
    while (read < size && count < limit) {
        if (data[read] == CtrlZ) {
            endOfText = true;
            break;
        }
        // Eight bytes at a time while none of them is a control byte (line ends, Ctrl-Z):
        // a line of a word list is mostly letters. The store never reaches unread bytes.
        while (size - read >= 8) {
            std::uint64_t chunk = Load64(data + read);
            if (HasByteBelow27(chunk)) {
                break;
            }
            chunk = UpCaseCyr8(chunk);
            std::memcpy(data + write, &chunk, 8);
            read += 8;
            write += 8;
        }
        while (read < size) {
            const char c = data[read];
            if (static_cast<unsigned char>(c) > static_cast<unsigned char>(CtrlZ)) {
                data[write++] = UpCaseCyr(c);
                ++read;
            } else if (c == '\n') {
                ++read;
                break;
            } else if (c == '\r') {
                ++read;
                if (read < size && data[read] == '\n') {
                    ++read;
                    break;
                }
            } else if (c == CtrlZ) {
                const void* lineEnd = std::memchr(data + read, '\n', size - read);
                read = lineEnd
                           ? static_cast<std::size_t>(static_cast<const char*>(lineEnd) - data) + 1
                           : size;
                break;
            } else {
                data[write++] = c;
                ++read;
            }
        }
        offsets[++count] = write;
    }
    if (!endOfText) {
        table.restBegin_ = read;
        table.restSize_ = size - read;
    }
    table.count_ = static_cast<int>(count);
    table.bytes_ = std::move(text);
    table.BuildIndex();
    return table;
}

void EntryTable::BuildIndex() {
    const int count = Count();
    index_ = PageBuffer<Slot>();
    if (count == 0) {
        return;
    }
    std::size_t capacity = 16;
    while (capacity < 2 * static_cast<std::size_t>(count)) {
        capacity *= 2;
    }
    index_ = PageBuffer<Slot>(capacity); // zeroed: every slot free
    const std::size_t mask = capacity - 1;

    // The slots of a million words are spread over megabytes: hash a few entries ahead
    // and prefetch their slots, so that the cache misses overlap.
    constexpr int Ahead = 16;
    std::uint64_t ahead[Ahead];
    const auto hashAhead = [&](int entry) {
        const std::uint64_t h = HashBytes((*this)[entry]);
        ahead[entry % Ahead] = h;
        __builtin_prefetch(&index_[h & mask], 1);
    };
    for (int i = 0; i < std::min(Ahead, count); ++i) {
        hashAhead(i);
    }
    for (int i = 0; i < count; ++i) {
        const std::uint64_t h = ahead[i % Ahead];
        if (i + Ahead < count) {
            hashAhead(i + Ahead);
        }
        const auto fragment = static_cast<std::uint32_t>(h >> 32);
        const std::string_view entry = (*this)[i];
        for (std::size_t pos = h & mask;; pos = (pos + 1) & mask) {
            Slot& slot = index_[pos];
            if (slot.entry == 0) {
                slot = {fragment, static_cast<std::uint32_t>(i) + 1};
                break;
            }
            if (slot.hash == fragment && (*this)[static_cast<int>(slot.entry) - 1] == entry) {
                break; // a repeat: the index keeps the first slot
            }
        }
    }
}

int EntryTable::Find(std::string_view word) const {
    if (index_.size() == 0) {
        return -1;
    }
    const std::uint64_t h = HashBytes(word);
    const auto fragment = static_cast<std::uint32_t>(h >> 32);
    const std::size_t mask = index_.size() - 1;
    for (std::size_t pos = h & mask;; pos = (pos + 1) & mask) {
        const Slot& slot = index_[pos];
        if (slot.entry == 0) {
            return -1;
        }
        if (slot.hash == fragment && (*this)[static_cast<int>(slot.entry) - 1] == word) {
            return static_cast<int>(slot.entry) - 1;
        }
    }
}
