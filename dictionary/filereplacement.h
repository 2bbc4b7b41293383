// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a file anew so that it is never seen half-written, and stays written.
//
// The new content goes to a temporary file beside the old one, named for the process that
// makes it, "<name>.murmeli-PID-XXXXXX" (six letters or digits), which takes the old file's
// permissions (and, when the program runs as root, its owner and group), is synced to disk
// and then renamed over the old file; the folder is synced after the rename, so that a
// power loss cannot bring the old file back. Only a regular file is replaced, or one made
// where there is none; a symbolic link the user made to a regular file of their own has the
// file it points to replaced, and anything else is refused (text/regularfile.h). On any
// failure the old file is left as it was, the temporary file is removed and a FileError
// names the file, or the folder when it is the folder that refuses the temporary file.
// A caller holds the file's FileLock: then temporary files of a replacement of the same
// file that a killed program left behind (its process gone, or of the unnumbered pattern of
// earlier versions) are removed after a successful one; nothing else is, and never the
// temporary file of a program still running.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string_view>
#include <variant>
#include <vector>

// The bytes of a file from an offset to its end, or up to an end offset.
struct FileTail {
    std::filesystem::path file;
    std::uint64_t offset = 0;
    std::uint64_t end = std::numeric_limits<std::uint64_t>::max();
};

// A piece of new content: bytes in memory, or bytes of a file.
using ContentPiece = std::variant<std::string_view, FileTail>;

// Writes content, then the tail when one is given (read from its file while the old file
// is still in place), as the new content of file.
void ReplaceFileContent(const std::filesystem::path& file, std::string_view content,
                        const FileTail* tail = nullptr);
// Writes the pieces in order as the new content of file; the pieces of files are read
// while the old file is still in place.
void ReplaceFileContent(const std::filesystem::path& file, const std::vector<ContentPiece>& pieces);
