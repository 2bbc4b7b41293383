// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's files are: with a word list beside the program, beside it while its
// folder can be written, otherwise what the program writes goes to the user's data folder;
// installed (no list beside it), read from the prefix's share/murmeli and written to the
// user's data folder. Either way the word list is read from the user's copy once there is
// one.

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
    struct Case {
        const char* label;
        bool installed; // no list beside the program, the prefix's shared one instead
        ProgramFiles::WritableTest writable;
        bool userCopyBefore; // the user's folder holds a list from before
        Where read;          // which list is read first
        Where written;       // where the deletion and the report write
    };
    const Case cases[] = {
        {"writable program folder", false, Writable, false, Where::Program, Where::Program},
        {"writable, a user copy is ignored", false, Writable, true, Where::Program, Where::Program},
        {"read-only program folder", false, ReadOnly, false, Where::Program, Where::User},
        {"read-only, the user copy is read", false, ReadOnly, true, Where::User, Where::User},
        {"installed", true, ReadOnly, false, Where::Shared, Where::User},
        {"installed, the user copy is read", true, ReadOnly, true, Where::User, Where::User},
        {"installed in a writable prefix", true, Writable, false, Where::Shared, Where::User},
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
        const ProgramFiles files(program, user, c.writable);
        const bool readsUserCopy = c.read == Where::User;
        FakeMessageSink messages;

        DictionaryStore store(files, messages);
        EXPECT_EQ(store.FilePath(), folder(c.read) / "dic.txt");
        store.LoadDictionary();
        using Lines = std::vector<std::string>;
        EXPECT_EQ(Entries(store), (readsUserCopy ? Lines{"A", "C"} : Lines{"A", "B", "C"}));
        store.DeleteFromDictionary("A");
        EXPECT_EQ(Entries(store), (readsUserCopy ? Lines{"C"} : Lines{"B", "C"}));
        const std::filesystem::path written = folder(c.written) / "dic.txt";
        EXPECT_EQ(store.FilePath(), written);
        EXPECT_EQ(ReadBytes(written), readsUserCopy ? "C\r\n" : "B\r\nC\r\n");
        if (written != shipped) {
            EXPECT_EQ(ReadBytes(shipped), "A\nB\nC\n"); // left alone
        }
        // From then on every load, in this run or the next, reads the written list.
        DictionaryStore next(files, messages);
        next.LoadDictionary();
        EXPECT_EQ(Entries(next), Entries(store));

        SearchReport report(files);
        report.Create(SearchAddress, {"x"}, "d");
        report.AppendSummary(0, 0);
        const std::filesystem::path reportFile = folder(c.written) / "results.htm";
        EXPECT_EQ(report.Path(), reportFile);
        EXPECT_TRUE(ReadBytes(reportFile).ends_with("</html>\r\n"));
        EXPECT_EQ(std::filesystem::exists(user), c.userCopyBefore || c.written == Where::User);
        // An installed program never writes into its prefix.
        if (c.installed) {
            EXPECT_FALSE(std::filesystem::exists(program / "dic.txt"));
            EXPECT_FALSE(std::filesystem::exists(shared / "results.htm"));
        }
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
