// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's files are: with a word list beside the program, beside it while its
// folder can be written, otherwise what the program writes goes to the user's data folder;
// installed (no list beside it), read from the prefix's share/murmeli and written to the
// user's data folder. Either way the word list is read from the user's own copy when there
// is one. A removal rewrites the list beside the program or the user's copy; from a shared
// list it goes to the user's removed words, which every load leaves out.

#include "dictionary/dictionaryerror.h"
#include "dictionary/dictionarystore.h"
#include "support/fakes.h"
#include "support/websearchfakes.h"
#include "text/programfiles.h"
#include "websearch/searchreport.h"
#include "websearch/searchrun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

bool Writable(const std::filesystem::path&) {
    return true;
}
bool ReadOnly(const std::filesystem::path&) {
    return false;
}

std::vector<std::string> Entries(const DictionaryStore& store) {
    std::vector<std::string> entries;
    for (int slot = 0; slot < store.DictionaryCount(); ++slot) {
        entries.emplace_back(store.Dictionary()[slot]);
    }
    return entries;
}

TEST(ProgramFiles, WordListAndReport) {
    enum class Where { Program, Shared, User };
    using Lines = std::vector<std::string>;
    struct Case {
        const char* label;
        bool installed; // no list beside the program, the prefix's shared one instead
        ProgramFiles::WritableTest writable;
        bool userCopyBefore;       // the user's folder holds a list of their own from before
        const char* removedBefore; // removed.txt from before; nullptr: none
        Where read;                // which list is read
        Lines held;                // what the first load holds
        const char* listAfter;     // the list read, after "A" was deleted; nullptr: untouched
        const char* removedAfter;  // removed.txt after the deletion; nullptr: none
        Where reportWritten;       // where the report goes
    };
    const Case cases[] = {
        {"writable program folder",
         false,
         Writable,
         false,
         nullptr,
         Where::Program,
         {"A", "B", "C"},
         "B\r\nC\r\n",
         nullptr,
         Where::Program},
        {"writable, a user copy and removed words are ignored",
         false,
         Writable,
         true,
         "B\r\n",
         Where::Program,
         {"A", "B", "C"},
         "B\r\nC\r\n",
         "B\r\n",
         Where::Program},
        {"read-only program folder: a shared list",
         false,
         ReadOnly,
         false,
         nullptr,
         Where::Program,
         {"A", "B", "C"},
         nullptr,
         "A\r\n",
         Where::User},
        {"read-only, the user copy is read and rewritten",
         false,
         ReadOnly,
         true,
         nullptr,
         Where::User,
         {"A", "C"},
         "C\r\n",
         nullptr,
         Where::User},
        {"installed",
         true,
         ReadOnly,
         false,
         nullptr,
         Where::Shared,
         {"A", "B", "C"},
         nullptr,
         "A\r\n",
         Where::User},
        {"installed with removed words",
         true,
         ReadOnly,
         false,
         "B\r\n",
         Where::Shared,
         {"A", "C"},
         nullptr,
         "B\r\nA\r\n",
         Where::User},
        {"installed, removed words written by hand",
         true,
         ReadOnly,
         false,
         "B\nB\r\nX",
         Where::Shared,
         {"A", "C"},
         nullptr,
         "B\r\nX\r\nA\r\n",
         Where::User},
        {"installed, an own copy is read and rewritten",
         true,
         ReadOnly,
         true,
         "B\r\n",
         Where::User,
         {"A", "C"},
         "C\r\n",
         "B\r\n",
         Where::User},
        {"installed in a writable prefix",
         true,
         Writable,
         false,
         nullptr,
         Where::Shared,
         {"A", "B", "C"},
         nullptr,
         "A\r\n",
         Where::User},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchFolder scratch;
        const std::filesystem::path program = scratch.path / "bin";
        const std::filesystem::path shared = scratch.path / "share" / "murmeli";
        const std::filesystem::path user = scratch.path / "home" / "share" / "murmeli";
        const auto folder = [&](Where where) {
            return where == Where::Program ? program : where == Where::Shared ? shared : user;
        };
        std::filesystem::create_directories(program);
        std::filesystem::create_directories(shared);
        const std::filesystem::path shipped = (c.installed ? shared : program) / "dic.txt";
        std::ofstream(shipped, std::ios::binary) << "A\nB\nC\n";
        if (c.userCopyBefore) {
            std::filesystem::create_directories(user);
            std::ofstream(user / "dic.txt", std::ios::binary) << "A\nC\n";
        }
        const std::filesystem::path removedFile = user / "removed.txt";
        if (c.removedBefore != nullptr) {
            std::filesystem::create_directories(user);
            std::ofstream(removedFile, std::ios::binary) << c.removedBefore;
        }
        const ProgramFiles files(program, user, c.writable);
        FakeMessageSink messages;

        DictionaryStore store(files, messages);
        const std::filesystem::path list = folder(c.read) / "dic.txt";
        EXPECT_EQ(store.FilePath(), list);
        EXPECT_EQ(store.Owner(), c.read == Where::User    ? ProgramFiles::WordListOwner::User
                                 : c.listAfter != nullptr ? ProgramFiles::WordListOwner::Program
                                                          : ProgramFiles::WordListOwner::Shared);
        store.LoadDictionary();
        EXPECT_EQ(Entries(store), c.held);
        const std::string listBefore = ReadBytes(list);
        store.DeleteFromDictionary("A");
        Lines after = c.held;
        std::erase(after, "A");
        EXPECT_EQ(Entries(store), after);
        EXPECT_EQ(store.FilePath(), list); // a removal never changes which list is read
        EXPECT_EQ(ReadBytes(list), c.listAfter != nullptr ? c.listAfter : listBefore);
        EXPECT_EQ(std::filesystem::exists(removedFile), c.removedAfter != nullptr);
        if (c.removedAfter != nullptr) {
            EXPECT_EQ(ReadBytes(removedFile), c.removedAfter);
        }
        if (list != shipped) {
            EXPECT_EQ(ReadBytes(shipped), "A\nB\nC\n"); // left alone
        }
        // No copy of a shared list is ever made.
        EXPECT_EQ(std::filesystem::exists(user / "dic.txt"), c.userCopyBefore);
        // From then on every load, in this run or the next, holds the same.
        DictionaryStore next(files, messages);
        next.LoadDictionary();
        EXPECT_EQ(Entries(next), Entries(store));

        SearchReport report(files);
        report.Create(SearchAddress, {"x"}, "d");
        report.AppendSummary(0, 0);
        const std::filesystem::path reportFile = folder(c.reportWritten) / "results.htm";
        EXPECT_EQ(report.Path(), reportFile);
        EXPECT_TRUE(ReadBytes(reportFile).ends_with("</html>\r\n"));
        // An installed program never writes into its prefix.
        if (c.installed) {
            EXPECT_FALSE(std::filesystem::exists(program / "dic.txt"));
            EXPECT_FALSE(std::filesystem::exists(shared / "results.htm"));
            EXPECT_FALSE(std::filesystem::exists(shared / "removed.txt"));
        }
    }
}

