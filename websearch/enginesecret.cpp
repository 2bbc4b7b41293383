// SPDX-License-Identifier: GPL-3.0-or-later
#include "websearch/enginesecret.h"

#include "text/programfiles.h"
#include "text/translation.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps only the text before the first CR or LF, then drops trailing spaces and tabs, so "abc \n"
// gives "abc"; leading spaces stay.
std::string FirstLine(std::string text) {
    const std::size_t end = text.find_first_of("\r\n");
    if (end != std::string::npos) {
        text.resize(end);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.pop_back();
    }
    return text;
}

// A leading "~/" is the home folder.
std::string Expanded(const std::string& path) {
    // When HOME is not set, the path is used as written.
    const char* home = std::getenv("HOME");
    if (path.starts_with("~/") && home != nullptr) {
        return std::string(home) + path.substr(1);
    }
    return path;
}

std::string FromFile(const std::string& name, const EngineProfile& profile) {
    const std::string path = Expanded(name);
    // O_NOFOLLOW makes open fail when the last part of the path is a symbolic link. Such a file,
    // like a missing one, gives an empty key, and the caller then reports that no key was found.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    struct stat status {};
    // The checks run on the open descriptor rather than on the path, so the file checked is the
    // file read. It must be a regular file owned by the effective user, with no group or other
    // permission bits, and at most 4096 bytes.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid() ||
        (status.st_mode & 077) != 0 || status.st_size > 4096) {
        ::close(fd);
        throw EngineProfileError("the key file " + name + " of engine " + profile.name +
                                 " must be a small file of yours that only you can read "
                                 "(chmod 600)");
    }
    std::string text(static_cast<std::size_t>(status.st_size), '\0');
    const ssize_t got = ::read(fd, text.data(), text.size());
    ::close(fd);
    // A failed read (-1) or an empty file gives empty text, which the caller treats as no key.
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return FirstLine(text);
}

} // namespace

// The variable is tried before the file, and a variable set to an empty string counts as unset.
std::string ReadEngineSecret(const EngineProfile& profile) {
    if (!profile.NeedsSecret()) {
        return {};
    }
    if (!profile.secretEnv.empty()) {
        if (const char* value = std::getenv(profile.secretEnv.c_str());
            value != nullptr && *value != '\0') {
            return FirstLine(value);
        }
    }
    if (!profile.secretFile.empty()) {
        std::string key = FromFile(profile.secretFile, profile);
        if (!key.empty()) {
            return key;
        }
    }
    // Builds "the environment variable X or the file Y" from whichever sources the profile names,
    // translated; the message never contains the key itself.
    std::string where;
    if (!profile.secretEnv.empty()) {
        where = Args(Tr("engine", "the environment variable %1"), {profile.secretEnv});
    }
    if (!profile.secretFile.empty()) {
        where += (where.empty() ? "" : Tr("engine", " or ")) +
                 Args(Tr("engine", "the file %1"), {profile.secretFile});
    }
    throw EngineProfileError(
        Args(Tr("engine", "engine %1 needs your key: set %2"), {profile.name, where}));
}
