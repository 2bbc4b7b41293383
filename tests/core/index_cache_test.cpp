// SPDX-License-Identifier: GPL-3.0-or-later
// The index cache: a store that keeps its list in the cache holds exactly what a store
// without one holds, whatever became of the list or of the cache file since it was
// written; a file that does not hold for the list as it is now is written anew.
#include "dictionary/dictionarystore.h"
#include "dictionary/indexcache.h"
#include "dictionary/indexcachetesting.h"
#include "neighbours/keptneighbours.h"
#include "support/fakes.h"
#include "support/heldentries.h"
#include "support/scratchfolder.h"
#include "support/texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<long>(bytes.size()));
}

// A list of every kind of line: repeats, CR LF and LF, a lone CR, a Ctrl-Z inside a line,
// an empty line, words of many lengths, and no line end at the end.
std::string ListText() {
    std::string text = W("дом\r\nкот\nДОМ\r\nкит\rовый\n\nмолоко\x1Aхвост\nсобака\r\n");
    for (int i = 0; i < 300; ++i) {
        text += W("слово") + std::to_string(i) + (i % 3 == 0 ? "\r\n" : "\n");
    }
    return text + W("последнее");
}

// What a store holds, as the commands ask it: the entries, the first slot of some words,
// and the unread rest.
struct Held {
    std::vector<std::string> entries;
    std::vector<int> found;
    std::string rest;
    bool operator==(const Held&) const = default;
};

Held HeldBy(const DictionaryStore& store) {
    Held held{Entries(store), {}, std::string(store.Dictionary().UnreadRest())};
    for (const char* word : {"ДОМ", "КОТ", "КИТОВЫЙ", "МОЛОКО", "", "СЛОВО7", "СЛОВО299",
                             "ПОСЛЕДНЕЕ", "НЕТ", "СОБАКА"}) {
        held.found.push_back(store.Dictionary().Find(W(word)));
    }
    // Past the scans, where a store without a cache builds its index.
    for (int i = 0; i < 2 * EntryTable::FindsBeforeIndex; ++i) {
        held.found.push_back(store.Dictionary().Find(W("СЛОВО") + std::to_string(i * 37)));
    }
    return held;
}

// The key a store keeps the list at path under.
CacheKey KeyOf(const fs::path& path, int capacity) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return {
        {{fs::absolute(path), info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim}},
        capacity};
}

// The names of the files in a cache folder but the stamps of the files checked whole.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".stamp") {
            names.push_back(entry.path().filename());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

ino_t InodeOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

class IndexCacheTest : public ::testing::Test {
public:
    ScratchFolder scratch;
    fs::path list = scratch.path / "dic.txt";
    fs::path cacheFolder = scratch.path / "cache";
    FakeMessageSink messages;

    Held Load(int capacity, bool cached) {
        DictionaryStore store(ProgramFiles(scratch.path), messages, capacity);
        if (cached) {
            store.UseCache(IndexCache(cacheFolder));
        }
        store.LoadDictionary();
        return HeldBy(store);
    }
    fs::path CacheFile(int capacity) const {
        return IndexCache(cacheFolder).FileFor(KeyOf(list, capacity));
    }
    // Whether the cache file holds for the list as it is now.
    bool CacheHolds(int capacity) const {
        return IndexCache(cacheFolder).Load(KeyOf(list, capacity)).has_value();
    }
};

// Changes made to the cache file's bytes.
void ChangeFile(const fs::path& file, const std::function<void(std::string&)>& change) {
    std::string bytes = ReadAll(file);
    change(bytes);
    WriteAll(file, bytes);
}

// Flips a byte in the middle of a section.
std::function<void(std::string&)> FlipInSection(std::size_t section) {
    return [section](std::string& bytes) {
        const auto [offset, length] = IndexCacheTesting::SectionSpans(bytes).at(section);
        ASSERT_GT(length, 0U);
        bytes[offset + length / 2] ^= 0x10;
    };
}

// Writes a 32-bit value into a section and writes the checksums anew, so that only the
// checks of the content can tell.
std::function<void(std::string&)> SealedValue(std::size_t section, std::size_t at,
                                              std::uint32_t value) {
    return [section, at, value](std::string& bytes) {
        const auto [offset, length] = IndexCacheTesting::SectionSpans(bytes).at(section);
        ASSERT_LE(at + 4, length);
        std::memcpy(bytes.data() + offset + at, &value, 4);
        IndexCacheTesting::Reseal(bytes);
    };
}

