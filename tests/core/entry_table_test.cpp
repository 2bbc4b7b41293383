// SPDX-License-Identifier: GPL-3.0-or-later
// The entry table: the rules that take a list's lines apart, in one pass and in two halves,
// and the look-ups, by scan and by index, against the first equal entry.
#include "dictionary/entrytable.h"
#include "support/fakes.h"
#include "support/heldentries.h"
#include "support/plainwordlist.h"
#include "support/tablefrombytes.h"
#include "support/wordlistfolder.h"
#include "text/cyrillic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(EntryTable, LineRules) {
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
        {"the longest entry the store holds",
         std::string(255, '\xE0') + "\n",
         {std::string(255, '\xC0')}},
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
    // The table itself sets no length: the store keeps long lines out before it reads.
    const EntryTable table = TableOf(longLine + "\n");
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table[0], std::string(100000, '\xC0'));
}

// Random files against the rules applied one line at a time: split at LF; a Ctrl-Z first
// in a line ends the list; CRs are dropped; a Ctrl-Z cuts the entry; upper-cased. Bytes
// are drawn mostly from letters (long runs without a line end) and from the boundaries of
// the rules (control bytes, ё, А, Я, а, я ...).
TEST(EntryTable, RandomFilesFollowTheRules) {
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
TEST(EntryTable, LookUpMatchesFirstEqualScan) {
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
TEST(EntryTable, LookUpByScanAndByIndexMatchFirstEqual) {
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
        const EntryTable table = TableOf(file, 100);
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

// Leaving entries out keeps the others in their order, in one pass and in two halves:
// entries shorter than their lines (CRs dropped, a Ctrl-Z cut), a last line without a line
// end, repeats, the first and the last line, and runs of lines left out. Look-ups, by scan
// and by index, then answer the first equal entry of what is kept, and the unread rest of
// a list cut by its limit stays as it was.
TEST(EntryTable, LeaveOutKeepsTheRest) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> out; // entries left out
        int maxEntries = 1'000'000;
    };
    const std::string mixed = W("дом\r\n\r\nДО\rМ\r\r\nкот\x1Aхвост\r\nкот\n\nдома\r\r\n"
                                "ле\rс\nд\x1A\r\nсон");
    const Case cases[] = {
        {"nothing to leave out", mixed, {W("ЛИС")}},
        {"repeats, empty entries and the last line", mixed, {W("ДОМ"), "", W("СОН")}},
        {"lines shorter than their entries", mixed, {W("КОТ"), W("Д")}},
        {"the first line", W("дом\nкот\nлес"), {W("ДОМ")}},
        {"all but the last", W("дом\nкот\nлес"), {W("ДОМ"), W("КОТ")}},
        {"all", W("дом\r\nкот\r\n"), {W("ДОМ"), W("КОТ")}},
        {"cut by the limit", W("дом\nкот\nлес\nсон\n"), {W("КОТ")}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlainWordList plain =
            ReadPlainWordList(c.file, static_cast<std::size_t>(c.maxEntries));
        std::vector<std::string> kept;
        for (const std::string& entry : plain.entries) {
            if (std::find(c.out.begin(), c.out.end(), entry) == c.out.end()) {
                kept.push_back(entry);
            }
        }
        for (const bool halves : {false, true}) {
            EntryTable table =
                halves ? TableInHalvesOf(c.file, c.maxEntries) : TableOf(c.file, c.maxEntries);
            const int leftOut = table.LeaveOut([&](std::string_view entry) {
                return std::find(c.out.begin(), c.out.end(), entry) != c.out.end();
            });
            EXPECT_EQ(leftOut, static_cast<int>(plain.entries.size() - kept.size()));
            std::vector<std::string> held;
            for (int slot = 0; slot < table.Count(); ++slot) {
                held.emplace_back(table[slot]);
            }
            EXPECT_EQ(held, kept);
            EXPECT_EQ(table.UnreadRest(), plain.rest);
            for (int pass = 0; pass < 2; ++pass) { // the first finds scan, the later use the index
                for (const std::string& word : plain.entries) {
                    const auto first = std::find(kept.begin(), kept.end(), word);
                    EXPECT_EQ(table.Find(word),
                              first == kept.end() ? -1 : static_cast<int>(first - kept.begin()))
                        << word << " in pass " << pass;
                }
            }
        }
    }
}

// Look-ups from several threads at once, across the building of the index, agree with
// the scan.
TEST(EntryTable, LookUpsFromTwoThreadsAgree) {
    std::string file;
    for (int i = 0; i < 20000; ++i) {
        file += std::to_string(i % 15000) + "\r\n";
    }
    const EntryTable table = TableOf(file, 100000);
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
TEST(EntryTable, LargeListsFollowTheRulesAcrossTheHalves) {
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
        const EntryTable halves = TableInHalvesOf(c.file, DictionaryStore::Capacity);
        ASSERT_EQ(halves.Count(), store.DictionaryCount());
        for (int slot = 0; slot < halves.Count(); ++slot) {
            ASSERT_EQ(halves[slot], store.Dictionary()[slot]) << slot;
        }
        for (const std::string& word : {W("ДОМ"), W("КОТ"), std::string(), expected.back()}) {
            EXPECT_EQ(halves.Find(word), FirstEqual(store, word)) << word;
        }
    }
}

// However a list's entries fall in the index, a word that is not in the list is answered:
// many small lists of distinct entries, each asked for a word it lacks.
TEST(EntryTable, LookUpOfAMissingWordEnds) {
    for (int list = 0; list < 2000; ++list) {
        const int size = list % 2 == 0 ? 8 : 1 + list % 16; // 8: the smallest index, full
        std::string text;
        for (int i = 0; i < size; ++i) {
            text += std::to_string(list) + "-" + std::to_string(i) + "\n";
        }
        const EntryTable table = TableOf(text, 100);
        ASSERT_EQ(table.Count(), size);
        for (int k = 0; k < EntryTable::FindsBeforeIndex; ++k) {
            table.Find("warm-up"); // the look-ups after these use the index
        }
        EXPECT_EQ(table.Find("missing"), -1) << list;
        EXPECT_EQ(table.Find(std::to_string(list) + "-0"), 0) << list;
    }
}

} // namespace
