#include "text/cp1251.h"

#include <QStringDecoder>

#include <array>
#include <vector>

namespace {

// The two directions of the code page. The Unicode characters of Windows-1251 all lie
// below U+2200 (the highest is "™", U+2122), so the way back is a plain array too.
struct Cp1251Tables {
    std::array<char16_t, 256> unicode{};
    std::vector<unsigned char> byte; // code point -> byte
    std::vector<bool> held;          // whether the code point has a byte

    Cp1251Tables() : byte(0x2200, 0), held(0x2200, false) {
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            QStringDecoder decoder("windows-1251", QStringConverter::Flag::Stateless);
            const QString one = decoder.decode(QByteArrayView(&c, 1));
            const char16_t u = one.size() == 1 ? one[0].unicode() : u'\uFFFD';
            unicode[static_cast<std::size_t>(b)] = u;
            if (u < byte.size() && !held[u]) {
                byte[u] = static_cast<unsigned char>(b);
                held[u] = true;
            }
        }
    }
};

const Cp1251Tables& Tables() {
    static const Cp1251Tables tables;
    return tables;
}

} // namespace

char Cp1251Byte(char32_t codePoint) {
    const Cp1251Tables& t = Tables();
    if (codePoint < t.byte.size() && t.held[codePoint]) {
        return static_cast<char>(t.byte[codePoint]);
    }
    return '?';
}

std::string ToCp1251(const QString& text) {
    const Cp1251Tables& t = Tables();
    std::string result(static_cast<std::size_t>(text.size()), '\0');
    std::size_t out = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            result[out++] = static_cast<char>(u);
        } else if (u < t.byte.size() && t.held[u]) {
            result[out++] = static_cast<char>(t.byte[u]);
        } else {
            // A character outside the code page; a surrogate pair is one character.
            if (QChar::isHighSurrogate(u) && i + 1 < n && text[i + 1].isLowSurrogate()) {
                ++i;
            }
            result[out++] = '?';
        }
    }
    result.resize(out);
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
