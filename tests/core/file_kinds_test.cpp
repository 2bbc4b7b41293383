// SPDX-License-Identifier: GPL-3.0-or-later
// What stands where the program writes or reads besides the list: only regular files are
// written, and only where they are. A removal and the search report refuse a device, a
// named pipe, a folder and a symbolic link that is not the user's own link to a file of
// their own, naming the file and what it is, and leave it as it was; the user's own link
// has the file it points to replaced and stays a link. The removed words are read only
// when they are a regular file, so a named pipe never holds a load. A folder or a file
// that refuses this user is named in the message (run as an ordinary user: root would not
// be refused).

#include "dictionary/dictionaryerror.h"
#include "dictionary/dictionarystore.h"
#include "support/fakes.h"
#include "support/scratchfolder.h"
#include "text/programfiles.h"
#include "websearch/searchreport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t Nobody = 65534;

bool NotWritable(const std::filesystem::path&) {
    return false;
}

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// The tool's text of the error that action throws; "" when it throws none.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const FileError& error) {
        return error.Bytes();
    }
    return "";
}

std::filesystem::file_type TypeOf(const std::filesystem::path& file) {
    return std::filesystem::symlink_status(file).type();
}

// What may stand where the list or the removed words are written.
enum class Kind { Device, Fifo, Folder, OthersLink, OwnLink, LinkLoop, DanglingLink };

// Makes it at file; "other" is a regular file beside it that a link may point to. False
// when this user cannot make it here (a device node, or a file of another user, needs
// root).
bool Make(Kind kind, const std::filesystem::path& file, const std::filesystem::path& other) {
    const bool root = geteuid() == 0;
    switch (kind) {
    case Kind::Device: // a private copy of /dev/null
        return root && mknod(file.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    case Kind::Fifo:
        return mkfifo(file.c_str(), 0644) == 0;
    case Kind::Folder:
        return std::filesystem::create_directory(file);
    case Kind::OthersLink:
        std::filesystem::create_symlink(other, file);
        return root && chown(other.c_str(), Nobody, Nobody) == 0;
    case Kind::OwnLink:
        std::filesystem::create_symlink(other, file);
        return true;
    case Kind::LinkLoop:
        std::filesystem::create_symlink(file.filename(), file);
        return true;
    case Kind::DanglingLink:
        std::filesystem::create_symlink(file.parent_path() / "gone", file);
        return true;
    }
    return false;
}

struct KindCase {
    const char* label;
    Kind kind;
    const char* said; // what the message says it is; nullptr: written
};

const KindCase Kinds[] = {
    {"a device", Kind::Device, "it is a character device, not a regular file"},
    {"a named pipe", Kind::Fifo, "it is a named pipe (FIFO), not a regular file"},
    {"a folder", Kind::Folder, "it is a folder, not a regular file"},
    {"someone else's file through a link", Kind::OthersLink, "the link or that file is not"},
    {"a link loop", Kind::LinkLoop, "a symbolic link that leads round in a loop"},
    {"a link to nothing", Kind::DanglingLink, "which does not exist"},
    {"the user's own link to their own file", Kind::OwnLink, nullptr},
};

// A removal from the removed words of the shared list, with removed.txt any of the kinds.
TEST(FileKinds, RemovedWordsAreWrittenOnlyAsARegularFile) {
    for (const KindCase& c : Kinds) {
        SCOPED_TRACE(c.label);
        ScratchFolder scratch;
        const std::filesystem::path shared = scratch.path / "share" / "murmeli";
        const std::filesystem::path user = scratch.path / "user";
        std::filesystem::create_directories(shared);
        std::filesystem::create_directories(user);
        Write(shared / "dic.txt", "A\r\nB\r\n");
        const std::filesystem::path removed = user / "removed.txt";
        const std::filesystem::path other = scratch.path / "other.txt";
        Write(other, "B\r\n");
        if (!Make(c.kind, removed, other)) {
            continue; // needs root
        }
        FakeMessageSink messages;
        DictionaryStore store(ProgramFiles(scratch.path / "bin", user, NotWritable), messages);
        const std::string error = ErrorOf([&] { store.DeleteFromDictionary("A"); });
        if (c.said == nullptr) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(TypeOf(removed), std::filesystem::file_type::symlink);
            EXPECT_EQ(Bytes(other), "B\r\nA\r\n");
            EXPECT_EQ(store.DictionaryCount(), 0);
            continue;
        }
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        EXPECT_NE(error.find(removed.string()), std::string::npos) << error;
        EXPECT_EQ(Bytes(other), "B\r\n");
        if (c.kind == Kind::Device) {
            EXPECT_EQ(TypeOf(removed), std::filesystem::file_type::character);
        } else if (c.kind == Kind::Fifo) {
            EXPECT_EQ(TypeOf(removed), std::filesystem::file_type::fifo);
        } else if (c.kind == Kind::Folder) {
            EXPECT_EQ(TypeOf(removed), std::filesystem::file_type::directory);
        } else {
            EXPECT_EQ(TypeOf(removed), std::filesystem::file_type::symlink);
        }
    }
}

