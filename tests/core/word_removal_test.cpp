// SPDX-License-Identifier: GPL-3.0-or-later
// One removal of many words: each word's outcome in the order asked, a word given twice
// found gone the second time, the ё spellings of a word asked for with е, and the list or
// the removed words written once with what removals one by one would have left. An
// upper-cased entry keeps its ё lower-case, as the list has always been written.
#include "dictionary/dictionaryerror.h"
#include "dictionary/dictionarystore.h"
#include "support/fakes.h"
#include "support/scratchfolder.h"
#include "support/texts.h"
#include "text/programfiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using Outcome = WordRemoval::Outcome;

bool ReadOnly(const std::filesystem::path&) {
    return false;
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct Expected {
    std::string word;
    Outcome outcome;
    int entries = 0;
};

// The outcomes as "WORD outcome entries", for a readable failure.
std::vector<std::string> Shown(const std::vector<WordRemoval>& removals) {
    std::vector<std::string> shown;
    for (const WordRemoval& r : removals) {
        shown.push_back(r.word + " " + std::to_string(static_cast<int>(r.outcome)) + " " +
                        std::to_string(r.entries));
    }
    return shown;
}

std::vector<std::string> Shown(const std::vector<Expected>& expected) {
    std::vector<std::string> shown;
    for (const Expected& e : expected) {
        shown.push_back(e.word + " " + std::to_string(static_cast<int>(e.outcome)) + " " +
                        std::to_string(e.entries));
    }
    return shown;
}

TEST(WordRemoval, ManyWordsInOneCall) {
    const std::string list = W("дом\nкот\nёж\nеж\nДОМ\nмёд\nстол\n");
    struct Case {
        const char* name;
        std::vector<std::string> words;
        YoSpellings spellings;
        std::vector<Expected> outcomes;
        std::string written; // the program's list after it
        std::string removed; // removed.txt of the shared list after it
    };
    const Case cases[] = {
        {"three words",
         {W("дом"), W("кот"), W("стол")},
         YoSpellings::Exact,
         {{W("ДОМ"), Outcome::Removed, 2},
          {W("КОТ"), Outcome::Removed, 1},
          {W("СТОЛ"), Outcome::Removed, 1}},
         W("ёЖ\r\nЕЖ\r\nМёД\r\n"),
         W("ДОМ\r\nКОТ\r\nСТОЛ\r\n")},
        {"a word twice, one not in the list",
         {W("кот"), W("нет"), W("кот")},
         YoSpellings::Exact,
         {{W("КОТ"), Outcome::Removed, 1},
          {W("НЕТ"), Outcome::NotInList},
          {W("КОТ"), Outcome::NotInList}},
         W("ДОМ\r\nёЖ\r\nЕЖ\r\nДОМ\r\nМёД\r\nСТОЛ\r\n"),
         W("КОТ\r\n")},
        {"е takes its ё spellings too",
         {W("еж"), W("мед")},
         YoSpellings::Too,
         {{W("ЕЖ"), Outcome::Removed, 2}, {W("МЕД"), Outcome::Removed, 1}},
         W("ДОМ\r\nКОТ\r\nДОМ\r\nСТОЛ\r\n"),
         W("ЕЖ\r\nёЖ\r\nМёД\r\n")},
        {"exact spellings only",
         {W("еж"), W("мед")},
         YoSpellings::Exact,
         {{W("ЕЖ"), Outcome::Removed, 1}, {W("МЕД"), Outcome::NotInList}},
         W("ДОМ\r\nКОТ\r\nёЖ\r\nДОМ\r\nМёД\r\nСТОЛ\r\n"),
         W("ЕЖ\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        FakeMessageSink messages;
        { // beside the program
            std::filesystem::create_directories(scratch.path / "p");
            std::ofstream(scratch.path / "p" / "dic.txt", std::ios::binary) << list;
            DictionaryStore store(ProgramFiles(scratch.path / "p"), messages);
            const std::vector<WordRemoval> outcomes =
                store.Remove(c.words, c.spellings, Unmatched::WriteNothing);
            EXPECT_EQ(Shown(outcomes), Shown(c.outcomes));
            EXPECT_EQ(ReadBytes(scratch.path / "p" / "dic.txt"), c.written);
            EXPECT_EQ(store.DictionaryCount(),
                      static_cast<int>(std::count(c.written.begin(), c.written.end(), '\n')));
        }
        { // shared: the removed words, the list as it was
            const std::filesystem::path shared = scratch.path / "share" / "murmeli";
            std::filesystem::create_directories(scratch.path / "bin");
            std::filesystem::create_directories(shared);
            std::ofstream(shared / "dic.txt", std::ios::binary) << list;
            DictionaryStore store(
                ProgramFiles(scratch.path / "bin", scratch.path / "user", ReadOnly), messages);
            const std::vector<WordRemoval> outcomes =
                store.Remove(c.words, c.spellings, Unmatched::WriteNothing);
            std::vector<Expected> expected = c.outcomes;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                // A word removed earlier in the call is among the removed words by now.
                if (expected[i].outcome == Outcome::NotInList &&
                    std::find(c.words.begin(), c.words.begin() + static_cast<long>(i),
                              c.words[i]) != c.words.begin() + static_cast<long>(i)) {
                    expected[i].outcome = Outcome::RemovedAlready;
                }
            }
            EXPECT_EQ(Shown(outcomes), Shown(expected));
            EXPECT_EQ(ReadBytes(scratch.path / "user" / "removed.txt"), c.removed);
            EXPECT_EQ(ReadBytes(shared / "dic.txt"), list);
            // Asked again: removed already, nothing written.
            for (const WordRemoval& again :
                 store.Remove(c.words, c.spellings, Unmatched::WriteNothing)) {
                EXPECT_NE(again.outcome, Outcome::Removed) << again.word;
            }
            EXPECT_EQ(ReadBytes(scratch.path / "user" / "removed.txt"), c.removed);
        }
    }
}

// With nothing to remove the tool's removal takes no lock and writes nothing; the window's
// writes the program's list anew all the same, as it always has.
TEST(WordRemoval, NothingToRemove) {
    for (const Unmatched unmatched : {Unmatched::WriteNothing, Unmatched::Rewrite}) {
        ScratchFolder scratch;
        FakeMessageSink messages;
        std::ofstream(scratch.path / "dic.txt", std::ios::binary) << W("дом\nкот\n");
        DictionaryStore store(ProgramFiles(scratch.path), messages);
        const std::vector<WordRemoval> outcomes =
            store.Remove({W("нет"), W("и")}, YoSpellings::Too, unmatched);
        ASSERT_EQ(outcomes.size(), 2U);
        EXPECT_EQ(outcomes[0].outcome, Outcome::NotInList);
        EXPECT_EQ(outcomes[1].outcome, Outcome::NotInList);
        const bool rewrite = unmatched == Unmatched::Rewrite;
        EXPECT_EQ(ReadBytes(scratch.path / "dic.txt"),
                  rewrite ? W("ДОМ\r\nКОТ\r\n") : W("дом\nкот\n"));
        EXPECT_EQ(std::filesystem::exists(scratch.path / "dic.txt.lock"), rewrite);
    }
}

// A list read as UTF-8 is not rewritten, whatever the number of words; nothing is written.
TEST(WordRemoval, ListReadAsUtf8IsRefused) {
    ScratchFolder scratch;
    FakeMessageSink messages;
    const std::string utf8 = "дом\nкот\n";
    std::ofstream(scratch.path / "dic.txt", std::ios::binary) << utf8;
    DictionaryStore store(ProgramFiles(scratch.path), messages);
    ListReading reading;
    reading.encoding = ListEncoding::Auto;
    store.SetReading(reading);
    EXPECT_THROW(store.Remove({W("дом"), W("кот")}, YoSpellings::Too, Unmatched::WriteNothing),
                 DictionaryError);
    EXPECT_EQ(ReadBytes(scratch.path / "dic.txt"), utf8);
}

} // namespace
