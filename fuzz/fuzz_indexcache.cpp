// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the index cache's loader with damaged cache files. The input's first byte picks
// the way: 'W' takes the rest as a whole cache file; otherwise a whole file is made from a
// small list (with a limit from the first byte, so that some files hold an unread rest)
// and the rest of the input is a list of changes to it (two bytes of offset, one of value,
// each), after which the checksums are written anew when the first byte is odd, so that
// the changes meet the checks of the content. The file lies in memory of exactly its size:
// a read outside it is caught. A file that loads must answer as a table does: every slot's
// entry is found at the first slot that holds it.
// Whatever the bytes, a table taken from them with the content unchecked (as a file stamped
// as checked whole is taken, whose bytes may since have been written over in place) reads
// nothing outside them, and its look-ups end, each with a slot whose entry is the word or
// with none.
// A first byte 'N' does the same to the neighbour file of the list (the changes from the
// second byte on, the checksums written anew when the second byte is odd): the index that
// takes its lengths from there must answer with slots of the list, and the entries of a
// length it reports have that length; then the same changes, elsewhere, are written over
// the mapped file in place, and the index must still answer so.

#include "dictionary/indexcache.h"
#include "dictionary/indexcachetesting.h"
#include "fuzz/fuzzsupport.h"
#include "neighbours/keptneighbours.h"
#include "support/tablefrombytes.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

const std::string_view ListText = "\xe4\xee\xec\r\n\xea\xee\xf2\n\xe4\xee\xec\n\xea\xe8\xf2\r"
                                  "\xee\xe2\xfb\xe9\n\n\xec\xee\xeb\xee\xea\xee\x1a\xf5\n"
                                  "\xf1\xee\xe1\xe0\xea\xe0\nlong-entry-of-more-than-16-bytes\n"
                                  "\xf1\xee\xed\n\xf1\xee\xed\n\xef\xee\xf1\xeb\xe5\xe4";

