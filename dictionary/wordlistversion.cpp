// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/wordlistversion.h"

#include "dictionary/dictionarystore.h"
#include "text/fileerror.h"
#include "text/filename.h"
#include "text/regularfile.h"

#include <cstdio>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The first line of the version file: printable ASCII only, at most 64 characters; empty
// when there is none.
std::string VersionBeside(const std::filesystem::path& list) {
    std::filesystem::path file = list;
    file.replace_extension(".version");
    // A regular file only, opened without blocking: a named pipe there holds nothing up.
    int fd = -1;
    try {
        fd = OpenRegularFile(file);
    } catch (const FileError&) {
        return {};
    }
    if (fd < 0) {
        return {};
    }
    char bytes[66] = {};
    const ssize_t n = ::read(fd, bytes, sizeof bytes);
    ::close(fd);
    if (n <= 0) {
        return {};
    }
    std::string version;
    for (ssize_t i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            return version;
        }
        if (c < ' ' || c > '~' || version.size() == 64) {
            return {};
        }
        version += c;
    }
    return version;
}

class NoMessages : public MessageSink {
public:
    void ShowMessage(const std::string&, const std::string&, MessageIcon) override {}
};

} // namespace

std::string WordListVersion(const std::filesystem::path& list) {
    struct stat info {};
    if (::stat(list.c_str(), &info) != 0) {
        return "missing";
    }
    std::tm day{};
    char date[32] = "";
    if (::gmtime_r(&info.st_mtim.tv_sec, &day) != nullptr) {
        std::strftime(date, sizeof date, "%Y-%m-%d", &day);
    }
    const std::string version = VersionBeside(list);
    return version.empty() ? std::string(date) : "version " + version + ", " + date;
}

std::string WordListVersionLine(const ProgramFiles& files) {
    NoMessages messages;
    const DictionaryStore store(files, messages);
    const std::filesystem::path list = store.FilePath();
    std::string line = "word list: " + FileNameBytes(list) + " (" + WordListVersion(list);
    if (store.Owner() == ProgramFiles::WordListOwner::Shared) {
        try {
            const std::size_t removed = store.RemovedWordCount();
            if (removed > 0) {
                line += "; " + std::to_string(removed) + (removed == 1 ? " word" : " words") +
                        " removed by the user";
            }
        } catch (const FileError&) {
            // The version still tells what it can; the load names the file.
        }
    }
    return line + ")\n";
}
