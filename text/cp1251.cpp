// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/cp1251.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace {

// The characters of bytes 0x80..0xFF (below them each byte is its own character), as the
// windows-1251 converter of Qt's ICU gives them, byte 0x98, which Windows leaves unassigned,
// as U+0098. Built in, so that a program that only writes Windows-1251 never loads ICU
// (about 1 MB of the window's memory at idle).
constexpr std::array<char16_t, 128> HighHalf = {
    u'\u0402', u'\u0403', u'\u201A', u'\u0453', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u20AC', u'\u2030', u'\u0409', u'\u2039', u'\u040A', u'\u040C', u'\u040B', u'\u040F',
    u'\u0452', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u0098', u'\u2122', u'\u0459', u'\u203A', u'\u045A', u'\u045C', u'\u045B', u'\u045F',
    u'\u00A0', u'\u040E', u'\u045E', u'\u0408', u'\u00A4', u'\u0490', u'\u00A6', u'\u00A7',
    u'\u0401', u'\u00A9', u'\u0404', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u0407',
    u'\u00B0', u'\u00B1', u'\u0406', u'\u0456', u'\u0491', u'\u00B5', u'\u00B6', u'\u00B7',
    u'\u0451', u'\u2116', u'\u0454', u'\u00BB', u'\u0458', u'\u0405', u'\u0455', u'\u0457',
    u'\u0410', u'\u0411', u'\u0412', u'\u0413', u'\u0414', u'\u0415', u'\u0416', u'\u0417',
    u'\u0418', u'\u0419', u'\u041A', u'\u041B', u'\u041C', u'\u041D', u'\u041E', u'\u041F',
    u'\u0420', u'\u0421', u'\u0422', u'\u0423', u'\u0424', u'\u0425', u'\u0426', u'\u0427',
    u'\u0428', u'\u0429', u'\u042A', u'\u042B', u'\u042C', u'\u042D', u'\u042E', u'\u042F',
    u'\u0430', u'\u0431', u'\u0432', u'\u0433', u'\u0434', u'\u0435', u'\u0436', u'\u0437',
    u'\u0438', u'\u0439', u'\u043A', u'\u043B', u'\u043C', u'\u043D', u'\u043E', u'\u043F',
    u'\u0440', u'\u0441', u'\u0442', u'\u0443', u'\u0444', u'\u0445', u'\u0446', u'\u0447',
    u'\u0448', u'\u0449', u'\u044A', u'\u044B', u'\u044C', u'\u044D', u'\u044E', u'\u044F',
};

// The two directions of the code page. The Unicode characters of Windows-1251 all lie
// below U+2200 (the highest is "™", U+2122), so the way back is a plain array too.
struct Cp1251Tables {
    std::array<char16_t, 256> unicode{};
    // code point -> byte; -1 when the code page has none, Dropped for a zero-width one
    std::vector<std::int16_t> byte;
    static constexpr std::int16_t Dropped = -2;

    Cp1251Tables() : byte(0x2200, -1) {
        for (int b = 0; b < 256; ++b) {
            const char16_t u =
                b < 128 ? static_cast<char16_t>(b) : HighHalf[static_cast<std::size_t>(b - 128)];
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