CacheKey Key(int capacity) {
    return {{{"/fuzz/dic.txt", 1, 2, static_cast<off_t>(ListText.size()), {3, 4}}}, capacity};
}

} // namespace

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void NeighbourFile(const std::uint8_t* data, std::size_t size) {
    static const EntryTable table = TableOf(ListText, 1'000'001);
    static const std::string whole = [] {
        const IndexCache cache(ScratchPath() / "whole");
        const NeighbourIndex index(table, 1);
        SaveNeighbours(cache, Key(1'000'001), index);
        return ReadFile(NeighboursFileFor(cache, Key(1'000'001)));
    }();
    std::string bytes = whole;
    for (std::size_t at = 2; at + 3 <= size; at += 3) {
        const std::size_t offset = (std::size_t{data[at]} | std::size_t{data[at + 1]} << 8);
        bytes[offset % bytes.size()] = static_cast<char>(data[at + 2]);
    }
    if (size > 1 && data[1] % 2 == 1) {
        IndexCacheTesting::Reseal(bytes);
    }
    const IndexCache cache(ScratchPath() / "changed");
    std::filesystem::create_directories(ScratchPath() / "changed");
    {
        std::ofstream out(NeighboursFileFor(cache, Key(1'000'001)),
                          std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Only the user's own files are read, whatever the umask made of it.
    std::filesystem::permissions(NeighboursFileFor(cache, Key(1'000'001)),
                                 std::filesystem::perms(0600));
    std::optional<NeighbourIndex::KeptBuckets> kept = LoadNeighbours(cache, Key(1'000'001), table);
    if (!kept) {
        return;
    }
    const NeighbourIndex index(table, std::move(*kept));
    const auto search = [&index] {
        for (const char* word : {"\xe4\xee\xec", "\xea\xee\xe4", "long-entry-of-more-than-16-bytez",
                                 "\xf1\xee\xed\xfb", "x"}) {
            const Neighbours found = index.Find(word);
            FUZZ_CHECK(found.nearest >= -1 && found.nearest < table.Count());
        }
    };
    search();
    // The mapped file written over in place after its lengths were checked: the search
    // still ends, within the file and with slots of the list.
    {
        std::fstream out(NeighboursFileFor(cache, Key(1'000'001)),
                         std::ios::binary | std::ios::in | std::ios::out);
        for (std::size_t at = 2; at + 3 <= size; at += 3) {
            const std::size_t offset = (std::size_t{data[at + 1]} | std::size_t{data[at]} << 8);
            out.seekp(static_cast<std::streamoff>(offset % bytes.size()));
            out.put(static_cast<char>(data[at + 2] ^ 0x5A));
        }
    }
    search();
    for (std::size_t length = 0; length <= index.LongestLength(); ++length) {
        FUZZ_CHECK(index.EntriesOfLength(length).size() % std::max<std::size_t>(length, 1) == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    if (data[0] == 'N') {
        NeighbourFile(data, size);
        return 0;
    }
    const int capacity = data[0] == 'W' ? 1'000'001 : 1 + data[0] % 16;
    const bool resealed = data[0] == 'W' || data[0] % 2 == 1;
    std::string bytes;
    if (data[0] == 'W') {
        bytes.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    } else {
        bytes = IndexCache::ToBytes(Key(capacity), TableOf(ListText, capacity), 0);
        for (std::size_t at = 1; at + 3 <= size; at += 3) {
            const std::size_t offset = (std::size_t{data[at]} | std::size_t{data[at + 1]} << 8);
            if (!bytes.empty()) {
                bytes[offset % bytes.size()] = static_cast<char>(data[at + 2]);
            }
        }
        if (resealed) {
            IndexCacheTesting::Reseal(bytes);
        }
        // A cut file, now and then.
        if (size % 7 == 0 && !bytes.empty()) {
            bytes.resize(data[size - 1] * bytes.size() / 256);
        }
    }

    // Exactly the file's bytes, aligned as a mapping is.
    std::shared_ptr<char[]> memory(new (std::align_val_t{64}) char[bytes.size()],
                                   [](char* p) { ::operator delete[](p, std::align_val_t{64}); });
    std::memcpy(memory.get(), bytes.data(), bytes.size());
    const std::string_view file(memory.get(), bytes.size());
    std::size_t sum = 0;
    if (std::optional<CachedList> unchecked =
            IndexCacheTesting::Unchecked(file, memory, Key(capacity))) {
        const EntryTable& table = unchecked->table;
        for (int slot = 0; slot < table.Count(); ++slot) {
            const std::string_view entry = table[slot];
            FUZZ_CHECK(entry.empty() || (entry.data() >= file.data() &&
                                         entry.data() + entry.size() <= file.data() + file.size()));
            sum += entry.size();
            const int found = table.Find(entry);
            FUZZ_CHECK(found == -1 || table[found] == entry);
        }
        for (const char* word : {"", "\xe4\xee\xec", "none"}) {
            const int found = table.Find(word);
            FUZZ_CHECK(found == -1 || table[found] == word);
        }
    }
    std::optional<CachedList> list = IndexCache::FromBytes(file, memory, Key(capacity));
    if (!list) {
        return sum == 1 ? 1 : 0;
    }
    const EntryTable& table = list->table;
    for (int slot = 0; slot < table.Count(); ++slot) {
        const std::string_view entry = table[slot];
        for (const char c : entry) {
            sum += static_cast<unsigned char>(c);
        }
        const int found = table.Find(entry);
        // A file whose checksums were written anew over changed content may hold any
        // index; one whose checksums were not must be the file as made.
        FUZZ_CHECK(found == -1 || table[found] == entry);
        FUZZ_CHECK(resealed || (found >= 0 && found <= slot));
    }
    for (const char* word : {"", "\xe4\xee\xec", "long-entry-of-more-than-16-bytes", "none"}) {
        const int found = table.Find(word);
        FUZZ_CHECK(found == -1 || table[found] == word);
    }
    for (const char c : table.UnreadRest()) {
        sum += static_cast<unsigned char>(c);
    }
    return sum == 1 ? 1 : 0;
}
