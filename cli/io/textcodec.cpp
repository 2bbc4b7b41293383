// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/io/textcodec.h"

#include "text/cp1251.h"
#include "text/utf8decoder.h"

TextCodec TextCodec::FromArguments(const Arguments& arguments) {
    const int choice = arguments.Choice("--encoding", EncodingNames, 0);
    // Choice gives the index into EncodingNames, and 0 when the option is absent: 0 and 1
    // ("utf-8", "utf8") mean UTF-8, and 2 and 3 mean Windows-1251.
    return TextCodec(choice < 2 ? Kind::Utf8 : Kind::Cp1251);
}

std::string TextCodec::Decode(std::string_view bytes) const {
    // Windows-1251 is already the encoding used inside, so the bytes are copied as they are.
    if (kind_ == Kind::Cp1251) {
        return std::string(bytes);
    }
    std::string text;
    text.reserve(bytes.size());
    Utf8Decoder().Decode(bytes, true, text);
    return text;
}

std::string TextCodec::Encode(std::string_view text) const {
    const std::string_view lineEnd = kind_ == Kind::Utf8 ? "\n" : "\r\n";
    std::string lines;
    lines.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR directly before an LF is dropped and the LF becomes this encoding's line end; a
        // lone CR is kept. For example, "a\r\nb\n" gives "a\r\nb\r\n" for Windows-1251 and
        // "a\nb\n" for UTF-8.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue; // the LF that follows gives the line end
        }
        if (text[i] == '\n') {
            lines += lineEnd;
        } else {
            lines += text[i];
        }
    }
    if (kind_ == Kind::Cp1251) {
        return lines;
    }
    // The line ends are set before conversion, so this step only turns the Windows-1251 letters
    // into UTF-8.
    const QByteArray utf8 = FromCp1251(lines).toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}
