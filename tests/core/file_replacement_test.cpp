// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing the list's file at a deletion: a failed write leaves the file and the held
// list alone; the new file keeps the old one's owner and mode; left temporaries go.
#include "dictionary/dictionaryerror.h"
#include "dictionary/dictionarystore.h"
#include "support/fakes.h"
#include "support/filesizelimit.h"
#include "support/heldentries.h"
#include "support/wordlistfolder.h"
#include "text/cp1251.h"
#include "text/cyrillic.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(FileReplacement, FailedWriteLeavesFileAndListAlone) {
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
    EXPECT_EQ(folder.Names(),
              (QStringList{QStringLiteral("dic.txt"), QStringLiteral("dic.txt.lock")}));

    // Without the limit the same deletion goes through.
    store.DeleteFromDictionary(W("слово7"));
    EXPECT_EQ(store.DictionaryCount(), 1999);
}

// The rewritten list keeps the old one's permissions and, as root, its owner and group;
// temporary files that a killed deletion left behind go, and nothing else does.
TEST(FileReplacement, DeleteKeepsOwnerAndModeAndRemovesLeftTemporaries) {
    WordListFolder folder;
    folder.Write("A\nB\n");
    const QByteArray list = QFile::encodeName(folder.FilePath());
    ASSERT_EQ(::chmod(list.constData(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(list.constData(), 12345, 23456), 0);
    }
    const QDir dir(folder.Path());
    // A temporary file is named for the process that writes it: one of a process that has
    // ended was left behind, one of a process still running is that one's, and stays.
    const pid_t ended = fork();
    if (ended == 0) {
        _exit(0);
    }
    ASSERT_GT(ended, 0);
    waitpid(ended, nullptr, 0);
    const QStringList left{QStringLiteral("dic.txt.murmeli-Ab12Cd"),
                           QStringLiteral("dic.txt.murmeli-zzzzzz"),
                           QStringLiteral("dic.txt.murmeli-%1-Ab12Cd").arg(ended)};
    const QStringList kept{QStringLiteral("dic.txt.murmeli-%1-Ab12Cd").arg(getpid()),
                           QStringLiteral("dic.txt.murmeli-1-Ab12Cd"),
                           QStringLiteral("dic.txt.murmeli-%1-Ab12C").arg(ended),
                           QStringLiteral("dic.txt.backup"),
                           QStringLiteral("dic.txt.murmeli-Ab12C"),
                           QStringLiteral("dic.txt.murmeli-Ab12Cd7"),
                           QStringLiteral("dic.txt.murmeli-Ab_2Cd"),
                           QStringLiteral("words.txt.murmeli-Ab12Cd"),
                           QStringLiteral(".dic.txt.murmeli-Ab12Cd")};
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
        kept + QStringList{QStringLiteral("dic.txt"), QStringLiteral("dic.txt.lock"),
                           QStringLiteral("dic.txt.murmeli-Folder")};
    expected.sort();
    QStringList names = folder.Names();
    names.sort();
    EXPECT_EQ(names, expected);
}

} // namespace
