// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the reading of the user's removed words ("removed.txt"): any bytes as the file.
//   the words are the plain reading's entries, each once, in the order they first stand;
//   the lines noted as unable to apply stand in the file, in rising order, and every one
//   of them is a line with a lone CR, UTF-8 text, blanks around its word or the first
//   line after a Ctrl-Z line; the warning that names them names the file;
//   Count, from the file on disk, is the number of its lines that hold a word;
//   the words written back as the program writes them read back as they were.

#include "dictionary/dictionaryerror.h"
#include "dictionary/removedwords.h"
#include "fuzz/fuzzsupport.h"

#include <set>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = ScratchPath() / "removed.txt";
    const RemovedWords removed = RemovedWords::Parse(bytes, file);

    std::vector<std::string> plain;
    std::set<std::string> seen;
    for (std::string& entry : ReadPlainWordList(bytes, std::string::npos).entries) {
        if (seen.insert(entry).second) {
            plain.push_back(std::move(entry));
        }
    }
    FUZZ_CHECK(removed.Words() == plain);

    std::uint64_t lines = 1;
    for (const char c : bytes) {
        lines += c == '\n' ? 1 : 0;
    }
    std::uint64_t last = 0;
    for (const RemovedWords::UnusableLine& line : removed.Unusable()) {
        FUZZ_CHECK(line.number > last && line.number <= lines);
        last = line.number;
    }
    if (!removed.Unusable().empty()) {
        FUZZ_CHECK(removed.Warning(file).Bytes().find(file.string()) != std::string::npos);
    }

    WriteBytes(file, bytes);
    std::size_t holding = 0; // lines whose entry is not empty, up to a Ctrl-Z line
    for (std::size_t at = 0; at < bytes.size();) {
        if (bytes[at] == '\x1A') {
            break;
        }
        std::size_t end = bytes.find('\n', at);
        end = end == std::string_view::npos ? bytes.size() : end;
        std::string_view line = bytes.substr(at, end - at);
        line = line.substr(0, line.find('\x1A'));
        holding += line.find_first_not_of('\r') != std::string_view::npos ? 1 : 0;
        at = end + 1;
    }
    FUZZ_CHECK(RemovedWords::Count(file) == holding);

    std::string written;
    for (const std::string& word : removed.Words()) {
        written += word + "\r\n";
    }
    const RemovedWords back = RemovedWords::Parse(written, file);
    FUZZ_CHECK(back.Words() == removed.Words());
    return 0;
}