TEST_F(IndexCacheTest, EveryCaseHoldsWhatAStoreWithoutACacheHolds) {
    struct Case {
        const char* name;
        int capacity;
        // What becomes of the list or the cache file after the first cached load.
        std::function<void(IndexCacheTest&, int capacity)> change;
        bool rebuilt; // the cache file is written anew, not used
    };
    const auto cacheBytes = [](std::function<void(std::string&)> change) {
        return [change](IndexCacheTest& test, int capacity) {
            ChangeFile(test.CacheFile(capacity), change);
        };
    };
    const std::vector<Case> cases = {
        {"none yet: built, then used", DictionaryStore::Capacity, nullptr, false},
        {"a limit that cuts the list short", 5, nullptr, false},
        {"list edited in place (same size, new time)", DictionaryStore::Capacity,
         [](IndexCacheTest& test, int) {
             const int fd = ::open(test.list.c_str(), O_WRONLY);
             ASSERT_GE(fd, 0);
             const std::string word = W("лес");
             ASSERT_EQ(::pwrite(fd, word.data(), word.size(), 0), 3);
             const timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 123}};
             ASSERT_EQ(::futimens(fd, times), 0);
             ::close(fd);
         },
         true},
        {"list edited in place, its size kept and its time put back", DictionaryStore::Capacity,
         [](IndexCacheTest& test, int) {
             struct stat before {};
             ASSERT_EQ(::stat(test.list.c_str(), &before), 0);
             // Past the clock's step, so that the change of status has a time of its own.
             std::this_thread::sleep_for(std::chrono::milliseconds(30));
             const int fd = ::open(test.list.c_str(), O_WRONLY);
             ASSERT_GE(fd, 0);
             const std::string word = W("лес");
             ASSERT_EQ(::pwrite(fd, word.data(), word.size(), 0), 3);
             const timespec times[2] = {before.st_atim, before.st_mtim}; // as touch -r does
             ASSERT_EQ(::futimens(fd, times), 0);
             ::close(fd);
         },
         true},
        {"list replaced (new inode)", DictionaryStore::Capacity,
         [](IndexCacheTest& test, int) {
             WriteAll(test.scratch.path / "new.txt", W("новый\nсписок\nдом\n") + ListText());
             fs::rename(test.scratch.path / "new.txt", test.list);
         },
         true},
        {"cache file truncated", DictionaryStore::Capacity,
         [](IndexCacheTest& test, int capacity) {
             fs::resize_file(test.CacheFile(capacity), fs::file_size(test.CacheFile(capacity)) / 2);
         },
         true},
        {"cache file empty", DictionaryStore::Capacity,
         [](IndexCacheTest& test, int capacity) { WriteAll(test.CacheFile(capacity), ""); }, true},
        {"a byte flipped in the table's numbers", DictionaryStore::Capacity,
         cacheBytes(FlipInSection(0)), true},
        {"a byte flipped in the text", DictionaryStore::Capacity, cacheBytes(FlipInSection(1)),
         true},
        {"a byte flipped in the line starts", DictionaryStore::Capacity,
         cacheBytes(FlipInSection(2)), true},
        {"a byte flipped in the index's numbers", DictionaryStore::Capacity,
         cacheBytes(FlipInSection(3)), true},
        {"a byte flipped in the cells", DictionaryStore::Capacity, cacheBytes(FlipInSection(4)),
         true},
        {"a byte flipped in the header", DictionaryStore::Capacity,
         cacheBytes([](std::string& bytes) { bytes[20] ^= 1; }), true},
        {"an older layout version", DictionaryStore::Capacity, cacheBytes([](std::string& bytes) {
             const std::uint32_t older = IndexCache::LayoutVersion - 1;
             std::memcpy(bytes.data() + 8, &older, 4);
             IndexCacheTesting::Reseal(bytes);
         }),
         true},
        {"a line start past the text, checksums right", DictionaryStore::Capacity,
         cacheBytes(SealedValue(2, 8, 0x7FFF'0000)), true},
        {"a line start that falls back, checksums right", DictionaryStore::Capacity,
         cacheBytes(SealedValue(2, 12, 1)), true},
        {"cells without a free one, checksums right", DictionaryStore::Capacity,
         cacheBytes([](std::string& bytes) {
             const auto [offset, length] = IndexCacheTesting::SectionSpans(bytes).at(4);
             for (std::size_t at = offset; at < offset + length; at += 4) {
                 if (std::memcmp(bytes.data() + at, "\0\0\0\0", 4) == 0) {
                     bytes[at] = 1; // slot 0, some hash bits
                 }
             }
             IndexCacheTesting::Reseal(bytes);
         }),
         true},
        {"a cell that names a slot past the entries, checksums right", DictionaryStore::Capacity,
         cacheBytes([](std::string& bytes) {
             const auto [offset, length] = IndexCacheTesting::SectionSpans(bytes).at(4);
             for (std::size_t at = offset; at < offset + length; at += 4) {
                 if (std::memcmp(bytes.data() + at, "\0\0\0\0", 4) != 0) {
                     std::uint32_t cell = 0;
                     std::memcpy(&cell, bytes.data() + at, 4);
                     cell |= 0x1FF; // slot bits all set: past the 300-odd entries
                     std::memcpy(bytes.data() + at, &cell, 4);
                     break;
                 }
             }
             IndexCacheTesting::Reseal(bytes);
         }),
         true},
        {"a cell with hash bits and no slot, checksums right", DictionaryStore::Capacity,
         cacheBytes([](std::string& bytes) {
             const auto [offset, length] = IndexCacheTesting::SectionSpans(bytes).at(4);
             for (std::size_t at = offset; at < offset + length; at += 4) {
                 std::uint32_t cell = 0;
                 std::memcpy(&cell, bytes.data() + at, 4);
                 if ((cell & ~std::uint32_t{0x1FF}) != 0) {
                     cell &= ~std::uint32_t{0x1FF}; // no slot: a look-up there would read slot -1
                     std::memcpy(bytes.data() + at, &cell, 4);
                     break;
                 }
             }
             IndexCacheTesting::Reseal(bytes);
         }),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(cacheFolder);
        WriteAll(list, ListText());

        const Held first = Load(c.capacity, true);
        EXPECT_EQ(first, Load(c.capacity, false));
        ASSERT_TRUE(CacheHolds(c.capacity));
        if (c.change) {
            c.change(*this, c.capacity);
        }
        const ino_t before = InodeOf(CacheFile(c.capacity));

        const Held again = Load(c.capacity, true);
        EXPECT_EQ(again, Load(c.capacity, false));
        EXPECT_TRUE(CacheHolds(c.capacity));
        EXPECT_EQ(InodeOf(CacheFile(c.capacity)) != before, c.rebuilt);
        // A third load takes the file the second one left.
        const ino_t written = InodeOf(CacheFile(c.capacity));
        EXPECT_EQ(Load(c.capacity, true), again);
        EXPECT_EQ(InodeOf(CacheFile(c.capacity)), written);
        // Only the cache file is left in the folder (and its stamp): no temporary one.
        EXPECT_EQ(FilesIn(cacheFolder), std::vector<std::string>{CacheFile(c.capacity).filename()});
    }
}

TEST_F(IndexCacheTest, TwoBuildersAtOnceEachHoldTheListAndLeaveOneWholeFile) {
    WriteAll(list, ListText());
    const Held expected = Load(DictionaryStore::Capacity, false);
    for (int round = 0; round < 5; ++round) {
        fs::remove_all(cacheFolder);
        Held held[4];
        std::vector<std::thread> builders;
        for (Held& h : held) {
            builders.emplace_back([&] { h = Load(DictionaryStore::Capacity, true); });
        }
        for (std::thread& builder : builders) {
            builder.join();
        }
        for (const Held& h : held) {
            EXPECT_EQ(h, expected);
        }
        EXPECT_TRUE(CacheHolds(DictionaryStore::Capacity));
        EXPECT_EQ(FilesIn(cacheFolder).size(), 1U);
    }
}

TEST_F(IndexCacheTest, AFolderThatCannotBeWrittenMeansNoCacheAndNoMessage) {
    WriteAll(list, ListText());
    const Held expected = Load(DictionaryStore::Capacity, false);
    // A file where the folder would be: nothing can be made in it, whoever runs the test.
    WriteAll(cacheFolder, "not a folder");
    EXPECT_EQ(Load(DictionaryStore::Capacity, true), expected);
    EXPECT_EQ(Load(DictionaryStore::Capacity, true), expected);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(fs::is_regular_file(cacheFolder));
}

TEST_F(IndexCacheTest, ALoadAfterADeletionHoldsTheListWithoutTheWord) {
    WriteAll(list, ListText());
    DictionaryStore store(ProgramFiles(scratch.path), messages);
    store.UseCache(IndexCache(cacheFolder));
    store.LoadDictionary();
    store.DeleteFromDictionary(W("дом"));
    EXPECT_EQ(HeldBy(store), Load(DictionaryStore::Capacity, false));
    EXPECT_EQ(store.Dictionary().Find(W("ДОМ")), -1);
    EXPECT_EQ(Load(DictionaryStore::Capacity, true), Load(DictionaryStore::Capacity, false));
    EXPECT_TRUE(CacheHolds(DictionaryStore::Capacity));
}

// A line too long to be an entry is named at every load and kept in its place by a
// removal: such a list is read from its file each time, never from the cache.
TEST_F(IndexCacheTest, AListWithLinesTooLongToBeEntriesIsNotCached) {
    const std::string longLine(300, 'x');
    WriteAll(list, W("дом\r\n") + longLine + W("\r\nкот\r\n"));
    for (int run = 0; run < 2; ++run) {
        DictionaryStore store(ProgramFiles(scratch.path), messages);
        store.UseCache(IndexCache(cacheFolder));
        store.LoadDictionary();
        EXPECT_EQ(store.DictionaryCount(), 2);
        EXPECT_FALSE(CacheHolds(DictionaryStore::Capacity));
    }
    DictionaryStore store(ProgramFiles(scratch.path), messages);
    store.UseCache(IndexCache(cacheFolder));
    store.DeleteFromDictionary(W("кот"));
    EXPECT_EQ(ReadAll(list), W("ДОМ\r\n") + longLine + "\r\n");
}

TEST(IndexCacheFolder, FollowsTheCacheHomeAndTheSwitch) {
    struct Case {
        const char* cacheHome; // nullptr: unset
        const char* noCache;
        std::optional<fs::path> folder;
    };
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    const std::vector<Case> cases = {
        {"/tmp/somewhere", nullptr, fs::path("/tmp/somewhere/murmeli")},
        {"relative/folder", nullptr, fs::path(home) / ".cache" / "murmeli"},
        {nullptr, nullptr, fs::path(home) / ".cache" / "murmeli"},
        {"/tmp/somewhere", "", fs::path("/tmp/somewhere/murmeli")},
        {"/tmp/somewhere", "0", fs::path("/tmp/somewhere/murmeli")},
        {"/tmp/somewhere", "1", std::nullopt},
    };
    const std::string savedHome =
        std::getenv("XDG_CACHE_HOME") ? std::getenv("XDG_CACHE_HOME") : "";
    const bool hadHome = std::getenv("XDG_CACHE_HOME") != nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cacheHome ? c.cacheHome : "(unset)") + " / " +
                     (c.noCache ? c.noCache : "(unset)"));
        c.cacheHome ? ::setenv("XDG_CACHE_HOME", c.cacheHome, 1) : ::unsetenv("XDG_CACHE_HOME");
        c.noCache ? ::setenv("MURMELI_NO_CACHE", c.noCache, 1) : ::unsetenv("MURMELI_NO_CACHE");
        const std::optional<IndexCache> cache = IndexCache::ForUser();
        ASSERT_EQ(cache.has_value(), c.folder.has_value());
        if (cache) {
            EXPECT_EQ(cache->FileFor({{{"/list"}}, 1}).parent_path(), *c.folder);
        }
    }
    hadHome ? ::setenv("XDG_CACHE_HOME", savedHome.c_str(), 1) : ::unsetenv("XDG_CACHE_HOME");
    ::unsetenv("MURMELI_NO_CACHE");
}

} // namespace

