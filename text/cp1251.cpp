#include "text/cp1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
constexpr char Substitute = '\x1A'; // what the ICU converter writes for a missing character
}

std::string ToCp1251(const QString& text) {
    QStringEncoder encoder("windows-1251", QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    if (!bytes.contains(Substitute)) {
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    // Some character could not be held (or the text holds U+001A itself): convert one
    // code point at a time so that only the missing ones become "?".
    std::string result;
    result.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width =
            (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2
                                                                                               : 1;
        const QStringView one = QStringView(text).mid(i, width);
        if (one.size() == 1 && one[0].unicode() == 0x1A) {
            result += Substitute;
        } else {
            QStringEncoder single("windows-1251", QStringConverter::Flag::Stateless);
            const QByteArray b = single.encode(one);
            result += (b.size() == 1 && b[0] != Substitute) ? b[0] : '?';
        }
        i += width;
    }
    return result;
}

QString FromCp1251(std::string_view bytes) {
    QStringDecoder decoder("windows-1251", QStringConverter::Flag::Stateless);
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}