// A removal from a list of the user's own (any name, as --dictionary gives), the list any
// of the kinds that can be read as a list.
TEST(FileKinds, AListIsRewrittenOnlyAsARegularFile) {
    for (const KindCase& c : Kinds) {
        if (c.kind == Kind::Fifo || c.kind == Kind::Folder || c.kind == Kind::LinkLoop ||
            c.kind == Kind::DanglingLink) {
            continue; // no list to read
        }
        SCOPED_TRACE(c.label);
        ScratchFolder scratch;
        const std::filesystem::path list = scratch.path / "words.lst";
        const std::filesystem::path other = scratch.path / "other.txt";
        Write(other, "A\r\nB\r\n");
        if (!Make(c.kind, list, other)) {
            continue;
        }
        FakeMessageSink messages;
        DictionaryStore store = DictionaryStore::ForFile(list, messages);
        const std::string error = ErrorOf([&] { store.DeleteFromDictionary("A"); });
        if (c.said == nullptr) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(TypeOf(list), std::filesystem::file_type::symlink);
            EXPECT_EQ(Bytes(other), "B\r\n");
            continue;
        }
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        EXPECT_NE(error.find("refusing to write " + list.string()), std::string::npos) << error;
        EXPECT_EQ(Bytes(other), "A\r\nB\r\n");
        EXPECT_EQ(TypeOf(list), c.kind == Kind::Device ? std::filesystem::file_type::character
                                                       : std::filesystem::file_type::symlink);
    }
}

// The search report: nothing is written into a device, a named pipe (which would hold the
// open for ever) or a folder in its place, nor through someone else's link.
TEST(FileKinds, TheReportIsWrittenOnlyAsARegularFile) {
    for (const KindCase& c : Kinds) {
        if (c.kind == Kind::LinkLoop || c.kind == Kind::DanglingLink) {
            continue;
        }
        SCOPED_TRACE(c.label);
        ScratchFolder scratch;
        const std::filesystem::path report = scratch.path / "results.htm";
        const std::filesystem::path other = scratch.path / "other.txt";
        Write(other, "old");
        if (!Make(c.kind, report, other)) {
            continue;
        }
        SearchReport file(scratch.path);
        const std::string error =
            ErrorOf([&] { file.Create("https://127.0.0.1", {"row"}, "1.1.2026"); });
        if (c.said == nullptr) {
            EXPECT_EQ(error, "");
            EXPECT_NE(Bytes(other).find("row"), std::string::npos);
            continue;
        }
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        EXPECT_EQ(Bytes(other), "old");
    }
}

