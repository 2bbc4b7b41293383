// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/cp1251.h"

#include <QStringDecoder>

#include <array>
#include <cstdint>
#include <vector>

namespace {

// The two directions of the code page. The Unicode characters of Windows-1251 all lie
// below U+2200 (the highest is "™", U+2122), so the way back is a plain array too.
struct Cp1251Tables {
    std::array<char16_t, 256> unicode{};
    // code point -> byte; -1 when the code page has none, Dropped for a zero-width one
    std::vector<std::int16_t> byte;
    static constexpr std::int16_t Dropped = -2;

    Cp1251Tables() : byte(0x2200, -1) {
        // One decoder for all bytes: opening one costs far more than the decoding.
        QStringDecoder decoder("windows-1251", QStringConverter::Flag::Stateless);
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            const QString one = decoder.decode(QByteArrayView(&c, 1));
            const char16_t u = one.size() == 1 ? one[0].unicode() : u'\uFFFD';
            unicode[static_cast<std::size_t>(b)] = u;
            if (u < byte.size() && byte[u] < 0) {
                byte[u] = static_cast<std::int16_t>(b);
            }
        }
        for (char32_t u = 0; u < byte.size(); ++u) {
            if (IsZeroWidth(u)) {
                byte[u] = Dropped;
            }
        }
    }
};

const Cp1251Tables& Tables() {
    static const Cp1251Tables tables;
    return tables;
}

// A character outside the code page at units[i]: one "?" (a surrogate pair is one
// character, and i moves past it), or nothing for a zero-width one. Returns the new end
// of the output. Kept out of the loop, which then stays as tight as for clean text.
[[gnu::noinline]] char* Unmapped(const char16_t* units, std::size_t n, std::size_t& i, int b,
                                 char* out) {
    const char16_t u = units[i];
    if (b == Cp1251Tables::Dropped || u == 0xFEFF) {
        return out;
    }
    if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(units[i + 1])) {
        ++i;
    }
    *out = '?';
    return out + 1;
}

} // namespace

char Cp1251Byte(char32_t codePoint) {
    const Cp1251Tables& t = Tables();
    if (codePoint < t.byte.size() && t.byte[codePoint] >= 0) {
        return static_cast<char>(t.byte[codePoint]);
    }
    return '?';
}

std::string ToCp1251(const QString& text) {
    const std::int16_t* const byte = Tables().byte.data();
    const std::size_t known = Tables().byte.size();
    const auto* const units = reinterpret_cast<const char16_t*>(text.utf16());
    const auto n = static_cast<std::size_t>(text.size());
    std::string result(n, '\0');
    char* out = result.data();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t u = units[i];
        const int b = u < known ? byte[u] : -1;
        if (b >= 0) [[likely]] {
            *out++ = static_cast<char>(b);
        } else {
            out = Unmapped(units, n, i, b, out);
        }
    }
    result.resize(static_cast<std::size_t>(out - result.data()));
    return result;
}

QString FromCp1251(std::string_view bytes) {
    const Cp1251Tables& t = Tables();
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        *out++ = QChar(t.unicode[static_cast<unsigned char>(c)]);
    }
    return text;
}
