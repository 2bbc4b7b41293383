// SPDX-License-Identifier: GPL-3.0-or-later
// Where the tool reads its word list and where a removal goes, in each layout (beside the
// program; installed with no user files, with removed words, with an own copy; a shared
// list replaced by a newer one), and the wordlist command's actions, through copies of
// the built murmeli-cli placed in those layouts.

#include "clitestsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/stat.h>

#include <sys/stat.h>

namespace {

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::optional<std::string> FileBytes(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) {
        return std::nullopt;
    }
    return ReadBytes(file);
}

// A copy of murmeli-cli beside a word list (the build folder's layout) or in PREFIX/bin of
// a prefix whose share/murmeli holds the list (installed), and a user's data folder of its
// own, given to the tool as XDG_DATA_HOME while the layout lives.
class Layout {
public:
    explicit Layout(bool installed)
        : bin_(Root() / "bin"), shared_(installed ? Root() / "share" / "murmeli" : bin_),
          user_(Root() / "data" / "murmeli"), saved_(qgetenv("XDG_DATA_HOME")) {
        std::filesystem::create_directories(bin_);
        std::filesystem::copy_file(MURMELI_CLI, bin_ / "murmeli-cli");
        WriteFile(SharedList(), W("ДОМ\r\nКОТ\r\nЛЕС\r\n"));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((Root() / "data").string()));
    }
    ~Layout() {
        if (saved_.isNull()) {
            qunsetenv("XDG_DATA_HOME");
        } else {
            qputenv("XDG_DATA_HOME", saved_);
        }
    }
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    std::filesystem::path SharedList() const { return shared_ / "dic.txt"; }
    std::filesystem::path OwnCopy() const { return user_ / "dic.txt"; }
    std::filesystem::path Removed() const { return user_ / "removed.txt"; }

    Result Run(const QStringList& args, const std::string& input = "") const {
        return RunCli(args, input, QString::fromStdString((bin_ / "murmeli-cli").string()));
    }
    // How many of the words of the text the list the tool reads holds.
    int Matched(const std::string& text) const {
        const Result result = Run({"match", "--format", "csv"}, text);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        const auto rows = ParseCsv(result.out);
        return rows.size() > 1 && rows[1].size() > 2 ? std::stoi(rows[1][2]) : -1;
    }

private:
    std::filesystem::path Root() const { return dir_.path().toStdString(); }

    QTemporaryDir dir_;
    std::filesystem::path bin_, shared_, user_;
    QByteArray saved_;
};

