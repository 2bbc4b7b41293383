// SPDX-License-Identifier: GPL-3.0-or-later
// File names in messages: the word list and the report open files whatever bytes their
// names hold, and name a file once, as the window shows file names (Text) and as the
// command line gave them (Bytes).

#include "dictionary/dictionaryerror.h"
#include "dictionary/dictionarystore.h"
#include "support/fakes.h"
#include "support/websearchfakes.h"
#include "text/fileerror.h"
#include "websearch/searchreport.h"
#include "websearch/searchrun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

// Each case pairs a folder name's raw bytes with how the window shows it: for "bad\xff" the byte
// 0xFF is shown as U+FFFD, while the bytes themselves go to the file system unchanged.
struct FolderCase {
    const char* label;
    std::string name; // the folder's bytes
    QString shown;    // the folder as the window shows it
};

// Built once, on the first call, as a function-local static, so every test walks the same three
// cases in the same order.
const std::vector<FolderCase>& FolderCases() {
    static const std::vector<FolderCase> cases{
        {"Cyrillic", "Программа", QStringLiteral("Программа")},
        {"byte that is not UTF-8", "bad\xff", QStringLiteral("bad") + QChar(0xFFFD)},
        {"outside Windows-1251", "数据 ✓", QStringLiteral("数据 ✓")},
    };
    return cases;
}

// The FileError that step throws; fails the test when it throws none.
FileError ErrorOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const FileError& error) {
        return error;
    }
    // When the step returns without throwing, the test is marked failed and an empty FileError is
    // returned, so the caller's checks still run and report what differs.
    ADD_FAILURE() << "no error";
    return FileError(QString(), {});
}

// Checks both renderings of one error, each naming the file once: Bytes joins the reasons with the
// path's native bytes, Text joins them with the name as the window shows it, and File holds the
// path itself.
void ExpectNamed(const FileError& error, const std::string& reasonBefore,
                 const std::filesystem::path& file, const QString& shownFile,
                 const std::string& reasonAfter) {
    EXPECT_EQ(error.Bytes(), reasonBefore + file.native() + reasonAfter);
    EXPECT_EQ(error.Text(), QString::fromStdString(reasonBefore) + shownFile +
                                QString::fromStdString(reasonAfter));
    EXPECT_EQ(error.File(), file);
}

TEST(FileNames, WordListInAnyFolder) {
    for (const FolderCase& c : FolderCases()) {
        SCOPED_TRACE(c.label);
        ScratchFolder scratch;
        const std::filesystem::path folder = scratch.path / c.name;
        ASSERT_TRUE(std::filesystem::create_directory(folder));
        std::ofstream(folder / "dic.txt", std::ios::binary) << W("дом\nкот\n");
        FakeMessageSink messages;

        DictionaryStore store = DictionaryStore::ForFile(folder / "dic.txt", messages);
        store.LoadDictionary();
        EXPECT_EQ(store.DictionaryCount(), 2);
        // Deleting the lower-case word removes its upper-case entry, and the list is rewritten in
        // upper case with CR LF line ends: "дом\nкот\n" becomes "ДОМ\r\n".
        store.DeleteFromDictionary(W("кот"));
        EXPECT_EQ(ReadBytes(folder / "dic.txt"), W("ДОМ\r\n"));

        const std::filesystem::path missing = folder / "missing.txt";
        DictionaryStore none = DictionaryStore::ForFile(missing, messages);
        // Only the last folder name takes its shown form; the scratch path before it is converted
        // as it stands.
        const QString shown = QString::fromStdString(scratch.path.string()) + "/" + c.shown;
        const FileError error = ErrorOf([&] { none.LoadDictionary(); });
        // The byte text carries the system's reason, while the window text uses its own wording
        // for the same failure.
        EXPECT_EQ(error.Bytes(), "cannot read " + missing.native() + ": No such file or directory");
        EXPECT_EQ(error.Text(), QStringLiteral("Не удаётся прочитать файл ") + shown +
                                    QStringLiteral("/missing.txt: File not found"));
        EXPECT_EQ(error.File(), missing);
    }
}

TEST(FileNames, ReportInAnyFolder) {
    for (const FolderCase& c : FolderCases()) {
        SCOPED_TRACE(c.label);
        ScratchFolder scratch;
        const std::filesystem::path folder = scratch.path / c.name;
        ASSERT_TRUE(std::filesystem::create_directory(folder));
        SearchReport report(folder);
        report.Create(SearchAddress, {"x"}, "d");
        report.AppendNotFound(W("ДОМ"));
        EXPECT_EQ(report.Path(), folder / "results.htm");
        EXPECT_NE(ReadBytes(folder / "results.htm").find(W("ДОМ")), std::string::npos);

        const QString shown = QString::fromStdString(scratch.path.string()) + "/" + c.shown;
        // A report in a folder that does not exist fails already at Create, naming results.htm
        // inside that folder.
        SearchReport missing(folder / "missing");
        ExpectNamed(ErrorOf([&] { missing.Create(SearchAddress, {"x"}, "d"); }),
                    "Cannot create file ", folder / "missing" / "results.htm",
                    shown + "/missing/results.htm", ": No such file or directory");
        // With the report removed after Create, the later summary cannot open it and fails with
        // "Cannot open file" rather than creating it anew.
        std::filesystem::remove(folder / "results.htm");
        ExpectNamed(ErrorOf([&] { report.AppendSummary(1, 0); }), "Cannot open file ",
                    folder / "results.htm", shown + "/results.htm", ": File not found");
    }
}

// A read-only list names itself once, with the system's reason.
TEST(FileNames, ReadOnlyListIsNamedOnce) {
    ScratchFolder scratch;
    const std::filesystem::path file = scratch.path / "dic.txt";
    std::ofstream(file, std::ios::binary) << "A\n";
    FakeMessageSink messages;
    DictionaryStore store(QString::fromStdString(scratch.path.string()), messages);
    store.LoadDictionary();
    // Owner-read only, so an ordinary user's deletion fails when writing the list; root may still
    // write it, hence the skip below.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write any file";
    }
    // Here the system's reason comes first and the path closes the message, with nothing after it.
    ExpectNamed(ErrorOf([&] { store.DeleteFromDictionary("A"); }), "Permission denied: ", file,
                QString::fromStdString(file.string()), "");
}

} // namespace
