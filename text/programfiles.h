#pragma once
// Where the program keeps its files, the word list "dic.txt" and the report "results.htm".
//
// Beside the program, as long as the user may write to the program's folder. When the
// program is installed where the user cannot write (a system folder), what the program
// writes goes to the user's data folder instead (made when first needed), and a file that
// the program reads is taken from there when the user has a copy, else from beside the
// program. The folders are given, so that tests can put them anywhere.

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

    // The file of that name to read: beside the program, or the user's copy (see above).
    std::filesystem::path ReadPath(const std::filesystem::path& name) const;
    // The file of that name to write; makes the user's data folder when it is used
    // (a FileError when it cannot be made).
    std::filesystem::path WritePath(const std::filesystem::path& name) const;

    // False only when the system refuses writing in the folder (no permission, a
    // read-only file system); a missing folder counts as writable, so that writing there
    // fails with a message naming the file.
    static bool FolderWritable(const std::filesystem::path& folder);

private:
    bool BesideProgram() const;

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
// program (the build folder, a copied folder), else in the documentation folder of the
// prefix the program is installed under (PREFIX/share/doc/murmeli, the program being in
// PREFIX/bin). When neither exists, the one beside the program.
std::filesystem::path AboutPagePath(const std::filesystem::path& programFolder);
