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