// A shared list that is replaced by a newer one after a removal: its new words are there
// at once, the removed word stays out, and a window that still holds the old list removes
// from the new one. Restoring brings a word back; forgetting brings them all.
// The same with and without the index cache: a list with removed words is never taken
// from the cache, and the cache of the list without them never stands in for it.
TEST(ProgramFiles, SharedListKeepsTheUsersRemovals) {
    for (const bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "with the index cache" : "without a cache");
        ScratchFolder scratch;
        const std::filesystem::path shared = scratch.path / "share" / "murmeli";
        const std::filesystem::path user = scratch.path / "user";
        std::filesystem::create_directories(scratch.path / "bin");
        std::filesystem::create_directories(shared);
        std::ofstream(shared / "dic.txt", std::ios::binary) << "A\r\nB\r\nC\r\n";
        const ProgramFiles files(scratch.path / "bin", user, ReadOnly);
        FakeMessageSink messages;
        using Lines = std::vector<std::string>;

        const auto Cached = [&](DictionaryStore& store) {
            if (cached) {
                store.UseCache(IndexCache(scratch.path / "cache"));
            }
        };
        if (cached) { // a cache of the whole list first
            DictionaryStore before(files, messages);
            Cached(before);
            before.LoadDictionary();
            ASSERT_EQ(Entries(before), (Lines{"A", "B", "C"}));
        }

        DictionaryStore window(files, messages);
        Cached(window);
        window.DeleteFromDictionary("B"); // loads first
        EXPECT_EQ(Entries(window), (Lines{"A", "C"}));
        EXPECT_EQ(window.LeftOutCount(), 1);

        // The newer list, written as a package upgrade does: a new file renamed into place.
        std::ofstream(shared / "dic.new", std::ios::binary) << "A\r\nB\r\nC\r\nD\r\n";
        std::filesystem::rename(shared / "dic.new", shared / "dic.txt");
        DictionaryStore fresh(files, messages);
        Cached(fresh);
        fresh.LoadDictionary();
        EXPECT_EQ(Entries(fresh), (Lines{"A", "C", "D"}));

        window.DeleteFromDictionary("C");
        EXPECT_EQ(Entries(window), (Lines{"A", "D"}));
        EXPECT_EQ(ReadBytes(user / "removed.txt"), "B\r\nC\r\n");
        EXPECT_EQ(window.RemovedWords(), (Lines{"B", "C"}));

        // Nothing to remove: a key that is no entry, one that spans two lines, one removed
        // already. removed.txt stays as it is.
        for (const char* key : {"E", "A\r\nD", "C"}) {
            window.DeleteFromDictionary(key);
            EXPECT_EQ(ReadBytes(user / "removed.txt"), "B\r\nC\r\n");
            EXPECT_EQ(Entries(window), (Lines{"A", "D"}));
        }

        EXPECT_EQ(window.RestoreWords({"C", "E"}), (Lines{"C"}));
        EXPECT_EQ(Entries(window), (Lines{"A", "C", "D"}));
        EXPECT_EQ(ReadBytes(user / "removed.txt"), "B\r\n");
        EXPECT_EQ(window.ForgetRemovedWords(), 1);
        EXPECT_EQ(Entries(window), (Lines{"A", "B", "C", "D"}));
        EXPECT_FALSE(std::filesystem::exists(user / "removed.txt"));
        EXPECT_EQ(ReadBytes(shared / "dic.txt"), "A\r\nB\r\nC\r\nD\r\n");
        // Restoring the last word removes the file too.
        window.DeleteFromDictionary("A");
        EXPECT_EQ(window.RestoreWords({"A"}), (Lines{"A"}));
        EXPECT_FALSE(std::filesystem::exists(user / "removed.txt"));
    }
}

