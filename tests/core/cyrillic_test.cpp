#include "text/cyrillic.h"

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
        {'a', 'a', false},   {'Z', 'Z', false}, {'7', '7', false}, {' ', ' ', false},
        {'\r', '\r', false}, {'\n', '\n', false}, {0, 0, false},
        {0xB3, 0xB3, false}, // Ukrainian і
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<unsigned char>(UpCaseCyr(static_cast<char>(c.in))), c.up) << int(c.in);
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
