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

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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