TEST(Wordlist, WhereTheListIsReadAndARemovalGoes) {
    enum class Read { Shared, Own };
    struct Case {
        const char* label;
        bool installed;
        const char* ownCopy;       // the user's own dic.txt before; nullptr: none
        const char* removedBefore; // removed.txt before; nullptr: none
        Read read;
        int matchedBefore;         // of "дом кот лес"
        const char* listAfter;     // the list read after removing кот; nullptr: unchanged
        const char* removedAfter;  // removed.txt after; nullptr: none
        const char* describedKind; // in wordlist's description
    };
    const Case cases[] = {
        {"beside the program", false, nullptr, nullptr, Read::Shared, 3, "ДОМ\r\nЛЕС\r\n", nullptr,
         "beside the program"},
        {"installed, no user files", true, nullptr, nullptr, Read::Shared, 3, nullptr, "КОТ\r\n",
         "shared (installed)"},
        {"installed with removed words", true, nullptr, "ЛЕС\r\n", Read::Shared, 2, nullptr,
         "ЛЕС\r\nКОТ\r\n", "shared (installed)"},
        {"installed with an own copy", true, "ДОМ\r\nКОТ\r\n", "ЛЕС\r\n", Read::Own, 2, "ДОМ\r\n",
         "ЛЕС\r\n", "the user's own copy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Layout layout(c.installed);
        if (c.ownCopy != nullptr) {
            WriteFile(layout.OwnCopy(), W(c.ownCopy));
        }
        if (c.removedBefore != nullptr) {
            WriteFile(layout.Removed(), W(c.removedBefore));
        }
        const std::filesystem::path list =
            c.read == Read::Own ? layout.OwnCopy() : layout.SharedList();
        const std::string shippedBefore = ReadBytes(layout.SharedList());
        const std::string listBefore = ReadBytes(list);

        // The help, --version and the description name the list read.
        const std::string name = list.string();
        EXPECT_NE(layout.Run({"match", "--help"}).out.find("\n                       " + name),
                  std::string::npos);
        EXPECT_NE(layout.Run({"--version"}).out.find("word list: " + name + " ("),
                  std::string::npos);
        const Result described = layout.Run({"wordlist"});
        EXPECT_EQ(described.exitCode, 0) << described.err;
        EXPECT_TRUE(described.out.starts_with("list: " + name + " (")) << described.out;
        EXPECT_NE(described.out.find(std::string("kind: ") + c.describedKind), std::string::npos)
            << described.out;
        EXPECT_EQ(described.out.find("--reset --own-copy") != std::string::npos,
                  c.read == Read::Own)
            << described.out;

        EXPECT_EQ(layout.Matched("дом кот лес"), c.matchedBefore);
        const Result removed = layout.Run({"wordlist", "--remove", "кот"});
        EXPECT_EQ(removed.exitCode, 0) << removed.err;
        EXPECT_NE(removed.err.find("removed КОТ (1 entry)"), std::string::npos) << removed.err;
        EXPECT_EQ(layout.Matched("дом кот лес"), c.matchedBefore - 1);

        EXPECT_EQ(ReadBytes(list), c.listAfter != nullptr ? W(c.listAfter) : listBefore);
        EXPECT_EQ(FileBytes(layout.Removed()),
                  c.removedAfter != nullptr ? std::optional(W(c.removedAfter)) : std::nullopt);
        if (list != layout.SharedList()) {
            EXPECT_EQ(ReadBytes(layout.SharedList()), shippedBefore);
        }
        EXPECT_EQ(std::filesystem::exists(layout.OwnCopy()), c.ownCopy != nullptr);
    }
}

// A list that a removal rewrites is not written when none of the words is in it.
TEST(Wordlist, RemovingWordsThatAreNotThereWritesNothing) {
    const Layout layout(false);
    const auto written = std::filesystem::last_write_time(layout.SharedList());
    struct stat before {};
    ASSERT_EQ(stat(layout.SharedList().c_str(), &before), 0);
    const Result result = layout.Run({"wordlist", "--remove", "жук"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "murmeli-cli: ЖУК is not in the word list " +
                              layout.SharedList().string() + "; nothing removed\n");
    struct stat after {};
    ASSERT_EQ(stat(layout.SharedList().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the list was replaced";
    EXPECT_EQ(std::filesystem::last_write_time(layout.SharedList()), written);
    EXPECT_EQ(ReadBytes(layout.SharedList()), W("ДОМ\r\nКОТ\r\nЛЕС\r\n"));
}

// A newer shared list after a removal: its new words count at once, the removed word stays
// out.
TEST(Wordlist, NewerSharedListKeepsTheRemovals) {
    const Layout layout(true);
    EXPECT_EQ(layout.Run({"wordlist", "--remove", "кот"}).exitCode, 0);
    WriteFile(layout.SharedList(), W("ДОМ\r\nКОТ\r\nЛЕС\r\nСОН\r\n"));
    EXPECT_EQ(layout.Matched("дом кот лес сон"), 3);
    EXPECT_EQ(layout.Run({"wordlist", "--restore", "кот"}).exitCode, 0);
    EXPECT_EQ(layout.Matched("дом кот лес сон"), 4);
}

// The actions one after another on an installed list: what each writes on standard output
// and error, and the files after it.
TEST(Wordlist, Actions) {
    const Layout layout(true);
    const std::filesystem::path backup = layout.OwnCopy().string() + ".bak";
    struct Step {
        const char* label;
        QStringList args;
        int exitCode;
        std::string out;
        std::vector<std::string> told; // each in standard error
        const char* removedAfter;      // nullptr: no removed.txt
        std::function<void()> before = nullptr;
    };
    const std::vector<Step> steps = {
        {"remove, with a word that is not in the list: as rm does, the others go and it fails",
         {"wordlist", "--remove", "кот", "Тук", "кот"},
         1,
         "",
         {"removed КОТ (1 entry): " + layout.Removed().string(), "КОТ was removed already",
          "murmeli-cli: ТУК is not in the word list " + layout.SharedList().string() +
              "; nothing removed\n"},
         "КОТ\r\n"},
        {"remove words none of which is in the list: each named, nothing written",
         {"wordlist", "--remove", "жук", "тук", "жук"},
         1,
         "",
         {"murmeli-cli: ЖУК, ТУК are not in the word list " + layout.SharedList().string() +
          "; nothing removed for them\n"},
         "КОТ\r\n"},
        {"remove another",
         {"wordlist", "--remove", "лес"},
         0,
         "",
         {"removed ЛЕС"},
         "КОТ\r\nЛЕС\r\n"},
        {"removed",
         {"wordlist", "--removed"},
         0,
         "КОТ\nЛЕС\n",
         {"2 removed words in "},
         "КОТ\r\nЛЕС\r\n"},
        {"removed in Windows-1251",
         {"wordlist", "--removed", "--encoding", "cp1251"},
         0,
         W("КОТ\r\nЛЕС\r\n"),
         {},
         "КОТ\r\nЛЕС\r\n"},
        {"restore",
         {"wordlist", "--restore", "кот", "дом"},
         0,
         "",
         {"restored КОТ", "ДОМ is not among the removed words"},
         "ЛЕС\r\n"},
        {"reset", {"wordlist", "--reset"}, 0, "", {"forgot 1 removed word"}, nullptr},
        {"reset of an own copy",
         {"wordlist", "--reset", "--own-copy"},
         0,
         "",
         {"moved the own copy", "the list read now is " + layout.SharedList().string()},
         nullptr,
         [&] {
             WriteFile(layout.OwnCopy(), W("ДОМ\r\n"));
             WriteFile(layout.Removed(), W("КОТ\r\n"));
         }},
        {"an own copy is not moved over an earlier backup",
         {"wordlist", "--reset", "--own-copy"},
         1,
         "",
         {"exists already"},
         "КОТ\r\n",
         [&] {
             WriteFile(layout.OwnCopy(), W("ДОМ\r\n"));
             WriteFile(layout.Removed(), W("КОТ\r\n"));
         }},
        {"no action with words", {"wordlist", "кот"}, 2, "", {"unexpected argument"}, "КОТ\r\n"},
        {"remove without words",
         {"wordlist", "--remove"},
         2,
         "",
         {"needs at least one WORD"},
         "КОТ\r\n"},
        {"two actions",
         {"wordlist", "--remove", "--restore", "кот"},
         2,
         "",
         {"cannot be given together"},
         "КОТ\r\n"},
        {"own copy without reset",
         {"wordlist", "--own-copy"},
         2,
         "",
         {"--own-copy goes with"},
         "КОТ\r\n"},
        {"no removed words of a given list",
         {"wordlist", "--removed", "--dictionary", QString::fromStdString(backup.string())},
         2,
         "",
         {"keeps no removed words"},
         "КОТ\r\n"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        if (step.before) {
            step.before();
        }
        const Result result = layout.Run(step.args);
        EXPECT_EQ(result.exitCode, step.exitCode) << result.err;
        EXPECT_EQ(result.out, step.out);
        for (const std::string& told : step.told) {
            EXPECT_NE(result.err.find(told), std::string::npos) << result.err;
        }
        EXPECT_EQ(FileBytes(layout.Removed()), step.removedAfter != nullptr
                                                   ? std::optional(W(step.removedAfter))
                                                   : std::nullopt);
    }
    // The own copy went aside once, and the second one stayed where it was.
    EXPECT_EQ(FileBytes(backup), W("ДОМ\r\n"));
    EXPECT_EQ(FileBytes(layout.OwnCopy()), W("ДОМ\r\n"));
}

// Removed words that cannot be read (a folder, a link loop, a file past its bounds, a
// named pipe) stop every load with a message that says what they are and how to recover;
// --reset moves them aside whole to removed.txt.bak and says so, and the list reads again.
// --help and --version never wait for a named pipe.
TEST(Wordlist, ResetMovesUnreadableRemovedWordsAside) {
    struct Case {
        const char* label;
        std::function<void(const std::filesystem::path&)> make;
        const char* said;
    };
    std::string manyLines;
    for (int i = 0; i < 1'000'002; ++i) {
        manyLines += "X\r\n";
    }
    const Case cases[] = {
        {"a folder", [](const auto& file) { std::filesystem::create_directories(file / "x"); },
         "it is a folder"},
        {"a link loop",
         [](const auto& file) { std::filesystem::create_symlink(file.filename(), file); },
         "it is a symbolic link that leads round in a loop"},
        {"over 64 MB",
         [](const auto& file) {
             std::ofstream(file, std::ios::binary).close();
             std::filesystem::resize_file(file, (std::uintmax_t{64} << 20) + 1);
         },
         "it is over 64 MB"},
        {"over 1,000,001 lines", [&](const auto& file) { WriteFile(file, manyLines); },
         "it has more than 1,000,001 lines"},
        {"a named pipe",
         [](const auto& file) {
             std::filesystem::create_directories(file.parent_path());
             ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
         },
         "it is a named pipe (FIFO)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Layout layout(true);
        std::filesystem::create_directories(layout.Removed().parent_path());
        c.make(layout.Removed());
        const std::string name = layout.Removed().string();

        const Result version = layout.Run({"--version"});
        EXPECT_EQ(version.exitCode, 0) << version.err;
        EXPECT_NE(version.out.find("word list: "), std::string::npos);
        EXPECT_EQ(layout.Run({"match", "--help"}).exitCode, 0);

        const Result match = layout.Run({"match"}, "дом кот");
        EXPECT_EQ(match.exitCode, 1);
        EXPECT_NE(match.err.find("cannot read " + name + ": " + c.said), std::string::npos)
            << match.err;
        EXPECT_NE(match.err.find("; murmeli-cli wordlist --reset moves it aside"),
                  std::string::npos)
            << match.err;

        const Result reset = layout.Run({"wordlist", "--reset"});
        EXPECT_EQ(reset.exitCode, 0) << reset.err;
        EXPECT_NE(reset.err.find(c.said), std::string::npos) << reset.err;
        EXPECT_NE(reset.err.find("moved it aside to " + name + ".bak"), std::string::npos)
            << reset.err;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(layout.Removed())));
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(name + ".bak")));
        EXPECT_EQ(layout.Matched("дом кот лес"), 3);

        // A second one is not moved over the first.
        c.make(layout.Removed());
        const Result again = layout.Run({"wordlist", "--reset"});
        EXPECT_EQ(again.exitCode, 1);
        EXPECT_NE(again.err.find(".bak exists already"), std::string::npos) << again.err;
    }
}

// Lines of removed.txt that cannot leave anything out (written by hand) are named in one
// warning, once a command; the others apply.
TEST(Wordlist, RemovedWordsThatCannotApplyAreNamed) {
    const Layout layout(true);
    WriteFile(layout.Removed(),
              W("КОТ\r\n ЛЕС\r\n") + "\xD0\x94\xD0\x9E\xD0\x9C\r\n" + W("ДОМ\rСОН\r\n"));
    const Result result = layout.Run({"wordlist", "--remove", "лес", "дом"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string warning = "murmeli-cli: warning: the removed words " +
                                layout.Removed().string() +
                                " have lines that leave nothing out of the word list: line 4 "
                                "(line ends of a CR alone: use LF or CR LF); line 3 (UTF-8: the "
                                "file must be Windows-1251); line 2 (blanks around the word)\n";
    EXPECT_NE(result.err.find(warning), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find(warning), result.err.rfind(warning)) << result.err;
    EXPECT_EQ(layout.Matched("дом кот лес"), 0);
}

// A Ctrl-Z line ends the list: every load says so once, and a removal keeps that line and
// all after it byte for byte where they stood.
TEST(Wordlist, CtrlZLineEndsTheListAndARemovalKeepsTheRest) {
    const Layout layout(false);
    const std::string tail = "\x1A\r\n" + W("лес\nрека\r\r\n") + std::string(300, 'x');
    WriteFile(layout.SharedList(), W("дом\r\nкот\r\n") + tail);
    const std::string said = "the list ends at line 3, which starts with a Ctrl-Z";
    const Result match = layout.Run({"match"}, "дом лес");
    EXPECT_NE(match.err.find(said), std::string::npos) << match.err;
    const Result removed = layout.Run({"wordlist", "--remove", "дом"});
    EXPECT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_NE(removed.err.find("removed ДОМ (1 entry)"), std::string::npos) << removed.err;
    EXPECT_EQ(ReadBytes(layout.SharedList()), W("КОТ\r\n") + tail);
}

} // namespace
