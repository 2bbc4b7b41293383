// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/wordlistversion.h"

#include "dictionary/dictionarystore.h"
#include "text/fileerror.h"
#include "text/filename.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sys/stat.h>

namespace {

// The first line of the version file: printable ASCII only, at most 64 characters; empty
// when there is none.
std::string VersionBeside(const std::filesystem::path& list) {
    std::filesystem::path file = list;
    file.replace_extension(".version");
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) {
        return {};
    }
    std::string version;
    for (const char c : line) {
        if (c == '\r') {
            break;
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
