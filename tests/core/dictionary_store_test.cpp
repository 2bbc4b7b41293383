// SPDX-License-Identifier: GPL-3.0-or-later
// The store: loading the list from its file (a pipe, a missing or unreadable file, the
// limit, the memory of the list it held), deleting from it and what a deletion keeps.
#include "dictionary/dictionaryerror.h"
#include "dictionary/dictionarystore.h"
#include "support/fakes.h"
#include "support/heldentries.h"
#include "support/plainwordlist.h"
#include "support/wordlistfolder.h"
#include "text/cp1251.h"
#include "text/cyrillic.h"
#include "text/filename.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Lines "0", "1", ... with LF.
std::string NumberLines(int first, int count) {
    std::string text;
    for (int i = first; i < first + count; ++i) {
        text += std::to_string(i);
        text += '\n';
    }
    return text;
}

// A list read anew uses the memory of the list it replaces, where the bytes of that list
// still stand past the new text: nothing of them shows in the entries or the look-ups.
TEST(DictionaryStore, ListReadAnewIntoTheMemoryOfTheOldOne) {
    std::string old;
    while (old.size() < 40000) {
        old += W("длинноеслововстаройстроке\r\n");
    }
    const std::string files[] = {
        W("дом\r\nкот"),
        W("дом\nко\rт\r\nлес\x1Aхвост\n"),
        std::string(30000, '\n') + W("сон"),
        std::string(),
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file.size());
        StoredWordList list(old);
        auto& [folder, messages, store] = list;
        store.LoadDictionary();
        for (int k = 0; k <= EntryTable::FindsBeforeIndex; ++k) {
            store.Dictionary().Find(W("ДОМ")); // the old list's index built too
        }
        folder.Write(file);
        store.LoadDictionary();
        const std::vector<std::string> expected = PlainEntries(file);
        ASSERT_EQ(Entries(store), expected);
        for (int round = 0; round < 2; ++round) { // by scan, then by index
            for (int k = 0; k < EntryTable::FindsBeforeIndex; ++k) {
                for (const std::string& word : {W("ДОМ"), W("КОТ"), W("ЛЕС"), W("СОН"),
                                                std::string(), W("ДЛИННОЕСЛОВОВСТАРОЙСТРОКЕ")}) {
                    EXPECT_EQ(store.Dictionary().Find(word), FirstEqual(store, word)) << word;
                }
            }
        }
    }
}