// Removed words that are a named pipe, a folder or a link loop end a load at once, and the
// message says what they are.
TEST(FileKinds, RemovedWordsThatAreNoRegularFileEndTheLoad) {
    for (const KindCase& c : Kinds) {
        if (c.kind != Kind::Fifo && c.kind != Kind::Folder && c.kind != Kind::LinkLoop) {
            continue;
        }
        SCOPED_TRACE(c.label);
        ScratchFolder scratch;
        const std::filesystem::path shared = scratch.path / "share" / "murmeli";
        const std::filesystem::path user = scratch.path / "user";
        std::filesystem::create_directories(shared);
        std::filesystem::create_directories(user);
        Write(shared / "dic.txt", "A\r\n");
        ASSERT_TRUE(Make(c.kind, user / "removed.txt", {}));
        FakeMessageSink messages;
        DictionaryStore store(ProgramFiles(scratch.path / "bin", user, NotWritable), messages);
        const std::string error = ErrorOf([&] { store.LoadDictionary(); });
        EXPECT_NE(error.find("cannot read " + (user / "removed.txt").string()), std::string::npos)
            << error;
        EXPECT_EQ(store.DictionaryCount(), 0);
        if (c.kind == Kind::Fifo) {
            EXPECT_NE(error.find("named pipe"), std::string::npos) << error;
            // Neither does counting them, for the version line, wait for a writer.
            EXPECT_THROW(store.RemovedWordCount(), DictionaryError);
        }
    }
}

// Runs action as an ordinary user (root is refused nothing), and gives back the tool's text
// of the error it throws.
std::string ErrorAsOrdinaryUser(const std::function<void()>& action) {
    if (geteuid() != 0) {
        return ErrorOf(action);
    }
    int out[2];
    if (pipe(out) != 0) {
        return "no pipe";
    }
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        std::string error = "cannot become an ordinary user";
        if (setgid(Nobody) == 0 && setuid(Nobody) == 0) {
            error = ErrorOf(action);
        }
        const ssize_t written = write(out[1], error.data(), error.size());
        _exit(written == static_cast<ssize_t>(error.size()) ? 0 : 1);
    }
    close(out[1]);
    std::string error;
    char buffer[4096];
    for (ssize_t n = 0; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        error.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return error;
}

// A list that this user may not change, or in a folder that does not let them make a file:
// the message names what refuses, with the verb of what failed.
TEST(FileKinds, WhatRefusesTheUserIsNamed) {
    struct Case {
        const char* label;
        mode_t folderMode;
        mode_t listMode;
        bool lockThere; // the list's lock file is there already
        const char* said;
        bool namesFolder;
    };
    const Case cases[] = {
        {"a folder that takes no lock file", 0755, 0666, false, "cannot create a lock file in ",
         true},
        {"a folder that takes no temporary file", 0755, 0666, true,
         "cannot create a temporary file in ", true},
        {"a list this user may not write", 0777, 0644, false, "cannot change ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchFolder scratch;
        const std::filesystem::path folder = scratch.path / "words";
        std::filesystem::create_directories(folder);
        const std::filesystem::path list = folder / "dic.txt";
        Write(list, "A\r\nB\r\n");
        if (c.lockThere) {
            Write(folder / "dic.txt.lock", "");
            chmod((folder / "dic.txt.lock").c_str(), 0644);
        }
        chmod(scratch.path.c_str(), 0755);
        chmod(list.c_str(), c.listMode);
        chmod(folder.c_str(), c.folderMode);
        if (geteuid() != 0 && c.folderMode == 0755) {
            chmod(folder.c_str(), 0555); // the user's own folder, closed to them
        }
        const std::string error = ErrorAsOrdinaryUser([&] {
            FakeMessageSink messages;
            DictionaryStore store = DictionaryStore::ForFile(list, messages);
            store.DeleteFromDictionary("A");
        });
        chmod(folder.c_str(), 0755);
        EXPECT_NE(error.find(c.said + (c.namesFolder ? folder : list).string()), std::string::npos)
            << error;
        EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
        EXPECT_EQ(error.find("No such file"), std::string::npos) << error;
        EXPECT_EQ(Bytes(list), "A\r\nB\r\n");
    }
}

} // namespace
