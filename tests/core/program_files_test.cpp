// Where the program's files are: beside the program while its folder can be written,
// otherwise what the program writes goes to the user's data folder, and the word list is
// read from the user's copy once there is one.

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
    struct Case {
        const char* label;
        ProgramFiles::WritableTest writable;
        bool userCopyBefore; // the user's folder holds a list from before
        bool besideProgram;  // where the deletion and the report write
    };
    for (const Case& c : {Case{"writable program folder", Writable, false, true},
                          Case{"writable, a user copy is ignored", Writable, true, true},
                          Case{"read-only program folder", ReadOnly, false, false},
                          Case{"read-only, the user copy is read", ReadOnly, true, false}}) {
        SCOPED_TRACE(c.label);
        ScratchFolder scratch;
        const std::filesystem::path program = scratch.path / "bin";
        const std::filesystem::path user = scratch.path / "home" / "share" / "murmeli";
        std::filesystem::create_directory(program);
        std::ofstream(program / "dic.txt", std::ios::binary) << "A\nB\nC\n";
        if (c.userCopyBefore) {
            std::filesystem::create_directories(user);
            std::ofstream(user / "dic.txt", std::ios::binary) << "A\nC\n";
        }
        const ProgramFiles files(program, user, c.writable);
        const bool readsUserCopy = c.userCopyBefore && !c.besideProgram;
        FakeMessageSink messages;

        DictionaryStore store(files, messages);
        EXPECT_EQ(store.FilePath(), (readsUserCopy ? user : program) / "dic.txt");
        store.LoadDictionary();
        using Lines = std::vector<std::string>;
        EXPECT_EQ(Entries(store), (readsUserCopy ? Lines{"A", "C"} : Lines{"A", "B", "C"}));
        store.DeleteFromDictionary("A");
        EXPECT_EQ(Entries(store), (readsUserCopy ? Lines{"C"} : Lines{"B", "C"}));
        const std::filesystem::path written = (c.besideProgram ? program : user) / "dic.txt";
        EXPECT_EQ(store.FilePath(), written);
        EXPECT_EQ(ReadBytes(written), readsUserCopy ? "C\r\n" : "B\r\nC\r\n");
        if (!c.besideProgram) {
            EXPECT_EQ(ReadBytes(program / "dic.txt"), "A\nB\nC\n"); // left alone
        }
        // From then on every load, in this run or the next, reads the written list.
        DictionaryStore next(files, messages);
        next.LoadDictionary();
        EXPECT_EQ(Entries(next), Entries(store));

        SearchReport report(files);
        report.Create(SearchAddress, {"x"}, "d");
        report.AppendSummary(0, 0);
        const std::filesystem::path reportFile = (c.besideProgram ? program : user) / "results.htm";
        EXPECT_EQ(report.Path(), reportFile);
        EXPECT_TRUE(ReadBytes(reportFile).ends_with("</html>\r\n"));
        EXPECT_EQ(std::filesystem::exists(user), c.userCopyBefore || !c.besideProgram);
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

// The program's own page: beside the program (the build folder), else in the installed
// prefix's documentation folder, else the one beside the program.
TEST(ProgramFiles, AboutPage) {
    struct Case {
        const char* label;
        bool beside, installed;
        const char* expected; // below the prefix
    };
    const Case cases[] = {
        {"beside the program", true, true, "bin/about.html"},
        {"installed", false, true, "share/doc/murmeli/about.html"},
        {"neither", false, false, "bin/about.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchFolder prefix;
        const std::filesystem::path bin = prefix.path / "bin";
        const std::filesystem::path doc = prefix.path / "share" / "doc" / "murmeli";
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
