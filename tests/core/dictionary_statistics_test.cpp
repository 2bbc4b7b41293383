// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/dictionaryerror.h"
#include "measure/matchstatistics.h"
#include "support/fakes.h"
#include "support/wordlistfolder.h"

#include <gtest/gtest.h>

namespace {

// The expected heading lines are built with W, so they hold Windows-1251 bytes, as the view's
// lines do.
std::string TotalLine(int total) {
    return W("Всего слов в сгенерённом тексте: ") + std::to_string(total);
}

// The share is a whole percent, e.g. MatchLine(3, 75) is the line for 3 of 4 words matched.
std::string MatchLine(int matched, int share) {
    return W("Совпало с реальными словами: ") + std::to_string(matched) + " (" +
           std::to_string(share) + "%)";
}

// This line stands in place of the match line when the text holds no Cyrillic word at all, as the
// Latin-only case shows with a total of 0.
const std::string NoWordsLine = W("Из-за отсутствия слов в словаре совпадения не обнаружены");

TEST(MatchStatistics, Texts) {
    struct Case {
        const char* name;
        std::string dictionary;
        std::string text;
        std::string line1;
        int total;
        std::vector<std::string> listed;
    };
    const std::string dom = W("ДОМ");
    // Since ё is no letter of the statistic, it splits a word: "ёлка" is counted as ЛКА. An empty
    // list still counts the text's words, giving 0 of 2 and 0%.
    const Case cases[] = {
        {"every occurrence",
         W("ДОМ\r\n"),
         W("дом, Дом дом."),
         MatchLine(3, 100),
         3,
         {dom, dom, dom}},
        {"hyphen separates",
         W("северо\nзапад\n"),
         W("северо-запад"),
         MatchLine(2, 100),
         2,
         {W("СЕВЕРО"), W("ЗАПАД")}},
        {"ё separates", W("ЛКА\n"), W("ёлка"), MatchLine(1, 100), 1, {W("ЛКА")}},
        {"last word without separator", W("КОТ\n"), W("дом кот"), MatchLine(1, 50), 2, {W("КОТ")}},
        {"order of the text",
         W("КОТ\nДОМ\n"),
         W("Кот!\r\nдом? мир, кот"),
         MatchLine(3, 75),
         4,
         {W("КОТ"), dom, W("КОТ")}},
        {"Latin only", W("ДОМ\n"), "house 12, cat.\r\n", NoWordsLine, 0, {}},
        {"empty dictionary", "", W("дом кот"), MatchLine(0, 0), 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoredWordList list(c.dictionary);
        auto& [folder, messages, store] = list;
        FakeResultsView view;
        // The old line must go: the line count checked below leaves no room for it, so the view is
        // cleared before the report is written.
        view.Append("old line");

        MatchStatistics(c.text, store, view, messages);

        // Three heading lines (total, match, blank), then one body line for each matched
        // occurrence, upper-cased, in the order of the text, repeats included.
        ASSERT_EQ(view.LineCount(), 3 + static_cast<int>(c.listed.size()));
        EXPECT_EQ(view.Line(0), TotalLine(c.total));
        EXPECT_EQ(view.Line(1), c.line1);
        EXPECT_EQ(view.Line(2), "");
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(view.lines[static_cast<std::size_t>(i)].format, HeadingFormat) << i;
        }
        for (std::size_t i = 0; i < c.listed.size(); ++i) {
            EXPECT_EQ(view.lines[3 + i].text, c.listed[i]) << i;
            EXPECT_EQ(view.lines[3 + i].format, BodyFormat) << i;
        }
        // After the report, the view is left in the body format and shown exactly once, and
        // success raises no message.
        EXPECT_EQ(view.format, BodyFormat);
        EXPECT_EQ(view.shown, 1);
        EXPECT_TRUE(messages.messages.empty());
    }
}

// 100 / total, times matched, in the 80-bit format, a half to the even neighbour. In
// double precision 21 of 168, 15 of 24 and 11 of 88 would give 12, 63 and 13.
TEST(MatchStatistics, Share) {
    struct Case {
        int total;
        int matched;
        std::int64_t share;
    };
    // Worked halves: 5 of 8 is 12.5 times 5, i.e. 62.5, which goes to 62; 3 of 8 is 37.5, which
    // goes to 38; 1 of 200 is 0.5, which goes to 0; 3 of 200 is 1.5, which goes to 2.
    const Case cases[] = {
        {3, 1, 33}, {8, 1, 12}, {8, 3, 38}, {88, 11, 12}, {168, 21, 13}, {24, 15, 62}, {3, 3, 100},
        {2, 1, 50}, {8, 5, 62}, {8, 7, 88}, {1, 0, 0},    {1000, 5, 0},  {200, 1, 0},  {200, 3, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchShare(c.matched, c.total), c.share) << c.matched << "/" << c.total;
    }
}

// An empty text gets only a warning box; the view keeps its old line and is not shown.
TEST(MatchStatistics, EmptyTextShowsTheBoxOnly) {
    // Loading here would throw, so the test also proves the empty text is checked before the store
    // is asked for the list.
    WordListFolder folder; // no "dic.txt": nothing may be loaded either
    FakeMessageSink messages;
    DictionaryStore store(folder.Path(), messages);
    FakeResultsView view;
    view.Append("old line");

    MatchStatistics("", store, view, messages);

    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text,
              W("Вы ещё не сгенерили псевдотекст который желаете проверить"));
    EXPECT_EQ(messages.messages[0].caption, W("Нечего искать"));
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
    ASSERT_EQ(view.LineCount(), 1);
    EXPECT_EQ(view.Line(0), "old line");
    EXPECT_EQ(view.shown, 0);
}

// A missing list throws before any change to the view: its line, its heading format and its shown
// count all stay as set.
TEST(MatchStatistics, MissingListEndsBeforeTheViewIsTouched) {
    WordListFolder folder;
    FakeMessageSink messages;
    DictionaryStore store(folder.Path(), messages);
    FakeResultsView view;
    view.Append("old line");
    view.SetFormat(HeadingFormat);

    EXPECT_THROW(MatchStatistics(W("дом"), store, view, messages), DictionaryError);

    ASSERT_EQ(view.LineCount(), 1);
    EXPECT_EQ(view.Line(0), "old line");
    EXPECT_EQ(view.format, HeadingFormat);
    EXPECT_EQ(view.shown, 0);
}

// A held list is used as it is; the file is read only while nothing is held.
TEST(MatchStatistics, LoadsOnlyWhenNothingIsHeld) {
    StoredWordList list(W("дом\n"));
    auto& [folder, messages, store] = list;
    FakeResultsView view;
    MatchStatistics(W("дом"), store, view, messages);
    EXPECT_EQ(view.Line(1), MatchLine(1, 100));

    // Rewriting the file to hold only КОТ changes nothing, because the store still holds the list
    // read by the first call.
    folder.Write(W("кот\n"));
    MatchStatistics(W("дом"), store, view, messages);
    EXPECT_EQ(view.Line(1), MatchLine(1, 100));
}

} // namespace