namespace {

// What a neighbour index answers for some words, and its entries of every length.
struct NeighbourAnswers {
    std::vector<Neighbours> found;
    std::vector<std::string> entries;
    bool operator==(const NeighbourAnswers&) const = default;
};

NeighbourAnswers AnswersOf(const NeighbourIndex& index) {
    NeighbourAnswers answers;
    for (const char* word : {"ДОМ", "КОД", "СЛОВО12", "СЛОВ", "ПОСЛЕДНИЕ", "Я", "КИТОВЫЙ", "СОБАКИ",
                             "СЛОВО1234567", "СЛОВО99"}) {
        answers.found.push_back(index.Find(W(word)));
        answers.found.push_back(index.FindOthers(W(word)));
    }
    for (std::size_t length = 0; length <= index.LongestLength() + 1; ++length) {
        answers.entries.push_back(index.EntriesOfLength(length));
    }
    return answers;
}

TEST_F(IndexCacheTest, TheNeighbourIndexAnswersAsOneBuiltFromTheList) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> change; // of the neighbour file's bytes
    };
    const auto inLength = [](std::size_t length, std::size_t at, std::uint8_t value) {
        return [=](std::string& bytes) {
            const auto [offset, size] = IndexCacheTesting::SectionSpans(bytes).at(length);
            ASSERT_LT(at, size);
            bytes[offset + at] = static_cast<char>(value);
        };
    };
    const auto sealed = [](std::function<void(std::string&)> change) {
        return [change](std::string& bytes) {
            change(bytes);
            IndexCacheTesting::Reseal(bytes);
        };
    };
    // The section of length 7 ("СЛОВО12" and the like, and "КИТОВЫЙ": 91 entries): its size (8
    // bytes), then the bags (8 each), the slots (4 each), the skips (2 each), the shared beginnings
    // and the bytes.
    const std::size_t size = 8;
    const std::size_t slots = size + 8 * 91;
    const std::size_t skips = slots + 4 * 91;
    const std::vector<Case> cases = {
        {"none yet: built, then used", nullptr},
        {"truncated", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }},
        {"a byte flipped in the header", [](std::string& bytes) { bytes[9] ^= 4; }},
        {"a byte flipped in a length's entries", inLength(7, skips + 2 * 91 + 95, 'Q')},
        {"a byte flipped in a length's slots", inLength(7, slots + 1, 0x7F)},
        {"an older layout version", sealed([](std::string& bytes) { bytes[8] ^= 1; })},
        {"a slot past the entries, checksums right", sealed(inLength(7, slots + 4 * 90 + 3, 0x40))},
        {"a skip of nothing, checksums right", sealed([&](std::string& bytes) {
             inLength(7, skips, 0)(bytes);
             inLength(7, skips + 1, 0)(bytes);
         })},
        {"a size past the section, checksums right", sealed(inLength(7, 1, 0x10))},
    };
    WriteAll(list, ListText());
    DictionaryStore plain(ProgramFiles(scratch.path), messages);
    plain.LoadDictionary();
    const NeighbourAnswers expected =
        AnswersOf(NeighbourIndex(plain.Dictionary(), NeighbourIndex::OnDemand{}));
    ASSERT_EQ(expected.entries[7].size(), 7U * 91);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(cacheFolder);
        const auto answers = [&] {
            DictionaryStore store(ProgramFiles(scratch.path), messages);
            store.UseCache(IndexCache(cacheFolder));
            store.LoadDictionary();
            return AnswersOf(*MakeNeighbourIndex(store));
        };
        const CacheKey key = KeyOf(list, DictionaryStore::Capacity);
        const fs::path file = NeighboursFileFor(IndexCache(cacheFolder), key);
        EXPECT_EQ(answers(), expected);
        ASSERT_TRUE(fs::exists(file));
        if (c.change) {
            ChangeFile(file, c.change);
        }
        EXPECT_EQ(answers(), expected);
        // By now the damaged file is gone or written anew; the next run leaves a sound one.
        EXPECT_EQ(answers(), expected);
        ASSERT_TRUE(fs::exists(file));
        DictionaryStore store(ProgramFiles(scratch.path), messages);
        store.LoadDictionary();
        const std::optional<NeighbourIndex::KeptBuckets> kept =
            LoadNeighbours(IndexCache(cacheFolder), key, store.Dictionary());
        ASSERT_TRUE(kept.has_value());
        for (std::size_t length = 1; length <= kept->longest; ++length) {
            EXPECT_TRUE(kept->take(length).has_value()) << length;
        }
    }
}

} // namespace
