// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's catalogues: the language the environment asks for, the plural forms of a
// count in English and Russian, and the substitution of a message's arguments.

#include "cli/io/progressline.h"
#include "text/translation.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

std::string LanguageOf(const std::map<std::string, std::string>& environment) {
    return ChosenLanguage([&](const char* name) -> const char* {
        const auto it = environment.find(name);
        return it == environment.end() ? nullptr : it->second.c_str();
    });
}

TEST(Translation, TheLanguageIsReadAsGettextReadsIt) {
    const struct {
        std::map<std::string, std::string> environment;
        std::string language;
    } cases[] = {
        {{}, ""},
        {{{"LANG", "ru_RU.UTF-8"}}, "ru"},
        {{{"LANG", "ru_RU"}}, "ru"},
        {{{"LANG", "ru"}}, "ru"},
        {{{"LANG", "ru_UA.UTF-8@euro"}}, "ru"},
        {{{"LANG", "C.UTF-8"}}, ""},
        {{{"LANG", "POSIX"}}, ""},
        {{{"LANG", "de_DE.UTF-8"}}, ""}, // no catalogue: English
        {{{"LANG", "xx_YY.UTF-8"}}, ""},
        // LC_ALL before LC_MESSAGES before LANG; an empty one counts as unset.
        {{{"LC_ALL", "C.UTF-8"}, {"LANG", "ru_RU.UTF-8"}}, ""},
        {{{"LC_ALL", ""}, {"LANG", "ru_RU.UTF-8"}}, "ru"},
        {{{"LC_MESSAGES", "ru_RU.UTF-8"}, {"LANG", "C.UTF-8"}}, "ru"},
        {{{"LC_ALL", "ru_RU.UTF-8"}, {"LC_MESSAGES", "C"}}, "ru"},
        // LANGUAGE's list comes first, unless the locale is C; English in it is English.
        {{{"LANGUAGE", "ru"}, {"LANG", "de_DE.UTF-8"}}, "ru"},
        {{{"LANGUAGE", "de:ru:en"}, {"LANG", "de_DE.UTF-8"}}, "ru"},
        {{{"LANGUAGE", "en:ru"}, {"LANG", "ru_RU.UTF-8"}}, ""},
        {{{"LANGUAGE", "en_GB"}, {"LANG", "ru_RU.UTF-8"}}, ""},
        {{{"LANGUAGE", "ru"}, {"LANG", "C.UTF-8"}}, ""},
        {{{"LANGUAGE", "ru"}}, ""},
        {{{"LANGUAGE", "de"}, {"LANG", "ru_RU.UTF-8"}}, "ru"},
        {{{"LANGUAGE", ""}, {"LANG", "ru_RU.UTF-8"}}, "ru"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& [name, value] : c.environment) {
            shown += name + "=" + value + " ";
        }
        EXPECT_EQ(LanguageOf(c.environment), c.language) << shown;
    }
}

TEST(Translation, ArgumentsAreSubstitutedOnceAndByteForByte) {
    EXPECT_EQ(Args("cannot read %1: %2", {"a%2b", "why"}), "cannot read a%2b: why");
    EXPECT_EQ(Args("%2 before %1", {"one", "two"}), "two before one");
    EXPECT_EQ(Args("100% sure, %3 kept", {"x"}), "100% sure, %3 kept");
    EXPECT_EQ(Args("file %1", {"\xff\xfe.txt"}), "file \xff\xfe.txt");
}

// The forms of "%n of %2 pseudo-words meet the constraints" and of the removed words:
// English has two, Russian three (1 and 21; 2 and 22; 5 and 11).
TEST(Translation, CountsTakeTheirPluralForms) {
    const char* const context = "pseudowords";
    const char* const met = "template %1: %n of %2 pseudo-words meet the constraints%3";
    const char* const removed = " less %n removed word(s)";
    const int counts[] = {1, 2, 5, 11, 21, 22};

    ASSERT_EQ(LanguageInUse(), "");
    const char* const englishRemoved[] = {" less 1 removed word",   " less 2 removed words",
                                          " less 5 removed words",  " less 11 removed words",
                                          " less 21 removed words", " less 22 removed words"};
    for (std::size_t i = 0; i < std::size(counts); ++i) {
        EXPECT_EQ(Tr("help", removed, nullptr, counts[i]), englishRemoved[i]);
        EXPECT_EQ(Tr(context, met, nullptr, counts[i]),
                  "template %1: " + std::to_string(counts[i]) +
                      " of %2 pseudo-words meet the constraints%3");
    }

    ASSERT_TRUE(UseLanguage("ru"));
    EXPECT_EQ(LanguageInUse(), "ru");
    const char* const russianMet[] = {"шаблон %1: ограничениям отвечает 1 псевдослово из %2%3",
                                      "шаблон %1: ограничениям отвечают 2 псевдослова из %2%3",
                                      "шаблон %1: ограничениям отвечают 5 псевдослов из %2%3",
                                      "шаблон %1: ограничениям отвечают 11 псевдослов из %2%3",
                                      "шаблон %1: ограничениям отвечает 21 псевдослово из %2%3",
                                      "шаблон %1: ограничениям отвечают 22 псевдослова из %2%3"};
    for (std::size_t i = 0; i < std::size(counts); ++i) {
        EXPECT_EQ(Tr(context, met, nullptr, counts[i]), russianMet[i]) << counts[i];
    }
    // A message the catalogue lacks stays English.
    EXPECT_EQ(Tr("nowhere", "no such message"), "no such message");
    EXPECT_EQ(QTr("file", "cannot read %1: %2"), QStringLiteral("не удаётся прочитать %1: %2"));
}

TEST(Translation, ALanguageWithoutACatalogueChangesNothing) {
    const std::string before = LanguageInUse();
    EXPECT_FALSE(UseLanguage("xx"));
    EXPECT_FALSE(UseLanguage(""));
    EXPECT_EQ(LanguageInUse(), before);
}

// The progress line in Russian on a terminal 30 columns wide: cut to 29 characters (not
// bytes), never inside a letter, and erased over all of them.
TEST(Translation, TheProgressLineCountsCharactersNotBytes) {
    ASSERT_TRUE(UseLanguage("ru"));
    double now = 100;
    std::vector<std::string> writes;
    {
        ProgressLine line(
            "experiment", "texts", ProgressLine::Measure::Count, 1000, [&] { return now; },
            [&](std::string_view bytes) { writes.emplace_back(bytes); }, 30);
        for (int step = 1; step <= 500; ++step) {
            now = 100 + step * 0.01;
            line.Update(static_cast<std::uint64_t>(step));
        }
        EXPECT_NE(line.Text(500, 5).find("текстов"), std::string::npos) << line.Text(500, 5);
    }
    ASSERT_GE(writes.size(), 2u);
    const auto characters = [](std::string_view text) {
        return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    };
    std::size_t widest = 0;
    for (std::size_t k = 0; k + 1 < writes.size(); ++k) {
        const std::string& drawn = writes[k];
        ASSERT_EQ(drawn.front(), '\r');
        EXPECT_LT(characters(drawn) - 1, 30u) << drawn;
        EXPECT_TRUE(QString::fromUtf8(drawn).toUtf8() == QByteArray::fromStdString(drawn))
            << "a letter cut in two: " << drawn;
        widest = std::max(widest, characters(drawn) - 1);
    }
    // The erasing write: a carriage return, spaces over every column shown, another return.
    const std::string& erased = writes.back();
    std::string blank(widest + 2, ' ');
    blank.front() = '\r';
    blank.back() = '\r';
    EXPECT_EQ(erased, blank);
}

} // namespace
