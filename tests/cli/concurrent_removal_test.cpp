// SPDX-License-Identifier: GPL-3.0-or-later
// Removals from many windows and tools at once over one word list: each remover a process
// of its own, all started together, half of them the tool (murmeli-cli wordlist --remove)
// and half the word list store as the window's menu item calls it; over the shared list
// (the words go to removed.txt) and over the user's own copy (dic.txt rewritten). Every
// word is removed once, no removal fails, and no other line of the list is lost.

#include "clitestsupport.h"

#include "dictionary/dictionarystore.h"
#include "text/cp1251.h"
#include "text/programfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class NoMessages : public MessageSink {
public:
    void ShowMessage(const std::string&, const std::string&, MessageIcon) override {}
};

const char* const Words[] = {"КОТ", "ДОМ", "ЛЕС", "СОН", "МОРЕ", "РЕКА", "ГОРА", "ПОЛЕ"};

std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", at);
        lines.push_back(bytes.substr(at, end - at));
        at = end == std::string::npos ? bytes.size() : end + 2;
    }
    return lines;
}

// An installed layout: PREFIX/bin/murmeli-cli, PREFIX/share/murmeli/dic.txt, and the
// user's data folder.
struct Layout {
    QTemporaryDir dir;
    std::filesystem::path root = dir.path().toStdString();
    std::filesystem::path bin = root / "bin";
    std::filesystem::path shared = root / "share" / "murmeli" / "dic.txt";
    std::filesystem::path data = root / "data";
    std::filesystem::path user = data / "murmeli";
};

// Starts a remover of word, which waits until go is closed. Its standard error goes to err.
pid_t StartRemover(const Layout& layout, bool tool, const char* word, const int go[2],
                   const std::filesystem::path& err) {
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    close(go[1]);
    char byte = 0;
    while (read(go[0], &byte, 1) > 0) {
    }
    const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(errFd, STDERR_FILENO);
    setenv("XDG_DATA_HOME", layout.data.c_str(), 1);
    setenv("XDG_CACHE_HOME", (layout.root / "cache").c_str(), 1);
    if (tool) {
        const std::string program = (layout.bin / "murmeli-cli").string();
        execl(program.c_str(), program.c_str(), "wordlist", "--remove", word, nullptr);
        _exit(120);
    }
    // As the window does: its store, over the files of the program in PREFIX/bin.
    try {
        NoMessages messages;
        DictionaryStore store(ProgramFiles(layout.bin, layout.user), messages);
        store.LoadDictionary();
        const int removed = store.DeleteFromDictionary(ToCp1251(QString::fromUtf8(word)));
        std::fprintf(stderr, "removed %s (%d)\n", word, removed);
        _exit(removed == 1 ? 0 : 3);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        _exit(2);
    }
}

TEST(ConcurrentRemoval, EveryWordIsRemovedOnce) {
    struct Case {
        const char* label;
        bool ownCopy;
        int removers;
    };
    const Case cases[] = {
        {"two, shared list", false, 2},
        {"eight, shared list", false, 8},
        {"two, own copy", true, 2},
        {"eight, own copy", true, 8},
    };
    // Filler lines make each read-modify-write long enough for the removers to overlap.
    std::string list;
    for (const char* word : Words) {
        list += ToCp1251(QString::fromUtf8(word)) + "\r\n";
    }
    for (int i = 0; i < 20000; ++i) {
        list += std::to_string(i) + "\r\n";
    }
    for (const Case& c : cases) {
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(std::string(c.label) + ", round " + std::to_string(round));
            Layout layout;
            std::filesystem::create_directories(layout.bin);
            std::filesystem::create_directories(layout.shared.parent_path());
            std::filesystem::create_directories(layout.user);
            std::filesystem::copy_file(MURMELI_CLI, layout.bin / "murmeli-cli");
            std::ofstream(layout.shared, std::ios::binary) << list;
            if (c.ownCopy) {
                std::ofstream(layout.user / "dic.txt", std::ios::binary) << list;
            }

            int go[2];
            ASSERT_EQ(pipe(go), 0);
            std::vector<pid_t> removers;
            for (int i = 0; i < c.removers; ++i) {
                removers.push_back(StartRemover(layout, i % 2 == 0, Words[i], go,
                                                layout.root / ("err" + std::to_string(i))));
            }
            close(go[0]);
            close(go[1]); // all start at once
            for (int i = 0; i < c.removers; ++i) {
                int status = 0;
                ASSERT_EQ(waitpid(removers[static_cast<std::size_t>(i)], &status, 0),
                          removers[static_cast<std::size_t>(i)]);
                const std::string err = FileBytes(layout.root / ("err" + std::to_string(i)));
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                    << Words[i] << ": " << err;
                EXPECT_NE(err.find(std::string("removed ") + Words[i]), std::string::npos) << err;
            }

            std::vector<std::string> expected; // the list's lines, the removed words gone
            for (const std::string& line : Lines(list)) {
                const QString word = FromCp1251(line);
                const auto removed = std::find_if(Words, Words + c.removers, [&](const char* w) {
                    return word == QString::fromUtf8(w);
                });
                if (!c.ownCopy || removed == Words + c.removers) {
                    expected.push_back(line);
                }
            }
            if (c.ownCopy) {
                EXPECT_EQ(Lines(FileBytes(layout.user / "dic.txt")), expected);
                EXPECT_FALSE(std::filesystem::exists(layout.user / "removed.txt"));
            } else {
                const std::vector<std::string> removed =
                    Lines(FileBytes(layout.user / "removed.txt"));
                std::set<std::string> wanted;
                for (int i = 0; i < c.removers; ++i) {
                    wanted.insert(ToCp1251(QString::fromUtf8(Words[i])));
                }
                EXPECT_EQ(removed.size(), wanted.size());
                EXPECT_EQ(std::set<std::string>(removed.begin(), removed.end()), wanted);
                EXPECT_EQ(FileBytes(layout.shared), list);
            }
            // Nothing but the files themselves and their locks is left behind.
            for (const auto& entry : std::filesystem::directory_iterator(layout.user)) {
                const std::string name = entry.path().filename().string();
                EXPECT_TRUE(name == "dic.txt" || name == "dic.txt.lock" || name == "removed.txt" ||
                            name == "removed.txt.lock")
                    << name;
            }
        }
    }
}

} // namespace
