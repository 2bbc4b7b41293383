// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/io/textinput.h"

#include "text/translation.h"

#include <cstdio>
#include <string_view>

bool TextInput::Next(std::string& text) {
    text.clear();
    if (ended_) {
        return false;
    }
    const std::size_t n = file_.Read(bytes_.get(), PieceSize);
    ended_ = n == 0;
    bytesRead_ += n;
    const std::string_view piece(bytes_.get(), n);
    if (kind_ == TextCodec::Kind::Cp1251) {
        text.assign(piece);
    } else {
        utf8_.Decode(piece, ended_, text);
        // The piece where the first bad byte shows tells what the text is; valid UTF-8
        // costs nothing.
        if (!sampled_ && utf8_.FirstBadOffset()) {
            sampled_ = true;
            for (const char c : piece) {
                const auto code = static_cast<unsigned char>(c);
                highBytes_ += code >= 0x80 ? 1 : 0;
                cp1251Letters_ += code >= 0xC0 || code == 0xA8 || code == 0xB8 ? 1 : 0;
            }
        }
    }
    return true;
}

bool TextInput::ReadsAsCp1251() const {
    // Cyrillic in UTF-8 is two bytes a letter, a lead byte of 0xD0 or 0xD1 and one below
    // 0xC0: about half its bytes beyond ASCII would be letters of Windows-1251.
    return highBytes_ > 0 && cp1251Letters_ * 10 >= highBytes_ * 8;
}

void TextInput::WarnOfBadBytes() const {
    if (const auto offset = utf8_.FirstBadOffset()) {
        const std::string text =
            Args(Tr("text", "warning: the text is not valid UTF-8 (the first bad byte is at "
                            "offset %1, counted from 0); bad bytes separate words%2"),
                 {std::to_string(*offset),
                  ReadsAsCp1251() ? Tr("text", "; its bytes read as Windows-1251 Cyrillic: give "
                                               "--encoding cp1251")
                                  : std::string()});
        std::fprintf(stderr, "murmeli-cli: %s\n", text.c_str());
    }
}

std::string ReadWholeText(const std::string& path, TextCodec::Kind kind) {
    TextInput input(path, kind);
    std::string text;
    std::string piece;
    while (input.Next(piece)) {
        text += piece;
    }
    input.WarnOfBadBytes();
    return text;
}