// With the list beside the program the user's removed words wait for the shared list:
// restoring and forgetting them change the user's file, the one they are read from and
// named by, and write nothing beside the program.
TEST(ProgramFiles, RemovedWordsBesideTheProgramStayTheUsers) {
    ScratchFolder scratch;
    const std::filesystem::path bin = scratch.path / "bin";
    const std::filesystem::path user = scratch.path / "user";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(user);
    std::ofstream(bin / "dic.txt", std::ios::binary) << "A\r\nB\r\n";
    std::ofstream(user / "removed.txt", std::ios::binary) << "B\r\nC\r\n";
    FakeMessageSink messages;
    DictionaryStore store(ProgramFiles(bin, user, Writable), messages);
    store.LoadDictionary();
    using Lines = std::vector<std::string>;
    EXPECT_EQ(Entries(store), (Lines{"A", "B"})); // not applied to this list
    EXPECT_EQ(store.RemovedWordsPath(), user / "removed.txt");
    EXPECT_EQ(store.RestoreWords({"C"}), (Lines{"C"}));
    EXPECT_EQ(ReadBytes(user / "removed.txt"), "B\r\n");
    EXPECT_FALSE(std::filesystem::exists(bin / "removed.txt"));
    EXPECT_EQ(store.ForgetRemovedWords(), 1);
    EXPECT_FALSE(std::filesystem::exists(user / "removed.txt"));
    EXPECT_FALSE(std::filesystem::exists(bin / "removed.txt"));
    EXPECT_EQ(ReadBytes(bin / "dic.txt"), "A\r\nB\r\n");
}