// A list that is no regular file (a FIFO here, as a pipe or /dev/stdin would be) is read
// to its end, the limit included.
TEST(DictionaryStore, ReadsAListFromAPipe) {
    struct Case {
        int lines;
        int held;
    };
    for (const Case c :
         {Case{0, 0}, Case{3, 3}, Case{200'000, 200'000}, Case{1'000'005, 1'000'001}}) {
        SCOPED_TRACE(c.lines);
        WordListFolder folder;
        const QString path = QDir(folder.Path()).filePath(QStringLiteral("pipe"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const std::string text = NumberLines(0, c.lines);
        std::thread writer([&] {
            QFile fifo(path);
            if (fifo.open(QIODevice::WriteOnly)) {
                fifo.write(text.data(), static_cast<qint64>(text.size()));
            }
        });
        FakeMessageSink messages;
        DictionaryStore store = DictionaryStore::ForFile(path, messages);
        store.LoadDictionary();
        writer.join();
        ASSERT_EQ(store.DictionaryCount(), c.held);
        if (c.held > 0) {
            EXPECT_EQ(store.Dictionary()[c.held - 1], std::to_string(c.held - 1));
            EXPECT_EQ(store.Dictionary().Find(std::to_string(c.held / 2)), c.held / 2);
        }
        EXPECT_EQ(messages.messages.size(), c.held == DictionaryStore::Capacity ? 1u : 0u);
        // Past the limit a pipe is not read on.
        EXPECT_EQ(store.Dictionary().UnreadRest(), "");
    }
}

TEST(DictionaryStore, Limit) {
    struct Case {
        int lines;
        int held;
        bool box;
    };
    for (const Case c : {Case{1'000'000, 1'000'000, false}, Case{1'000'001, 1'000'001, true},
                         Case{1'000'005, 1'000'001, true}}) {
        SCOPED_TRACE(c.lines);
        StoredWordList list(NumberLines(0, c.lines));
        auto& [folder, messages, store] = list;
        store.LoadDictionary();
        EXPECT_EQ(store.DictionaryCount(), c.held);
        EXPECT_EQ(store.Dictionary()[c.held - 1], std::to_string(c.held - 1));
        EXPECT_EQ(store.Dictionary().Find(std::to_string(c.held - 1)), c.held - 1);
        EXPECT_EQ(store.Dictionary().Find(std::to_string(c.held)), -1);
        if (c.box) {
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_EQ(messages.messages[0].text, "Dictionary is too big.");
            EXPECT_EQ(messages.messages[0].caption, "Limiting dictionary");
            EXPECT_EQ(messages.messages[0].icon, MessageIcon::None);
        } else {
            EXPECT_TRUE(messages.messages.empty());
        }
    }
}

TEST(DictionaryStore, Delete) {
    struct Case {
        const char* name;
        std::string file;
        std::string text;
        std::string written;
    };
    const Case cases[] = {
        {"every equal entry", W("дом\nДОМА\r\nДом"), W("дом"), W("ДОМА\r\n")},
        {"whole entries only", W("дом\nкот\n"), W("до"), W("ДОМ\r\nКОТ\r\n")},
        {"two lines match nothing", W("дом\nкот\n"), W("дом\r\nкот"), W("ДОМ\r\nКОТ\r\n")},
        {"the empty entry", W("\nдом\n\n"), "", W("ДОМ\r\n")},
        {"empty file", "", W("дом"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoredWordList list(c.file);
        auto& [folder, messages, store] = list;
        // Nothing is held yet: the deletion loads the list first.
        store.DeleteFromDictionary(c.text);
        EXPECT_EQ(folder.Read(), c.written);

        WordListFolder expected;
        expected.Write(c.written);
        DictionaryStore reread(expected.Path(), messages);
        reread.LoadDictionary();
        EXPECT_EQ(Entries(store), Entries(reread));
        // Its lock stays beside it; no temporary file is left.
        EXPECT_EQ(folder.Names(),
                  (QStringList{QStringLiteral("dic.txt"), QStringLiteral("dic.txt.lock")}));
    }
}

TEST(DictionaryStore, DeleteFromHeldList) {
    StoredWordList list(W("ДОМ\nДОМА\nДОМ\n"));
    auto& [folder, messages, store] = list;
    store.LoadDictionary();
    store.DeleteFromDictionary(W("дом"));
    EXPECT_EQ(Entries(store), std::vector<std::string>{W("ДОМА")});
    EXPECT_EQ(store.DictionaryCount(), 1);
    EXPECT_EQ(store.Dictionary().Find(W("ДОМ")), -1);
    EXPECT_EQ(folder.Read(), W("ДОМА\r\n"));
}

// A deletion applies to the list as it is on disk: two stores on one file (two windows),
// or a store and an editor, never undo each other's changes.
TEST(DictionaryStore, DeletionAppliesToTheListOnDisk) {
    // Gives a file a fixed modification time, so that only the change under test tells
    // the files apart.
    const auto setTime = [](const QString& file, time_t seconds) {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, ToFilePath(file).c_str(), times, 0), 0);
    };
    struct Case {
        const char* name;
        std::function<void(const WordListFolder&)> change; // made while the store holds it
        std::string written;                               // after the store deletes ДОМ
    };
    const Case cases[] = {
        {"another store deletes a word",
         [](const WordListFolder& folder) {
             FakeMessageSink messages;
             DictionaryStore other(folder.Path(), messages);
             other.DeleteFromDictionary(W("кот"));
         },
         W("ЛЕС\r\n")},
        {"an editor adds a word",
         [](const WordListFolder& folder) { folder.Write(W("дом\nкот\nлес\nсон\n")); },
         W("КОТ\r\nЛЕС\r\nСОН\r\n")},
        {"edited in place, same size, only the time differs",
         [&](const WordListFolder& folder) {
             folder.Write(W("дом\nкот\nпир\n"));
             setTime(folder.FilePath(), 1'000'000'001);
         },
         W("КОТ\r\nПИР\r\n")},
        {"replaced by another file of the same size and time",
         [&](const WordListFolder& folder) {
             const QString other = folder.Path() + QStringLiteral("/other.txt");
             QFile file(other);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray::fromStdString(W("дом\nрот\nлес\n")));
             file.close();
             setTime(other, 1'000'000'000);
             ASSERT_TRUE(std::filesystem::exists(ToFilePath(folder.FilePath())));
             std::filesystem::rename(ToFilePath(other), ToFilePath(folder.FilePath()));
         },
         W("РОТ\r\nЛЕС\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoredWordList list(W("дом\nкот\nлес\n"));
        auto& [folder, messages, store] = list;
        setTime(folder.FilePath(), 1'000'000'000);
        store.LoadDictionary();
        c.change(folder);
        store.DeleteFromDictionary(W("дом"));
        EXPECT_EQ(folder.Read(), c.written);
        // The held list is the one on disk now.
        WordListFolder expected;
        expected.Write(c.written);
        DictionaryStore reread(expected.Path(), messages);
        reread.LoadDictionary();
        EXPECT_EQ(Entries(store), Entries(reread));
    }

    // The file gone: the deletion fails naming it and writes nothing.
    StoredWordList list(W("дом\nкот\n"));
    auto& [folder, messages, store] = list;
    store.LoadDictionary();
    QFile::remove(folder.FilePath());
    EXPECT_THROW(store.DeleteFromDictionary(W("кот")), DictionaryError);
    EXPECT_TRUE(folder.Names().isEmpty());
    EXPECT_EQ(store.DictionaryCount(), 0);
}

// The load fails with the one wording of a file that cannot be read, naming the file and
// the reason: "cannot read FILE: REASON" for the tool, in Russian for the window.
void ExpectLoadFailure(DictionaryStore& store, const std::string& reason,
                       const WordListFolder& folder, const std::string& toolReason = "") {
    try {
        store.LoadDictionary();
        FAIL() << "no error";
    } catch (const DictionaryError& e) {
        const std::string text = e.what();
        EXPECT_EQ(text,
                  W("Не удаётся прочитать файл ") + ToCp1251(folder.FilePath()) + ": " + reason);
        EXPECT_EQ(e.Bytes(), "cannot read " + folder.FilePath().toStdString() + ": " +
                                 (toolReason.empty() ? reason : toolReason));
    }
}

TEST(DictionaryStore, MissingFile) {
    WordListFolder folder;
    FakeMessageSink messages;
    DictionaryStore store(folder.Path(), messages);
    ExpectLoadFailure(store, "File not found", folder, "No such file or directory");
    EXPECT_EQ(store.DictionaryCount(), 0);

    // A deletion must load first; it fails the same way and writes nothing.
    EXPECT_THROW(store.DeleteFromDictionary(W("дом")), DictionaryError);
    EXPECT_TRUE(folder.Names().isEmpty());

    // A list held before the file went away is dropped by the failed load.
    folder.Write(W("дом\n"));
    store.LoadDictionary();
    ASSERT_EQ(store.DictionaryCount(), 1);
    QFile::remove(folder.FilePath());
    EXPECT_THROW(store.LoadDictionary(), DictionaryError);
    EXPECT_EQ(store.DictionaryCount(), 0);
}

TEST(DictionaryStore, UnreadableFileGivesTheSystemText) {
    WordListFolder folder;
    ASSERT_TRUE(QDir(folder.Path()).mkdir(QStringLiteral("dic.txt")));
    FakeMessageSink messages;
    DictionaryStore store(folder.Path(), messages);
    ExpectLoadFailure(store, "Is a directory", folder);
    EXPECT_EQ(store.DictionaryCount(), 0);
}

// Lines past the limit are not held, but a deletion keeps them, byte for byte, after the
// held entries; the reload then holds the first of them.
TEST(DictionaryStore, DeleteKeepsLinesPastTheLimit) {
    const std::string rest = W("хвост\nещё\rодин\r\n\nконец");
    StoredWordList list(NumberLines(0, 1'000'001) + rest);
    auto& [folder, messages, store] = list;
    store.LoadDictionary();
    ASSERT_EQ(store.DictionaryCount(), 1'000'001);

    store.DeleteFromDictionary("5");
    std::string expected;
    for (int i = 0; i < 1'000'001; ++i) {
        if (i != 5) {
            expected += std::to_string(i) + "\r\n";
        }
    }
    expected += rest;
    EXPECT_TRUE(folder.Read() == expected); // byte for byte (a diff would be long)
    EXPECT_EQ(store.DictionaryCount(), 1'000'001);
    EXPECT_EQ(store.Dictionary()[1'000'000], W("ХВОСТ"));
    EXPECT_EQ(store.Dictionary().UnreadRest(), ""); // the rest stays on disk
    EXPECT_EQ(messages.messages.size(), 2u);        // the limit box at each load
}

// A list far larger than its limit needs is read only up to the limit's lines; a deletion
// still keeps every line past the limit, byte for byte, copied from the file.
TEST(DictionaryStore, LargeListPastTheLimitStaysOnDisk) {
    constexpr int Limit = 100;
    const std::string first = W("хвост\n");
    const std::string rest = first + W("ещё\rодин\r\n\n\x1A") + NumberLines(Limit, 20'000);
    const auto numbers = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += i == 5 ? "" : std::to_string(i) + "\r\n";
        }
        return text;
    };
    struct Case {
        const char* name;
        std::string file;
        std::string afterDeletion;  // of "5"
        std::string afterSecondOne; // of "19999", a line past the limit
    };
    const Case cases[] = {
        {"lines past the limit", NumberLines(0, Limit) + rest, numbers(Limit) + rest,
         // The first line past the old limit is held now, and written as held.
         numbers(Limit) + W("ХВОСТ\r\n") + rest.substr(first.size())},
        // The Ctrl-Z line and all after it stay, byte for byte.
        {"a Ctrl-Z ends the list before the limit", NumberLines(0, 10) + "\x1A\n" + rest,
         numbers(10) + "\x1A\n" + rest, numbers(10) + "\x1A\n" + rest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordListFolder folder;
        folder.Write(c.file);
        FakeMessageSink messages;
        DictionaryStore store(folder.Path(), messages, Limit);
        store.DeleteFromDictionary("5");
        std::string written = folder.Read();
        EXPECT_TRUE(written == c.afterDeletion)
            << written.size() << " bytes, not " << c.afterDeletion.size();
        store.DeleteFromDictionary("19999");
        written = folder.Read();
        EXPECT_TRUE(written == c.afterSecondOne)
            << written.size() << " bytes, not " << c.afterSecondOne.size();
    }
}

// A line too long to be an entry is not held: it is named in one warning with its number,
// the lines around it are read, and a deletion leaves it where it stood, byte for byte. A
// long line whose entry is short (CRs, or a Ctrl-Z early on) is held as that entry.
TEST(DictionaryStore, LinesTooLongToBeEntries) {
    const std::string longest(255, 'x');
    const std::string tooLong(256, 'x');
    const std::string crs(5000, '\r');
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> entries;
        std::string warning;       // the tool's text after "the word list FILE: "
        std::string afterDeletion; // of "дом"
    };
    const Case cases[] = {
        {"a long line among short ones",
         W("дом\n") + tooLong + W("\r\nкот\n"),
         {W("ДОМ"), W("КОТ")},
         "line 2 is longer than 255 bytes and not read",
         tooLong + W("\r\nКОТ\r\n")},
        {"the longest entry is held",
         W("дом\n") + longest + "\n",
         {W("ДОМ"), longest},
         "",
         longest + "\r\n"},
        {"a long last line without a line end",
         W("дом\nкот\n") + tooLong,
         {W("ДОМ"), W("КОТ")},
         "line 3 is longer than 255 bytes and not read",
         W("КОТ\r\n") + tooLong},
        {"several, first and last",
         tooLong + "\n" + W("дом\n") + tooLong + "\n" + tooLong + "\n" + tooLong + "\n" +
             W("кот\n") + tooLong,
         {W("ДОМ"), W("КОТ")},
         "lines 1, 3, 4 and 2 more are longer than 255 bytes and not read",
         tooLong + "\n" + tooLong + "\n" + tooLong + "\n" + tooLong + "\n" + W("КОТ\r\n") +
             tooLong},
        {"CRs in a long line",
         W("дом\nк") + crs + W("от\r\n"),
         {W("ДОМ"), W("КОТ")},
         "",
         W("КОТ\r\n")},
        {"a long last line whose entry is empty",
         W("дом\n") + crs + "\x1A" + tooLong,
         {W("ДОМ"), ""},
         "",
         "\r\n"},
        {"a Ctrl-Z early in a long line",
         W("дом\nкот\x1A") + tooLong + W("\nлес"),
         {W("ДОМ"), W("КОТ"), W("ЛЕС")},
         "",
         W("КОТ\r\nЛЕС\r\n")},
        {"a Ctrl-Z line after a long one ends the list",
         tooLong + W("\nдом\nкот\n\x1A") + tooLong,
         {W("ДОМ"), W("КОТ")},
         "line 1 is longer than 255 bytes and not read; the list ends at line 4, which starts "
         "with a Ctrl-Z; what follows it is not read (a removal keeps it)",
         tooLong + W("\nКОТ\r\n\x1A") + tooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoredWordList list(c.file);
        auto& [folder, messages, store] = list;
        store.LoadDictionary();
        EXPECT_EQ(Entries(store), c.entries);
        if (c.warning.empty()) {
            EXPECT_TRUE(messages.fileWarnings.empty());
        } else {
            EXPECT_EQ(messages.fileWarnings,
                      (std::vector<std::string>{"the word list " + folder.FilePath().toStdString() +
                                                ": " + c.warning}));
        }
        store.DeleteFromDictionary(W("дом"));
        EXPECT_EQ(folder.Read(), c.afterDeletion);
    }
}

// Random lists with long lines, loaded and then deleted from, against the plain reading:
// the entries, the lines not held and where a deletion puts them.
TEST(DictionaryStore, RandomListsWithLongLines) {
    std::uint64_t state = 777;
    const auto next = [&state](std::size_t n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::size_t>((state >> 33) % n);
    };
    const std::string bytes = W("\r\r\x1A\n") + W("абвАБВ xz");
    for (int round = 0; round < 200; ++round) {
        std::string file;
        const std::size_t lines = 1 + next(8);
        for (std::size_t l = 0; l < lines; ++l) {
            const std::size_t length = next(3) == 0 ? 200 + next(200) : next(20);
            for (std::size_t i = 0; i < length; ++i) {
                const char c = bytes[next(bytes.size())];
                file += c == '\n' || (c == '\x1A' && next(4) != 0) ? 'x' : c;
            }
            file += next(2) == 0 ? "\r\n" : "\n";
        }
        const int limit = 1 + static_cast<int>(next(10));
        const PlainStoreList plain = ReadPlainStoreList(file, static_cast<std::size_t>(limit));
        WordListFolder folder;
        folder.Write(file);
        FakeMessageSink messages;
        DictionaryStore store(folder.Path(), messages, limit);
        if (plain.entries.empty() && !plain.skipped.empty()) {
            EXPECT_THROW(store.LoadDictionary(), DictionaryError) << "round " << round;
            continue;
        }
        store.LoadDictionary();
        ASSERT_EQ(Entries(store), plain.entries) << "round " << round;
        EXPECT_EQ(messages.fileWarnings.size(),
                  plain.skipped.empty() && plain.ctrlZLine == 0 ? 0u : 1u);
        const std::string key = plain.entries.empty() ? "" : plain.entries[0];
        std::string expected;
        std::size_t skipped = 0;
        for (std::size_t k = 0; k <= plain.entries.size(); ++k) {
            for (; skipped < plain.skipped.size() && plain.skipped[skipped].entriesBefore == k;
                 ++skipped) {
                expected += plain.skipped[skipped].bytes;
            }
            if (k < plain.entries.size() && plain.entries[k] != key) {
                expected += plain.entries[k] + "\r\n";
            }
        }
        expected += plain.rest;
        try {
            store.DeleteFromDictionary(key);
        } catch (const DictionaryError&) {
            // Nothing but long lines left: written, and not loaded again.
        }
        ASSERT_EQ(folder.Read(), expected) << "round " << round;
    }
}

// A list that is one long line, or whose long lines run on without end, is read for a
// bounded time into bounded memory: a list of nothing usable is an error in the one
// wording of a file that cannot be read; a usable part is held, the rest stays on disk.
TEST(DictionaryStore, EndlessLines) {
    const std::string endless((LongLineFilter::MaxDroppedBytes) + (std::size_t{1} << 20), 'x');
    {
        StoredWordList list(endless);
        auto& [folder, messages, store] = list;
        ExpectLoadFailure(
            store,
            W("в нём нет ни одной строки, пригодной для словаря: чтение остановлено на "
              "строке 1 после 64 МБ строк, слишком длинных для слов"),
            folder,
            "no line of it can be a word list entry: the reading stopped at line 1, after 64 "
            "MB of lines too long to be words");
        EXPECT_EQ(store.DictionaryCount(), 0);
    }
    {
        const std::string file = W("дом\nкот\n") + endless;
        StoredWordList list(file);
        auto& [folder, messages, store] = list;
        store.LoadDictionary();
        EXPECT_EQ(Entries(store), (std::vector<std::string>{W("ДОМ"), W("КОТ")}));
        EXPECT_EQ(messages.fileWarnings,
                  (std::vector<std::string>{"the word list " + folder.FilePath().toStdString() +
                                            ": the reading stopped at line 3, after 64 MB of "
                                            "lines too long to be words"}));
        store.DeleteFromDictionary(W("дом"));
        EXPECT_TRUE(folder.Read() == W("КОТ\r\n") + endless);
    }
}

TEST(DictionaryStore, ForFileReadsAListOfAnyName) {
    WordListFolder folder;
    const QString path = QDir(folder.Path()).filePath(QStringLiteral("words.lst"));
    FakeMessageSink messages;
    DictionaryStore store = DictionaryStore::ForFile(path, messages);
    EXPECT_EQ(store.FilePath(), ToFilePath(path));
    try {
        store.LoadDictionary();
        FAIL() << "no error";
    } catch (const DictionaryError& e) {
        EXPECT_EQ(e.Bytes(), "cannot read " + path.toStdString() + ": No such file or directory");
    }

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(W("дом\nкот\n").c_str());
    file.close();
    store.LoadDictionary();
    EXPECT_EQ(Entries(store), (std::vector<std::string>{W("ДОМ"), W("КОТ")}));
}

// A removal that finds the list changed reads it again under the list's lock, and shows
// no box while it holds the lock: a box waits for the user, and the lock would hold every
// other window's removal meanwhile. What there is to say is said by the load after it.
TEST(DictionaryStore, NoBoxWhileTheLockIsHeld) {
    class LockWatchingSink : public MessageSink {
    public:
        explicit LockWatchingSink(std::string lock) : lock_(std::move(lock)) {}
        void ShowMessage(const std::string&, const std::string&, MessageIcon) override { Watch(); }
        void ShowFileWarning(const FileError&, const std::string&) override { Watch(); }
        int shown = 0;
        int whileLocked = 0;
        std::function<void()> onShow;

    private:
        void Watch() {
            ++shown;
            if (onShow) {
                onShow();
            }
            const int fd = ::open(lock_.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                ++whileLocked;
            }
            ::close(fd);
        }
        std::string lock_;
    };
    WordListFolder folder;
    // A Ctrl-Z line: every load warns.
    folder.Write(W("дом\r\nкот\r\nлес\r\n\x1A\r\n"));
    LockWatchingSink messages(folder.FilePath().toStdString() + ".lock");
    DictionaryStore store(folder.Path(), messages);
    store.LoadDictionary();
    EXPECT_EQ(messages.shown, 1);
    // Changed meanwhile, as by another window, and once more while the removal's first
    // load shows its box: the removal reads it again under the lock.
    folder.Write(W("дом\r\nкот\r\nлес\r\nсон\r\n\x1A\r\n"));
    messages.onShow = [&] {
        folder.Write(W("дом\r\nкот\r\nлес\r\nсон\r\nрека\r\n\x1A\r\n"));
        messages.onShow = nullptr;
    };
    EXPECT_EQ(store.DeleteFromDictionary(W("кот")), 1);
    EXPECT_EQ(folder.Read(), W("ДОМ\r\nЛЕС\r\nСОН\r\nРЕКА\r\n\x1A\r\n"));
    EXPECT_EQ(messages.whileLocked, 0);
    EXPECT_GE(messages.shown, 3);
}

} // namespace
