// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/cp1251.h"
#include "text/cyrillic.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

// Every byte value against the rule table: А..Я (192..223) stay and are letters; а..я
// (224..255) lose 32 and are letters; everything else (Ё 168, ё 184, Latin, NUL) stays
// and is no letter.
TEST(CyrillicRules, AllByteValues) {
    for (int code = 0; code < 256; ++code) {
        const char c = static_cast<char>(code);
        const int expectedUp = code >= 224 ? code - 32 : code;
        EXPECT_EQ(static_cast<unsigned char>(UpCaseCyr(c)), expectedUp) << code;
        EXPECT_EQ(IsCyrLetter(c), code >= 192) << code;
    }
}

TEST(CyrillicRules, NamedCharacters) {
    struct Case {
        unsigned char in;
        unsigned char up;
        bool letter;
    };
    const Case cases[] = {
        {0xFF, 0xDF, true},  // я -> Я
        {0xE0, 0xC0, true},  // а -> А
        {0xE9, 0xC9, true},  // й -> Й
        {0xFA, 0xDA, true},  // ъ -> Ъ
        {0xDF, 0xDF, true},  // Я
        {0xB8, 0xB8, false}, // ё
        {0xA8, 0xA8, false}, // Ё
        {'a', 'a', false},   {'Z', 'Z', false},   {'7', '7', false},
        {' ', ' ', false},   {'\r', '\r', false}, {'\n', '\n', false},
        {0, 0, false},       {0xB3, 0xB3, false}, // Ukrainian і
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<unsigned char>(UpCaseCyr(static_cast<char>(c.in))), c.up)
            << int(c.in);
        EXPECT_EQ(IsCyrLetter(static_cast<char>(c.in)), c.letter) << int(c.in);
    }
}

TEST(CyrillicRules, UpperCaseCyrKeepsLengthAndOtherBytes) {
    // "дом Dom 12, ёж\0я" in Windows-1251
    const std::string in("\xE4\xEE\xEC Dom 12, \xB8\xE6\0\xFF", 14);
    const std::string expected("\xC4\xCE\xCC Dom 12, \xB8\xC6\0\xDF", 14);
    EXPECT_EQ(UpperCaseCyr(in), expected);
    EXPECT_EQ(UpperCaseCyr(""), "");
}

} // namespace

namespace {

// The Windows-1251 boundary: every byte goes to its character and back; a character that
// the code page cannot hold becomes one "?", wherever it stands and however many there are,
// but for the zero-width characters, which are dropped.
TEST(Cp1251Codec, RoundTripAndUnmappableCharacters) {
    std::string all;
    for (int code = 0; code < 256; ++code) {
        all += static_cast<char>(code);
    }
    EXPECT_EQ(ToCp1251(FromCp1251(all)), all);
    EXPECT_EQ(FromCp1251("\xC4\xEE\xEC \xA8\xB8 \xB9 \x88"), QString::fromUtf8("Дом Ёё № €"));

    struct Case {
        const char* name;
        QString text;
        std::string bytes;
    };
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // a surrogate pair
    const Case cases[] = {
        {"Cyrillic and ASCII", QString::fromUtf8("Дом, ёлка: 1 house\r\n"),
         "\xC4\xEE\xEC, \xB8\xEB\xEA\xE0: 1 house\r\n"},
        {"one emoji", QString::fromUtf8("дом") + emoji + QString::fromUtf8("кот"),
         "\xE4\xEE\xEC?\xEA\xEE\xF2"},
        {"emoji first and last", emoji + QString::fromUtf8("д") + emoji, "?\xE4?"},
        {"CJK and Greek", QString::fromUtf8("数据λ"), "???"},
        {"a lone surrogate", QString(QChar(0xD800)) + QString::fromUtf8("д"), "?\xE4"},
        {"Ctrl-Z stays itself", QString(QChar(0x1A)) + emoji, "\x1A?"},
        // Zero-width characters are dropped: a word that shows whole stays whole.
        {"byte-order mark first", QString::fromUtf8("\uFEFFдом"), "\xE4\xEE\xEC"},
        {"byte-order mark inside a word", QString::fromUtf8("до\uFEFFм"), "\xE4\xEE\xEC"},
        {"zero-width space inside a word", QString::fromUtf8("до\u200Bм"), "\xE4\xEE\xEC"},
        {"joiners and word joiner", QString::fromUtf8("д\u200Cо\u200Dм\u2060"), "\xE4\xEE\xEC"},
        {"a neighbour of the zero-width block stays one ?", QString::fromUtf8("д\u200Aм\u200E"),
         "\xE4?\xEC?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToCp1251(c.text), c.bytes);
    }
}

// The built-in code page is the one Qt's own converter knows, byte for byte both ways.
TEST(Cp1251Codec, AgreesWithQtsConverter) {
    QStringDecoder decoder("windows-1251", QStringConverter::Flag::Stateless);
    QStringEncoder encoder("windows-1251", QStringConverter::Flag::Stateless);
    ASSERT_TRUE(decoder.isValid() && encoder.isValid());
    for (int code = 0; code < 256; ++code) {
        const char byte = static_cast<char>(code);
        const QString qt = decoder.decode(QByteArrayView(&byte, 1));
        EXPECT_EQ(FromCp1251(std::string(1, byte)), qt) << "byte " << code;
        EXPECT_EQ(ToCp1251(qt), std::string(1, byte)) << "byte " << code;
        EXPECT_EQ(QByteArray(encoder.encode(qt)), QByteArray(1, byte)) << "byte " << code;
    }
}

} // namespace
