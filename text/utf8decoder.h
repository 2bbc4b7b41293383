// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// UTF-8 input to Windows-1251, in pieces.
//
// Each piece of the input is decoded as it comes; a sequence that the end of a piece cuts
// off is kept and finished with the next piece, so the result does not depend on where
// the input was cut. A character Windows-1251 cannot hold becomes "?", and so does each
// bad byte sequence (a stray or missing continuation byte, an over-long form, a surrogate,
// a code point past U+10FFFF, a sequence cut off by the end of the input): bad bytes
// separate words like any other character outside the letters. Zero-width characters (a
// byte-order mark anywhere, zero-width spaces and joiners) are dropped. The offset of the
// first bad sequence is remembered.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What bytes are as UTF-8: whether they are valid UTF-8 as a whole (no bad sequence, as the
// decoder tells them, and none cut off at the end), where the first bad one starts, and
// whether they hold Cyrillic in two-byte sequences (U+0400..U+04FF, lead bytes D0..D3).
// Text that is both valid and Cyrillic is taken for UTF-8 where the encoding is told from
// the bytes: Russian text in Windows-1251 is almost never valid UTF-8. The look stops at the
// first bad sequence.
struct Utf8Look {
    bool valid = true;
    bool cyrillic = false;
    std::size_t firstBad = 0; // when not valid
    bool LooksUtf8() const { return valid && cyrillic; }
};
Utf8Look LookAsUtf8(std::string_view bytes);

// Decodes bytes that LookAsUtf8 found valid, in place (the text never grows), as Utf8Decoder
// decodes them; returns the decoded size.
std::size_t DecodeValidUtf8InPlace(char* text, std::size_t size);

class Utf8Decoder {
public:
    // Decodes the next piece of the input and appends it to out; last marks the end of the
    // input.
    void Decode(std::string_view piece, bool last, std::string& out);

    // The byte offset in the whole input (from 0) of the first bad sequence, if any.
    std::optional<std::uint64_t> FirstBadOffset() const { return firstBad_; }

private:
    // Decodes bytes (whose first byte is at input offset offset_) up to a sequence cut off
    // at their end (unless last); returns how many bytes were used.
    std::size_t Run(std::string_view bytes, bool last, std::string& out);

    std::string pending_; // the start of a sequence cut off by the end of the last piece
    std::uint64_t offset_ = 0;
    std::optional<std::uint64_t> firstBad_;
};
