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
#include "support/tablefrombytes.h"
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

namespace {

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

// Only a folder and files that the user alone can have written are used or written into;
// a named pipe planted as a cache file is refused without a wait.
TEST_F(IndexCacheTest, OnlyAFolderAndFilesTheUserAloneCanWriteAreUsed) {
    constexpr uid_t Other = 54321; // a user of nobody's
    struct Case {
        const char* name;
        std::function<void(IndexCacheTest&)> change; // after the first cached load
        bool rootOnly;                               // gives a file away
        bool used;                                   // the file is still used
        bool written;                                // else: a new file is written in its place
    };
    const auto file = [](IndexCacheTest& test) {
        return test.CacheFile(DictionaryStore::Capacity);
    };
    const std::vector<Case> cases = {
        {"as made", nullptr, false, true, false},
        {"the folder readable by others (narrowed to 0700)",
         [](IndexCacheTest& test) { fs::permissions(test.cacheFolder, fs::perms(0755)); }, false,
         true, false},
        {"the folder writable by others",
         [](IndexCacheTest& test) { fs::permissions(test.cacheFolder, fs::perms(0777)); }, false,
         false, false},
        {"the folder writable by the group",
         [](IndexCacheTest& test) { fs::permissions(test.cacheFolder, fs::perms(0770)); }, false,
         false, false},
        {"the folder a link to the user's own folder",
         [](IndexCacheTest& test) {
             fs::rename(test.cacheFolder, test.scratch.path / "elsewhere");
             fs::create_directory_symlink(test.scratch.path / "elsewhere", test.cacheFolder);
         },
         false, false, false},
        {"the folder another user's",
         [](IndexCacheTest& test) {
             ASSERT_EQ(::chown(test.cacheFolder.c_str(), Other, Other), 0);
         },
         true, false, false},
        {"the file writable by others",
         [file](IndexCacheTest& test) { fs::permissions(file(test), fs::perms(0646)); }, false,
         false, true},
        {"the file writable by the group",
         [file](IndexCacheTest& test) { fs::permissions(file(test), fs::perms(0620)); }, false,
         false, true},
        {"the file another user's",
         [file](IndexCacheTest& test) { ASSERT_EQ(::chown(file(test).c_str(), Other, Other), 0); },
         true, false, true},
        {"planted: another user's file in a folder others can write",
         [file](IndexCacheTest& test) {
             ASSERT_EQ(::chown(file(test).c_str(), Other, Other), 0);
             fs::permissions(test.cacheFolder, fs::perms(01777));
         },
         true, false, false},
        {"the file a link to a whole cache file of the user's",
         [file](IndexCacheTest& test) {
             fs::rename(file(test), test.scratch.path / "whole.cache");
             fs::create_symlink(test.scratch.path / "whole.cache", file(test));
         },
         false, false, true},
        {"the file a named pipe",
         [file](IndexCacheTest& test) {
             fs::remove(file(test));
             ASSERT_EQ(::mkfifo(file(test).c_str(), 0600), 0);
         },
         false, false, true},
    };
    WriteAll(list, ListText());
    const Held expected = Load(DictionaryStore::Capacity, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rootOnly && ::geteuid() != 0) {
            continue; // only root can give a file away
        }
        fs::remove_all(cacheFolder);
        fs::remove_all(scratch.path / "elsewhere");
        EXPECT_EQ(Load(DictionaryStore::Capacity, true), expected);
        EXPECT_EQ(ModeOf(cacheFolder) & 07777, 0700U);
        EXPECT_EQ(ModeOf(CacheFile(DictionaryStore::Capacity)) & 07777, 0600U);
        EXPECT_EQ(ModeOf(CacheFile(DictionaryStore::Capacity).native() + ".stamp") & 07777, 0600U);
        if (c.change) {
            c.change(*this);
        }
        const ino_t before = InodeOf(CacheFile(DictionaryStore::Capacity));
        EXPECT_EQ(CacheHolds(DictionaryStore::Capacity), c.used);

        EXPECT_EQ(Load(DictionaryStore::Capacity, true), expected);
        const fs::path now = CacheFile(DictionaryStore::Capacity);
        EXPECT_EQ(InodeOf(now) != before, c.written);
        if (c.written) {
            EXPECT_TRUE(S_ISREG(ModeOf(now)));
            EXPECT_EQ(ModeOf(now) & 07777, 0600U);
            EXPECT_TRUE(CacheHolds(DictionaryStore::Capacity));
        }
        if (c.used) {
            EXPECT_EQ(ModeOf(cacheFolder) & 07777, 0700U);
        }
        EXPECT_TRUE(messages.messages.empty());
    }
    fs::remove_all(cacheFolder); // a folder another user owns is removed all the same
}

