// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/dictionaryerror.h"
#include "measure/adaptation.h"
#include "support/fakes.h"
#include "support/wordlistfolder.h"

#include <gtest/gtest.h>

namespace {

// Each case pairs a list's bytes with the settings it must give; the edge rows fix the limits: an
// empty list gives a maximum of 2 and a minimum of 100, a 150-byte entry still caps the maximum at
// 100, an empty line makes the minimum 1, and a list of one one-letter word gives a maximum of 2.
TEST(AdaptSettingsToDictionary, Lists) {
    struct Case {
        const char* name;
        std::string dictionary;
        std::string consonants;
        std::string vowels;
        int maxLength;
        int minLength;
    };
    const Case cases[] = {
        {"worked example", W("ДОМ\nДОМА\nМАМА\n"), W("М"), W("А"), 4, 3},
        {"lower case in the file", W("дом\r\nдома\r\nмама"), W("М"), W("А"), 4, 3},
        {"empty list", "", "", "", 2, 100},
        {"ОО", W("ООООООООООО\nААААА\n"), "", W("ОО"), 11, 5},
        {"byte order, Ы before Э", W("ЯЭЭЫЫ\n"), "", W("ЫЭ"), 5, 5},
        {"every consonant once", W("БВГКО\n"), "", "", 5, 5},
        {"neither class", W("ЖЖЖЗЗЗЙЙЙЪЪЪЬЬЬ\n"), "", "", 15, 15},
        {"150 bytes", std::string(150, '\xC0') + "\n" + W("БББ\n"), "", "", 100, 3},
        {"empty entry", W("КОТ\n\nДОМ\n"), "", "", 3, 1},
        {"one letter", W("Б\n"), "", "", 2, 1},
        {"counts in proportion", W("БББББББ\nВВ\nГГГ\n"), W("БББГ"), "", 7, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoredWordList list(c.dictionary);
        // StoredWordList writes the bytes into a folder and holds that folder, a message sink and
        // a store over it; only the store is handed to the adaptation.
        auto& [folder, messages, store] = list;

        const AdaptedSettings settings = AdaptSettingsToDictionary(store);

        EXPECT_EQ(settings.consonants, c.consonants);
        EXPECT_EQ(settings.vowels, c.vowels);
        EXPECT_EQ(settings.maxLength, c.maxLength);
        EXPECT_EQ(settings.minLength, c.minLength);
    }
}

// With no list file in the folder, adaptation throws DictionaryError rather than falling back to
// any defaults.
TEST(AdaptSettingsToDictionary, MissingList) {
    WordListFolder folder;
    FakeMessageSink messages;
    DictionaryStore store(folder.Path(), messages);
    EXPECT_THROW(AdaptSettingsToDictionary(store), DictionaryError);
}

} // namespace
