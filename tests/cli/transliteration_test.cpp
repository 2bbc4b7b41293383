// SPDX-License-Identifier: GPL-3.0-or-later
// The Latin letters a voice that cannot read Cyrillic is given: GOST 7.79-2000 system B
// without its ` marks, row by row, and which voices get them.

#include "cli/speech/transliteration.h"

#include "text/cp1251.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

std::string Cp1251(const char* utf8) {
    return ToCp1251(QString::fromUtf8(utf8));
}

TEST(Transliteration, FollowsTheTableRowByRow) {
    struct Case {
        const char* cyrillic; // UTF-8 here, Windows-1251 when transliterated
        const char* latin;
    };
    const Case cases[] = {
        {"абвгдезийклмнопрстуф", "abvgdezijklmnoprstuf"},
        {"ёжхчшщюя", "yozhxchshshhyuya"},
        // ъ and ь give nothing, ы y, э e: the table's ` marks are left out
        {"объём пьеса мыло эхо", "obyom pesa mylo exo"},
        // ц is cz before e, i, j and y, c elsewhere
        {"цирк цех цыган цюрих царь конец", "czirk czex czygan czyurix car konec"},
        // Ukrainian, Belarusian, Macedonian and Serbian letters
        {"ґ є і ї ў ѓ ќ ѕ ј љ њ џ ђ ћ", "g ye i yi u g k z j l n dh dj c"},
        // a capital gives a capitalised group, a capital group within a capitalised word
        {"Жук ЖУК Щи ЩИ Я Ёж ЦИРК", "Zhuk ZHUK Shhi SHHI Ya Yozh CZIRK"},
        // the rest passes through, lines and all
        {"Огат, ит!\r\n\n 12 Latin «а»", "Ogat, it!\r\n\n 12 Latin \xAB"
                                         "a\xBB"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cyrillic);
        EXPECT_EQ(TransliterateToLatin(Cp1251(c.cyrillic)), c.latin);
    }
}

TEST(Transliteration, OnlyVoicesOfLanguagesWrittenInCyrillicReadIt) {
    for (const char* reads :
         {"ru", "ru-lv", "uk", "be", "bg", "mk", "sr", "kk", "ky", "tt", "ba", "cv", "uz"}) {
        EXPECT_TRUE(ReadsCyrillic(reads)) << reads;
    }
    for (const char* latin : {"en", "en-gb", "en-us", "de", "fr", "hr", "bs", "pl", "cs", "ja", "",
                              "r", "rus", "run"}) {
        EXPECT_FALSE(ReadsCyrillic(latin)) << latin;
    }
}

} // namespace