// A file that its stamp says was checked whole, in the state it is in, is taken on its
// header, key and numbers alone; any other state, a header that does not hold, or a stamp
// that others could have written means the whole check again.
TEST_F(IndexCacheTest, AStampedFileIsTakenOnItsHeaderAndAnyChangeChecksItWhole) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage; // the file's bytes
        std::function<void(IndexCacheTest&)> afterStamp;
        bool taken;
    };
    const auto stamp = [](IndexCacheTest& test) {
        return fs::path(test.CacheFile(DictionaryStore::Capacity).native() + ".stamp");
    };
    const std::vector<Case> cases = {
        {"whole, stamped as written", nullptr, nullptr, true},
        {"the text damaged, stamped after", FlipInSection(1), nullptr, true},
        {"the cells damaged, stamped after", FlipInSection(4), nullptr, true},
        {"the header damaged, stamped after", [](std::string& bytes) { bytes[20] ^= 1; }, nullptr,
         false},
        {"the text damaged, stamped, then its time changed", FlipInSection(1),
         [](IndexCacheTest& test) {
             const timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
             ASSERT_EQ(
                 ::utimensat(AT_FDCWD, test.CacheFile(DictionaryStore::Capacity).c_str(), times, 0),
                 0);
         },
         false},
        {"the text damaged, stamped, then the file's mode changed", FlipInSection(1),
         [](IndexCacheTest& test) {
             fs::permissions(test.CacheFile(DictionaryStore::Capacity), fs::perms(0400));
         },
         false},
        {"the text damaged, stamped, the stamp writable by others", FlipInSection(1),
         [stamp](IndexCacheTest& test) { fs::permissions(stamp(test), fs::perms(0666)); }, false},
        {"the text damaged, stamped, the stamp cut short", FlipInSection(1),
         [stamp](IndexCacheTest& test) { fs::resize_file(stamp(test), 40); }, false},
        {"the text damaged, the stamp of the whole file left", FlipInSection(1),
         [stamp](IndexCacheTest& test) {
             fs::copy_file(test.scratch.path / "old.stamp", stamp(test),
                           fs::copy_options::overwrite_existing);
         },
         false},
    };
    WriteAll(list, ListText());
    const CacheKey key = KeyOf(list, DictionaryStore::Capacity);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(cacheFolder);
        Load(DictionaryStore::Capacity, true);
        ASSERT_TRUE(fs::exists(stamp(*this)));
        fs::copy_file(stamp(*this), scratch.path / "old.stamp",
                      fs::copy_options::overwrite_existing);
        if (c.damage) {
            ChangeFile(CacheFile(DictionaryStore::Capacity), c.damage);
            IndexCacheTesting::StampAsChecked(IndexCache(cacheFolder), key);
        }
        if (c.afterStamp) {
            c.afterStamp(*this);
        }
        EXPECT_EQ(CacheHolds(DictionaryStore::Capacity), c.taken);
    }
}

// The folder keeps the files of the ten lists used last, within 500 MB; the files of a list
// that is gone, and temporary files a day old, are removed when a list's file is written.
TEST_F(IndexCacheTest, TheFolderIsKeptToItsBound) {
    const IndexCache cache(cacheFolder);
    const auto listFile = [this](int i) { return scratch.path / ("list" + std::to_string(i)); };
    const auto save = [&](int i) {
        WriteAll(listFile(i), W("дом\nкот\n") + std::to_string(i) + "\n");
        const CacheKey key = KeyOf(listFile(i), 10);
        ASSERT_TRUE(cache.Save(key, TableOf(ReadAll(listFile(i)), 10), 0));
        // Used in the order of i, a second apart (the stamp's time marks the use).
        const timespec times[2] = {{1'000'000 + i, 0}, {1'000'000 + i, 0}};
        const fs::path stamp = cache.FileFor(key).native() + ".stamp";
        ASSERT_EQ(::utimensat(AT_FDCWD, stamp.c_str(), times, 0), 0);
    };
    const auto held = [&](int i) {
        return fs::exists(cache.FileFor({{{fs::absolute(listFile(i))}}, 10}));
    };
    const auto heldOf = [&](int last) {
        std::vector<int> kept;
        for (int i = 0; i <= last; ++i) {
            if (held(i)) {
                kept.push_back(i);
            }
        }
        return kept;
    };
    for (int i = 0; i < 12; ++i) {
        save(i);
    }
    EXPECT_EQ(heldOf(11), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    // A load marks a use: list 2 is now the one used last.
    ASSERT_TRUE(cache.Load(KeyOf(listFile(2), 10)).has_value());
    save(12);
    EXPECT_EQ(heldOf(12), (std::vector<int>{2, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    // A list that is gone leaves with its files; a group past 500 MB (a sparse file), an old
    // temporary file go too; a young temporary file and a file the cache does not know stay.
    fs::remove(listFile(5));
    const fs::path large = cacheFolder / "wordlist-0123456789abcdef.neighbours";
    WriteAll(large, "");
    fs::resize_file(large, 600'000'000);
    const fs::path oldTemporary = cacheFolder / "wordlist-0123456789abcdef.cache.tmp-1-2";
    const fs::path youngTemporary = cacheFolder / "wordlist-0123456789abcdef.cache.tmp-3-4";
    const fs::path other = cacheFolder / "notes.txt";
    for (const fs::path& file : {oldTemporary, youngTemporary, other}) {
        WriteAll(file, "x");
    }
    const timespec old[2] = {{1'000'000, 0}, {1'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, oldTemporary.c_str(), old, 0), 0);
    // A file of an older layout, of a list that is still there, is of no use any more.
    const fs::path olderLayout = cacheFolder / "wordlist-00000000feedface.cache";
    std::string older = IndexCache::ToBytes(KeyOf(listFile(6), 10), TableOf(W("дом\n"), 10), 0);
    const std::uint32_t version = IndexCache::LayoutVersion - 1;
    std::memcpy(older.data() + 8, &version, 4);
    IndexCacheTesting::Reseal(older);
    WriteAll(olderLayout, older);
    fs::permissions(olderLayout, fs::perms(0600));
    save(13);
    EXPECT_FALSE(fs::exists(olderLayout));
    EXPECT_EQ(heldOf(13), (std::vector<int>{2, 4, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_FALSE(fs::exists(large));
    EXPECT_FALSE(fs::exists(oldTemporary));
    EXPECT_TRUE(fs::exists(youngTemporary));
    EXPECT_TRUE(fs::exists(other));
    // Each list's stamp went with it: nothing is left of list 5.
    std::size_t stamps = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(cacheFolder)) {
        stamps += entry.path().extension() == ".stamp" ? 1 : 0;
    }
    EXPECT_EQ(stamps, 10U);
}

} // namespace
