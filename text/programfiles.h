// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the program keeps its files, the word list "dic.txt" and the report "results.htm".
// The window program and the command-line tool follow the one rule:
//
// - A word list stands beside the program (the build folder, a copied folder): the files
//   are beside the program as long as the user may write to the program's folder. Where
//   the user cannot write there, what the program writes goes to the user's data folder
//   instead (made when first needed), and a file that the program reads is taken from
//   there when the user has a copy, else from beside the program.
// - None stands beside it, and PREFIX/share/murmeli holds one or the program's folder is
//   not writable (installed, the program in PREFIX/bin): a file is read from the user's
//   copy when there is one, else from PREFIX/share/murmeli, the prefix found from the
//   program's own folder; everything is written to the user's data folder.
// - None anywhere and the folder writable (a program copied alone, a fresh test folder):
//   as beside the program.
//
// Whose the word list is decides what a removal of a word does. A list beside the program
// in a writable folder, and a copy of the user's own in the user's data folder, are
// rewritten. Any other list (the prefix's, or one beside a program in a folder the user
// cannot write) is shared and never written: the words the user removed from it are kept
// in "removed.txt" in the user's data folder and left out of it whenever it is read, so
// that a newer shared list brings its new words while the removed ones stay out.
//
// The folders are given, so that tests can put them anywhere.

#include <filesystem>
#include <string_view>

class ProgramFiles {
public:
    // Whether the user may write to a folder.
    using WritableTest = bool (*)(const std::filesystem::path& folder);

    // programFolder: the running program's folder; userFolder: the user's data folder.
    ProgramFiles(std::filesystem::path programFolder, std::filesystem::path userFolder,
                 WritableTest writable = FolderWritable);
    // Every file in one folder, read and written there.
    explicit ProgramFiles(std::filesystem::path folder);

    // The name of the word list, whose presence beside the program marks the layout.
    static constexpr const char* WordListName = "dic.txt";
    // The words removed from a shared word list, in the user's data folder.
    static constexpr const char* RemovedWordsName = "removed.txt";

    // Whose the word list that a load reads is.
    enum class WordListOwner {
        Program, // beside the program, in a folder the user may write: a removal rewrites it
        User,    // the user's own copy in the user's data folder: a removal rewrites it
        Shared,  // the installed list, never written: removals go to RemovedWordsPath()
    };
    WordListOwner WordListKind() const;
    // The file of the words removed from the shared list; empty when every file is kept in
    // one folder (there is no user's data folder). It exists only once a word was removed,
    // and applies only while the shared list is the one read.
    std::filesystem::path RemovedWordsPath() const;
    // The word list that is read when the user has no copy of their own: beside the program
    // or the prefix's shared one.
    std::filesystem::path SharedWordListPath() const;

    // The file of that name to read: beside the program, the user's copy or the prefix's
    // shared copy (see above).
    std::filesystem::path ReadPath(const std::filesystem::path& name) const;
    // The file of that name to write; makes the user's data folder when it is used
    // (a FileError when it cannot be made).
    std::filesystem::path WritePath(const std::filesystem::path& name) const;

    // False only when the system refuses writing in the folder (no permission, a
    // read-only file system); a missing folder counts as writable, so that writing there
    // fails with a message naming the file.
    static bool FolderWritable(const std::filesystem::path& folder);

    // Where an installed program's shipped files are: PREFIX/share/murmeli for a program in
    // PREFIX/bin.
    static std::filesystem::path InstalledDataFolder(const std::filesystem::path& programFolder);

private:
    bool BesideProgram() const;
    bool Installed() const;

    std::filesystem::path programFolder_;
    std::filesystem::path userFolder_; // empty: every file in programFolder_
    WritableTest writable_ = FolderWritable;
};

// The folder of the running program's file, its name byte for byte as the system has it
// (from /proc/self/exe); the working folder when that cannot be read.
std::filesystem::path ProgramFolder();

// The user's data folder of the program, shared by the window and the command-line tool:
// $XDG_DATA_HOME/murmeli when XDG_DATA_HOME is an absolute path (a relative one is
// ignored, as the XDG rules say), else ~/.local/share/murmeli.
std::filesystem::path UserDataFolder();

// The user's home folder: $HOME when it is an absolute path, else the home folder of the
// user's entry in the password database ("/" when there is none).
std::filesystem::path HomeFolder();

// The program's own page, "about.html", that the help page's notice opens: beside the
// program (the build folder, a copied folder), else among the shipped files of the prefix
// the program is installed under (PREFIX/share/murmeli, the program being in PREFIX/bin;
// not the documentation folder, which a system may leave out). When neither exists, the
// one beside the program.
std::filesystem::path AboutPagePath(const std::filesystem::path& programFolder);
