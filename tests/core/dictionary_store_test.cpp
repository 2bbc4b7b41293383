// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/dictionaryerror.h"
#include "dictionary/dictionarystore.h"
#include "dictionary/entrytable.h"
#include "support/fakes.h"
#include "support/plainwordlist.h"
#include "support/wordlistfolder.h"
#include "text/cp1251.h"
#include "text/cyrillic.h"
#include "text/filename.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <numeric>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

std::vector<std::string> Entries(const DictionaryStore& store) {
    std::vector<std::string> entries;
    for (int slot = 0; slot < store.DictionaryCount(); ++slot) {
        entries.emplace_back(store.Dictionary()[slot]);
    }
    return entries;
}

// The slot a scan from slot 0 upward finds first, or -1.
int FirstEqual(const DictionaryStore& store, std::string_view word) {
    for (int slot = 0; slot < store.DictionaryCount(); ++slot) {
        if (store.Dictionary()[slot] == word) {
            return slot;
        }
    }
    return -1;
}

// The entries of a file by the rules applied one line at a time: split at LF; a Ctrl-Z
// first in a line ends the list; CRs are dropped; a Ctrl-Z cuts the entry; upper-cased.
std::vector<std::string> PlainEntries(const std::string& file) {
    return ReadPlainWordList(file, std::string::npos).entries;
}

// Lines "0", "1", ... with LF.
std::string NumberLines(int first, int count) {
    std::string text;
    for (int i = first; i < first + count; ++i) {
        text += std::to_string(i);
        text += '\n';
    }
    return text;
}

