// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/io/textinput.h"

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
    }
    return true;
}

void TextInput::WarnOfBadBytes() const {
    if (const auto offset = utf8_.FirstBadOffset()) {
        std::fprintf(stderr,
                     "murmeli-cli: warning: the text is not valid UTF-8 (the first bad byte is at "
                     "offset %llu, counted from 0); bad bytes separate words\n",
                     static_cast<unsigned long long>(*offset));
    }
}
