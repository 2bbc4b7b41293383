// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of a command read as it comes: a file or standard input, in pieces of 1 MB,
// each decoded to Windows-1251 (UTF-8 decoding carries a sequence cut at the end of a piece
// over to the next one), and a warning once the whole input is read when it was not UTF-8.

#include "cli/io/inputfile.h"
#include "cli/io/textcodec.h"
#include "text/utf8decoder.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class TextInput {
public:
    TextInput(const std::string& path, TextCodec::Kind kind) : file_(path), kind_(kind) {}

    // The next piece of the text, Windows-1251 (empty only at the end of the input; a
    // piece may be empty before that while a cut UTF-8 sequence waits for its end).
    bool Next(std::string& text);

    // The bytes read so far.
    std::uint64_t BytesRead() const { return bytesRead_; }

    // Once the input has been read: a warning on standard error when it was not UTF-8,
    // suggesting --encoding cp1251 when the bytes beyond ASCII of the piece where the first
    // bad byte showed are nearly all letters of Windows-1251 (А..я, Ё, ё).
    void WarnOfBadBytes() const;

private:
    static constexpr std::size_t PieceSize = std::size_t{1} << 20;

    InputFile file_;
    TextCodec::Kind kind_;
    Utf8Decoder utf8_;
    // Left as the allocator gives it: only the pages a read fills are touched (zeroing the
    // whole megabyte was most of the time a short text took to read).
    std::unique_ptr<char[]> bytes_ = std::make_unique_for_overwrite<char[]>(PieceSize);
    bool ended_ = false;
    std::uint64_t bytesRead_ = 0;
    // Of the piece of UTF-8 input where the first bad byte showed: the bytes beyond ASCII,
    // and those that are letters in Windows-1251.
    bool sampled_ = false;
    std::uint64_t highBytes_ = 0;
    std::uint64_t cp1251Letters_ = 0;

    bool ReadsAsCp1251() const;
};

// The whole text of a file (or standard input for "-"), Windows-1251, with the warning
// match gives when it was not valid in its encoding.
std::string ReadWholeText(const std::string& path, TextCodec::Kind kind);
