// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's removed words, "removed.txt": Windows-1251, one upper-cased word a line with
// CR LF, as the program writes it. Its lines are read as the word list's are (upper-cased,
// Ctrl-Z rules alike), each word once in the file's order.
//
// The file is read only when it is a regular file, opened without blocking (a named pipe
// cannot hold the program), and only whole: one over MaxBytes or over MaxLines lines is
// refused with a message, never cut, since a cut list would bring words back. Lines that a
// user wrote by hand and that can leave nothing out of the list (line ends of a CR alone,
// UTF-8 text, blanks around the word, the lines after a Ctrl-Z line) are noted, for one
// warning that names them.
//
// Count tells how many words the file holds without keeping them, for the help and the
// version lines, which show that number alone.

#include "text/fileerror.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class RemovedWords {
public:
    // A few bytes a removed word: a file far larger than any list of removals is no such
    // list.
    static constexpr std::size_t MaxBytes = std::size_t{64} << 20;
    // As many as the word list holds.
    static constexpr std::size_t MaxLines = 1'000'001;

    // Why a line cannot apply.
    enum class Fault { LoneCr, Utf8, Blanks, AfterCtrlZ };
    struct UnusableLine {
        std::uint64_t number = 0; // from 1
        Fault fault = Fault::LoneCr;
    };

    // The words of a file's bytes; a DictionaryError naming file when there are too many
    // lines.
    static RemovedWords Parse(std::string_view bytes, const std::filesystem::path& file);
    // The words of the file; none when there is no file. A DictionaryError naming it when
    // it cannot be read, is no regular file or is over its bounds.
    static RemovedWords Read(const std::filesystem::path& file);
    // How many lines of the file hold a word (the program writes each word once), read in
    // small pieces; 0 when there is no file. A DictionaryError as Read's.
    static std::size_t Count(const std::filesystem::path& file);

    const std::vector<std::string>& Words() const { return words_; }
    std::vector<std::string> TakeWords() { return std::move(words_); }
    const std::vector<UnusableLine>& Unusable() const { return unusable_; }
    // The one warning that names the lines that cannot apply (Unusable() not empty).
    FileError Warning(const std::filesystem::path& file) const;

private:
    std::vector<std::string> words_;
    std::vector<UnusableLine> unusable_;
};