TEST(DictionaryStore, LineRules) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> entries;
    };
    const std::string longLine(100000, '\xE0'); // а x 100000
    const Case cases[] = {
        {"empty file", "", {}},
        {"CR LF", W("ДОМ\r\nКОТ\r\n"), {W("ДОМ"), W("КОТ")}},
        {"LF", W("ДОМ\nКОТ\n"), {W("ДОМ"), W("КОТ")}},
        {"last line without line end", W("ДОМ\nКОТ"), {W("ДОМ"), W("КОТ")}},
        {"only a line end", "\n", {""}},
        {"empty line in the middle", W("ДОМ\r\n\r\nКОТ\r\n"), {W("ДОМ"), "", W("КОТ")}},
        {"empty last line", W("ДОМ\n\n"), {W("ДОМ"), ""}},
        {"upper-cased", W("дом\nДом\nДОМ\n"), {W("ДОМ"), W("ДОМ"), W("ДОМ")}},
        {"Latin, digits, blanks, ё kept", W("house дом 1\nёлка\n"), {W("house ДОМ 1"), W("ёЛКА")}},
        {"lone CR dropped", W("ДО\rМ\r\n\r\rКОТ"), {W("ДОМ"), W("КОТ")}},
        {"CR at the very end", W("ДОМ\r"), {W("ДОМ")}},
        {"Ctrl-Z inside a line", W("АБ\x1AВГ\r\nДЕ\n"), {W("АБ"), W("ДЕ")}},
        {"Ctrl-Z inside the last line", W("АБ\x1AВГ"), {W("АБ")}},
        {"Ctrl-Z skips a lone CR", W("АБ\x1AВ\rГ\nДЕ"), {W("АБ"), W("ДЕ")}},
        {"Ctrl-Z at a line start", W("АБ\n\x1AВГ\nДЕ\n"), {W("АБ")}},
        {"Ctrl-Z first", "\x1A\n\xC0\n", {}},
        {"control bytes kept", std::string("\t\0\x01x\n", 5), {std::string("\t\0\x01x", 4)}},
        {"no length limit", longLine + "\n", {std::string(100000, '\xC0')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoredWordList list(c.file);
        auto& [folder, messages, store] = list;
        store.LoadDictionary();
        EXPECT_EQ(Entries(store), c.entries);
        EXPECT_TRUE(messages.messages.empty());
        EXPECT_TRUE(store.Dictionary().UnreadRest().empty());
    }
}

// Random files against the rules applied one line at a time: split at LF; a Ctrl-Z first
// in a line ends the list; CRs are dropped; a Ctrl-Z cuts the entry; upper-cased. Bytes
// are drawn mostly from letters (long runs without a line end) and from the boundaries of
// the rules (control bytes, ё, А, Я, а, я ...).
TEST(DictionaryStore, RandomFilesFollowTheRules) {
    const std::string controls("\r\r\x1A\n\n\n\0\x1B\x19\x7F\x80\xA8\xB8\xBF\xC0\xDF\xE0\xFF", 18);
    const std::string letters = W("абвгдежзийклмнопрстуфхцчшщъыьэюяАБВЯ") + "az09 -";
    std::uint64_t state = 12345;
    const auto next = [&state](std::size_t n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::size_t>((state >> 33) % n);
    };
    for (int round = 0; round < 300; ++round) {
        std::string file;
        const std::size_t length = next(400);
        for (std::size_t i = 0; i < length; ++i) {
            file += next(6) == 0 ? controls[next(controls.size())] : letters[next(letters.size())];
        }
        const std::vector<std::string> expected = PlainEntries(file);
        StoredWordList list(file);
        auto& [folder, messages, store] = list;
        store.LoadDictionary();
        ASSERT_EQ(Entries(store), expected) << "round " << round;
    }
}

// The index answers what the scan for the first equal entry answers, repeats and the
// empty entry included.
TEST(DictionaryStore, LookUpMatchesFirstEqualScan) {
    StoredWordList list(W("дом\nкот\n\nДОМ\nдома\nкот\nд\n"));
    auto& [folder, messages, store] = list;
    store.LoadDictionary();
    ASSERT_EQ(store.DictionaryCount(), 7);
    for (const std::string& word : {W("ДОМ"), W("КОТ"), std::string(), W("ДОМА"), W("Д"), W("дом"),
                                    W("ДО"), W("ДОМАМ"), std::string("x")}) {
        EXPECT_EQ(store.Dictionary().Find(word), FirstEqual(store, word)) << word;
    }
    EXPECT_EQ(store.Dictionary().Find(W("ДОМ")), 0);
    EXPECT_EQ(store.Dictionary().Find(std::string()), 2);
    EXPECT_FALSE(store.Dictionary().Contains(W("дом"))); // entries are upper-case
}

// The first look-ups scan the lines, later ones use the index: both answer the first equal
// entry, also where an entry is shorter than its line (CRs dropped, a Ctrl-Z cut) or the
// last line has no line end.
TEST(DictionaryStore, LookUpByScanAndByIndexMatchFirstEqual) {
    const std::string file = W("дом\r\n\r\nДО\rМ\r\r\nкот\x1Aхвост\r\nкот\n\nдома\r\r\n"
                               "ле\rс\nд\x1A\r\nсон");
    const std::vector<std::string> words = {
        W("ДОМ"), W("КОТ"),        std::string(),     W("ДОМА"), W("ЛЕС"), W("Д"),   W("СОН"),
        W("ДО"),  W("ДОМ") + "\r", W("КОТ") + "\x1A", W("СО"),   W("ЛЕ"),  W("дом"), "x"};
    StoredWordList list(file);
    auto& [folder, messages, store] = list;
    store.LoadDictionary();
    ASSERT_EQ(Entries(store), PlainEntries(file));
    for (const std::string& word : words) {
        SCOPED_TRACE(word);
        const int expected = FirstEqual(store, word);
        PageBuffer<char> buffer(file.size());
        std::copy(file.begin(), file.end(), buffer.data());
        const EntryTable table = EntryTable::Read(std::move(buffer), file.size(), 100);
        EXPECT_EQ(table.Find(word), expected) << "by scan";
        for (int k = 1; k < EntryTable::FindsBeforeIndex; ++k) {
            table.Find("warm-up");
        }
        EXPECT_EQ(table.Find(word), expected) << "by index";
    }
    EXPECT_EQ(FirstEqual(store, W("ДОМ")), 0);
    EXPECT_EQ(FirstEqual(store, std::string()), 1);
    EXPECT_EQ(FirstEqual(store, W("СОН")), store.DictionaryCount() - 1);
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

// Look-ups from several threads at once, across the building of the index, agree with
// the scan.
TEST(DictionaryStore, LookUpsFromTwoThreadsAgree) {
    std::string file;
    for (int i = 0; i < 20000; ++i) {
        file += std::to_string(i % 15000) + "\r\n";
    }
    PageBuffer<char> buffer(file.size());
    std::copy(file.begin(), file.end(), buffer.data());
    const EntryTable table = EntryTable::Read(std::move(buffer), file.size(), 100000);
    int wrong[2] = {};
    const auto lookUps = [&](int t) {
        for (int i = t; i < 20000; i += 2) {
            const int expected = i < 15000 ? i : -1;
            wrong[t] += table.Find(std::to_string(i)) == expected ? 0 : 1;
        }
    };
    std::thread second(lookUps, 1);
    lookUps(0);
    second.join();
    EXPECT_EQ(wrong[0] + wrong[1], 0);
}

// Lists of megabytes are read in two halves (on two threads): the rules hold across the
// cut, a Ctrl-Z in either half ends the list where it stands, and a word repeated in both
// halves is found at its first slot.
TEST(DictionaryStore, LargeListsFollowTheRulesAcrossTheHalves) {
    const std::vector<std::string> vocabulary = {W("дом"),   W("Кот"),          W("лес"), "",
                                                 W("ДО\rМ"), W("мир\x1Aхвост"), W("сон")};
    std::string lines;
    std::uint64_t state = 777;
    for (int i = 0; lines.size() < (std::size_t{3} << 20); ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const std::size_t pick = (state >> 33) % (vocabulary.size() + 1);
        lines += pick < vocabulary.size() ? vocabulary[pick] : W("слово") + std::to_string(i);
        lines += (state >> 40) % 2 == 0 ? "\r\n" : "\n";
    }
    const std::size_t third = lines.find('\n', lines.size() / 3) + 1;
    const std::size_t twoThirds = lines.find('\n', 2 * lines.size() / 3) + 1;
    struct Case {
        const char* name;
        std::string file;
    };
    const Case cases[] = {
        {"as it is", lines},
        {"without a last line end", lines + W("последнее")},
        {"Ctrl-Z starts a line in the first half",
         lines.substr(0, third) + "\x1A" + lines.substr(third)},
        {"Ctrl-Z starts a line in the second half",
         lines.substr(0, twoThirds) + "\x1A" + lines.substr(twoThirds)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordListFolder folder;
        folder.Write(c.file);
        FakeMessageSink messages;
        DictionaryStore store(folder.Path(), messages);
        store.LoadDictionary();
        const std::vector<std::string> expected = PlainEntries(c.file);
        ASSERT_EQ(Entries(store), expected);
        for (const std::string& word :
             {W("ДОМ"), W("КОТ"), W("МИР"), std::string(), W("СЛОВО7"), expected.back()}) {
            EXPECT_EQ(store.Dictionary().Find(word), FirstEqual(store, word)) << word;
        }
        EXPECT_TRUE(messages.messages.empty());

        // The same in two halves whatever the machine's load.
        PageBuffer<char> buffer(c.file.size());
        std::copy(c.file.begin(), c.file.end(), buffer.data());
        const EntryTable halves =
            EntryTable::Read(std::move(buffer), c.file.size(), DictionaryStore::Capacity,
                             EntryTable::Halves::Always);
        ASSERT_EQ(halves.Count(), store.DictionaryCount());
        for (int slot = 0; slot < halves.Count(); ++slot) {
            ASSERT_EQ(halves[slot], store.Dictionary()[slot]) << slot;
        }
        for (const std::string& word : {W("ДОМ"), W("КОТ"), std::string(), expected.back()}) {
            EXPECT_EQ(halves.Find(word), FirstEqual(store, word)) << word;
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
        EXPECT_EQ(store.Dictionary().UnreadRest(),
                  c.lines > c.held ? NumberLines(c.held, c.lines - c.held) : std::string());
    }
}

// However a list's entries fall in the index, a word that is not in the list is answered:
// many small lists of distinct entries, each asked for a word it lacks.
TEST(DictionaryStore, LookUpOfAMissingWordEnds) {
    for (int list = 0; list < 2000; ++list) {
        const int size = list % 2 == 0 ? 8 : 1 + list % 16; // 8: the smallest index, full
        std::string text;
        for (int i = 0; i < size; ++i) {
            text += std::to_string(list) + "-" + std::to_string(i) + "\n";
        }
        PageBuffer<char> buffer(text.size());
        std::copy(text.begin(), text.end(), buffer.data());
        const EntryTable table = EntryTable::Read(std::move(buffer), text.size(), 100);
        ASSERT_EQ(table.Count(), size);
        for (int k = 0; k < EntryTable::FindsBeforeIndex; ++k) {
            table.Find("warm-up"); // the look-ups after these use the index
        }
        EXPECT_EQ(table.Find("missing"), -1) << list;
        EXPECT_EQ(table.Find(std::to_string(list) + "-0"), 0) << list;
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
        EXPECT_EQ(folder.Names(), QStringList{QStringLiteral("dic.txt")});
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

// The load fails with a message that begins with `reason` and names the file.
void ExpectLoadFailure(DictionaryStore& store, const std::string& reason,
                       const WordListFolder& folder) {
    try {
        store.LoadDictionary();
        FAIL() << "no error";
    } catch (const DictionaryError& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.rfind(reason, 0), 0u) << text;
        EXPECT_NE(text.find(ToCp1251(folder.FilePath())), std::string::npos) << text;
    }
}

TEST(DictionaryStore, MissingFile) {
    WordListFolder folder;
    FakeMessageSink messages;
    DictionaryStore store(folder.Path(), messages);
    ExpectLoadFailure(store, "File not found", folder);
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

// Limits the size of any file this process writes, so that writing the new list fails
// part-way (permissions would not stop a test run as root; this limit binds root too).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN); // a failed write instead of a signal
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(DictionaryStore, FailedWriteLeavesFileAndListAlone) {
    std::string original;
    for (int i = 0; i < 2000; ++i) {
        original += W("слово") + std::to_string(i) + "\n";
    }
    StoredWordList list(original);
    auto& [folder, messages, store] = list;
    store.LoadDictionary();
    const std::vector<std::string> held = Entries(store);

    {
        const FileSizeLimit limit(4096); // the new file would be about 24 KB
        try {
            store.DeleteFromDictionary(W("слово7"));
            ADD_FAILURE() << "no error";
        } catch (const DictionaryError& e) {
            EXPECT_NE(std::string(e.what()).find(ToCp1251(folder.FilePath())), std::string::npos)
                << e.what();
        }
    }
    EXPECT_TRUE(folder.Read() == original); // byte for byte (a diff would be long)
    EXPECT_EQ(Entries(store), held);
    EXPECT_EQ(store.Dictionary().Find(W("СЛОВО7")), 7);
    EXPECT_EQ(folder.Names(), QStringList{QStringLiteral("dic.txt")});

    // Without the limit the same deletion goes through.
    store.DeleteFromDictionary(W("слово7"));
    EXPECT_EQ(store.DictionaryCount(), 1999);
}

// The rewritten list keeps the old one's permissions and, as root, its owner and group;
// temporary files that a killed deletion left behind go, and nothing else does.
TEST(DictionaryStore, DeleteKeepsOwnerAndModeAndRemovesLeftTemporaries) {
    WordListFolder folder;
    folder.Write("A\nB\n");
    const QByteArray list = QFile::encodeName(folder.FilePath());
    ASSERT_EQ(::chmod(list.constData(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(list.constData(), 12345, 23456), 0);
    }
    const QDir dir(folder.Path());
    const QStringList left{QStringLiteral("dic.txt.murmeli-Ab12Cd"),
                           QStringLiteral("dic.txt.murmeli-zzzzzz")};
    const QStringList kept{
        QStringLiteral("dic.txt.backup"),           QStringLiteral("dic.txt.murmeli-Ab12C"),
        QStringLiteral("dic.txt.murmeli-Ab12Cd7"),  QStringLiteral("dic.txt.murmeli-Ab_2Cd"),
        QStringLiteral("words.txt.murmeli-Ab12Cd"), QStringLiteral(".dic.txt.murmeli-Ab12Cd")};
    for (const QString& name : left + kept) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(dir.mkdir(QStringLiteral("dic.txt.murmeli-Folder"))); // not a file: kept

    FakeMessageSink messages;
    DictionaryStore store(folder.Path(), messages);
    store.DeleteFromDictionary("A");
    EXPECT_EQ(folder.Read(), "B\r\n");

    struct stat info {};
    ASSERT_EQ(::stat(list.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(info.st_uid, 12345u);
        EXPECT_EQ(info.st_gid, 23456u);
    }
    QStringList expected =
        kept + QStringList{QStringLiteral("dic.txt"), QStringLiteral("dic.txt.murmeli-Folder")};
    expected.sort();
    QStringList names = folder.Names();
    names.sort();
    EXPECT_EQ(names, expected);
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
    EXPECT_EQ(store.Dictionary().UnreadRest(), W("ещё\rодин\r\n\nконец"));
    EXPECT_EQ(messages.messages.size(), 2u); // the limit box at each load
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
        {"a Ctrl-Z ends the list before the limit", NumberLines(0, 10) + "\x1A\n" + rest,
         numbers(10), numbers(10)},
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
        const std::string text = e.what();
        EXPECT_EQ(text.rfind("File not found", 0), 0u) << text;
        EXPECT_NE(text.find(ToCp1251(path)), std::string::npos) << text;
    }

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(W("дом\nкот\n").c_str());
    file.close();
    store.LoadDictionary();
    EXPECT_EQ(Entries(store), (std::vector<std::string>{W("ДОМ"), W("КОТ")}));
}

} // namespace
