// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/programfiles.h"

#include "text/fileerror.h"
#include "text/filename.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

ProgramFiles::ProgramFiles(std::filesystem::path programFolder, std::filesystem::path userFolder,
                           WritableTest writable)
    : programFolder_(std::move(programFolder)), userFolder_(std::move(userFolder)),
      writable_(writable) {}

// With userFolder_ empty, BesideProgram is always true, so every read and write lands in this one
// folder and RemovedWordsPath comes back empty.
ProgramFiles::ProgramFiles(std::filesystem::path folder) : programFolder_(std::move(folder)) {}

bool ProgramFiles::FolderWritable(const std::filesystem::path& folder) {
    // An empty path stands for the working folder, and access needs a name, so "." is passed
    // instead.
    const char* name = folder.empty() ? "." : folder.c_str();
    if (::access(name, W_OK) == 0) {
        return true;
    }
    // errno still holds access's failure here; only these three codes mean refusal, and ENOENT,
    // ENOTDIR and the rest give true.
    return errno != EACCES && errno != EPERM && errno != EROFS;
}

std::filesystem::path
ProgramFiles::InstalledDataFolder(const std::filesystem::path& programFolder) {
    // The prefix is the program folder's parent: for a program in /usr/bin this gives
    // /usr/share/murmeli.
    return programFolder.parent_path() / "share" / "murmeli";
}

bool ProgramFiles::Installed() const {
    if (userFolder_.empty()) {
        return false;
    }
    std::error_code error;
    // With an error_code, exists answers false when the path cannot be checked, so an unreadable
    // folder counts as having no list beside the program.
    if (std::filesystem::exists(programFolder_ / WordListName, error)) {
        return false;
    }
    // No list beside the program: installed when the prefix holds the shipped list, or
    // when the program's folder is not the user's to write (a list missing there is then
    // named where it should have been installed).
    return std::filesystem::exists(InstalledDataFolder(programFolder_) / WordListName, error) ||
           !writable_(programFolder_);
}

bool ProgramFiles::BesideProgram() const {
    // For example, a list beside a program in a read-only folder gives Installed false and
    // writable false, so this is false: writes go to the user folder and reads prefer the user's
    // copy.
    return userFolder_.empty() || (!Installed() && writable_(programFolder_));
}

std::filesystem::path ProgramFiles::ReadPath(const std::filesystem::path& name) const {
    // The user's copy is looked for only outside the beside-program layout; when it is missing,
    // the installed folder or the program folder is used.
    if (!BesideProgram()) {
        std::error_code error;
        std::filesystem::path copy = userFolder_ / name;
        if (std::filesystem::exists(copy, error)) {
            return copy;
        }
    }
    if (Installed()) {
        return InstalledDataFolder(programFolder_) / name;
    }
    return programFolder_ / name;
}

ProgramFiles::WordListOwner ProgramFiles::WordListKind() const {
    if (BesideProgram()) {
        return WordListOwner::Program;
    }
    // The list is the user's only when ReadPath picked the copy in the user folder; any fallback
    // it took instead is the shared list.
    if (ReadPath(WordListName) == userFolder_ / WordListName) {
        return WordListOwner::User;
    }
    return WordListOwner::Shared;
}

std::filesystem::path ProgramFiles::RemovedWordsPath() const {
    return userFolder_.empty() ? std::filesystem::path() : userFolder_ / RemovedWordsName;
}

std::filesystem::path ProgramFiles::SharedWordListPath() const {
    return (Installed() ? InstalledDataFolder(programFolder_) : programFolder_) / WordListName;
}

std::filesystem::path ProgramFiles::WritePath(const std::filesystem::path& name) const {
    if (BesideProgram()) {
        return programFolder_ / name;
    }
    std::error_code error;
    // create_directories also makes missing parents, and a folder that already exists is no error.
    std::filesystem::create_directories(userFolder_, error);
    if (error) {
        throw FileError(QStringLiteral("Cannot create folder %1: ") +
                            QString::fromStdString(error.message()),
                        userFolder_);
    }
    return userFolder_ / name;
}

std::filesystem::path ProgramFolder() {
    std::error_code error;
    // The link names the running program's file; when it cannot be read, the working folder is
    // used, which itself comes back empty if current_path fails too.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::filesystem::current_path(error);
    }
    return program.parent_path();
}

std::filesystem::path HomeFolder() {
    const char* home = std::getenv("HOME");
    // Only an absolute HOME is taken; an unset, empty or relative one falls through to the
    // password database.
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    // No usable HOME (unset, empty or relative): the password database's entry.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 with found null when there is no entry, and fails when the entry does
    // not fit the 16384-byte buffer; both cases, and a relative home, end at "/".
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return "/";
}

std::filesystem::path UserDataFolder() {
    // The XDG rule: $XDG_DATA_HOME when it is an absolute path (a relative one is
    // ignored), else ~/.local/share.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') {
        return std::filesystem::path(data) / "murmeli";
    }
    return HomeFolder() / ".local" / "share" / "murmeli";
}

std::filesystem::path AboutPagePath(const std::filesystem::path& programFolder) {
    const std::filesystem::path beside = programFolder / "about.html";
    const std::filesystem::path installed =
        ProgramFiles::InstalledDataFolder(programFolder) / "about.html";
    std::error_code error;
    // The installed page is taken only when none stands beside the program and the installed one
    // exists; in every other case the path beside the program is returned.
    if (!std::filesystem::exists(beside, error) && std::filesystem::exists(installed, error)) {
        return installed;
    }
    return beside;
}