// Removed words that cannot be read end the load as an unreadable list does: nothing is
// held and the message names the file. A file far larger than any list of removals (here
// 65 MB without a line end) is not read to its end.
TEST(ProgramFiles, UnreadableRemovedWords) {
    const std::vector<std::pair<const char*, void (*)(const std::filesystem::path&)>> cases = {
        {"a folder, not a file",
         [](const std::filesystem::path& file) { std::filesystem::create_directories(file); }},
        {"65 MB of one line",
         [](const std::filesystem::path& file) {
             std::ofstream(file, std::ios::binary).close();
             std::filesystem::resize_file(file, std::uintmax_t{65} << 20);
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        ScratchFolder scratch;
        const std::filesystem::path shared = scratch.path / "share" / "murmeli";
        const std::filesystem::path user = scratch.path / "user";
        std::filesystem::create_directories(shared);
        std::filesystem::create_directories(user);
        make(user / "removed.txt");
        std::ofstream(shared / "dic.txt", std::ios::binary) << "A\r\n";
        FakeMessageSink messages;
        DictionaryStore store(ProgramFiles(scratch.path / "bin", user, ReadOnly), messages);
        try {
            store.LoadDictionary();
            ADD_FAILURE() << "no error";
        } catch (const DictionaryError& error) {
            EXPECT_EQ(error.File(), user / "removed.txt");
        }
        EXPECT_EQ(store.DictionaryCount(), 0);
    }
}

// No word list anywhere: a writable program folder is used as with one beside it; a
// read-only one counts as installed, so the missing list is named where the prefix should
// hold it and nothing is written into the program's folder.
TEST(ProgramFiles, NoWordListAnywhere) {
    struct Case {
        const char* label;
        ProgramFiles::WritableTest writable;
        const char* read;    // below the scratch folder
        const char* written; // below the scratch folder
    };
    const Case cases[] = {
        {"writable program folder", Writable, "bin/dic.txt", "bin/results.htm"},
        {"read-only program folder", ReadOnly, "share/murmeli/dic.txt", "user/results.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchFolder scratch;
        const ProgramFiles files(scratch.path / "bin", scratch.path / "user", c.writable);
        EXPECT_EQ(files.ReadPath("dic.txt"), scratch.path / c.read);
        EXPECT_EQ(files.WritePath("results.htm"), scratch.path / c.written);
    }
}

// The user's data folder follows the XDG rules: an absolute XDG_DATA_HOME, else
// ~/.local/share; a relative XDG_DATA_HOME is ignored, and without a usable HOME the home
// folder comes from the password database.
TEST(ProgramFiles, UserDataFolderFromTheEnvironment) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
        const char* value = std::getenv(name);
        saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    const std::filesystem::path database = entry->pw_dir;

    struct Case {
        const char* label;
        const char* home; // nullptr: unset
        const char* data; // nullptr: unset
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"the usual", "/home/ann", nullptr, "/home/ann/.local/share/murmeli"},
        {"XDG_DATA_HOME absolute", "/home/ann", "/data/x", "/data/x/murmeli"},
        {"XDG_DATA_HOME relative", "/home/ann", "data/x", "/home/ann/.local/share/murmeli"},
        {"XDG_DATA_HOME empty", "/home/ann", "", "/home/ann/.local/share/murmeli"},
        {"HOME unset", nullptr, nullptr, database / ".local/share/murmeli"},
        {"HOME empty", "", nullptr, database / ".local/share/murmeli"},
        {"HOME relative", "ann", nullptr, database / ".local/share/murmeli"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        c.data ? ::setenv("XDG_DATA_HOME", c.data, 1) : ::unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(UserDataFolder(), c.expected);
    }
    for (const Saved& s : saved) {
        s.value ? ::setenv(s.name, s.value->c_str(), 1) : ::unsetenv(s.name);
    }
}

// The system's answer decides, and a missing folder counts as writable so that the file
// that cannot be made there is named in the message.
TEST(ProgramFiles, FolderWritable) {
    ScratchFolder scratch;
    EXPECT_TRUE(ProgramFiles::FolderWritable(scratch.path));
    EXPECT_TRUE(ProgramFiles::FolderWritable(scratch.path / "missing"));
    if (::geteuid() != 0) {
        std::filesystem::permissions(scratch.path, std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_exec);
        EXPECT_FALSE(ProgramFiles::FolderWritable(scratch.path));
        std::filesystem::permissions(scratch.path, std::filesystem::perms::owner_all);
    }
}

// The program's own page: beside the program (the build folder), else among the installed
// prefix's shipped files, else the one beside the program.
TEST(ProgramFiles, AboutPage) {
    struct Case {
        const char* label;
        bool beside, installed;
        const char* expected; // below the prefix
    };
    const Case cases[] = {
        {"beside the program", true, true, "bin/about.html"},
        {"installed", false, true, "share/murmeli/about.html"},
        {"neither", false, false, "bin/about.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchFolder prefix;
        const std::filesystem::path bin = prefix.path / "bin";
        const std::filesystem::path doc = prefix.path / "share" / "murmeli";
        std::filesystem::create_directories(bin);
        std::filesystem::create_directories(doc);
        if (c.beside) {
            std::ofstream(bin / "about.html") << "<html></html>";
        }
        if (c.installed) {
            std::ofstream(doc / "about.html") << "<html></html>";
        }
        EXPECT_EQ(AboutPagePath(bin), prefix.path / c.expected);
    }
}

} // namespace
