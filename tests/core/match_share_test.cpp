// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/matchshare.h"
#include "measure/texttally.h"
#include "support/fakes.h"
#include "support/wordlistfolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// The window's count of a text: the words found in the order of the text, each time it
// comes, and the counts the tool's tally gives for the same text, whole or in pieces.
TEST(MatchText, Texts) {
    struct Case {
        const char* name;
        std::string text;
        int total;
        std::vector<std::string> found;
        std::optional<std::int64_t> share;
    };
    const std::string kot = W("КОТ");
    const std::string dom = W("ДОМ");
    const Case cases[] = {
        {"repeats and order", W("Кот дом, кот! мир"), 4, {kot, dom, kot}, 75},
        {"none found", W("мир лес"), 2, {}, 0},
        {"a third", W("кот мир лес"), 3, {kot}, 33},
        {"separators only", "house 12, -- \r\n", 0, {}, std::nullopt},
        {"empty text", "", 0, {}, std::nullopt},
        {"word at the end without separator", W("мир-дом"), 2, {dom}, 50},
    };
    StoredWordList list(W("КОТ\r\nДОМ\n"));
    list.store.LoadDictionary();
    const EntryTable& dictionary = list.store.Dictionary();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextMatches matches = MatchText(c.text, dictionary);
        EXPECT_EQ(matches.counts.total, c.total);
        EXPECT_EQ(matches.counts.matched, static_cast<int>(c.found.size()));
        EXPECT_EQ(matches.found, c.found);
        EXPECT_EQ(matches.counts.Share(), c.share);

        TextTally tally(dictionary);
        for (std::size_t at = 0; at < c.text.size(); at += 3) {
            tally.Add(std::string_view(c.text).substr(at, 3));
        }
        tally.Finish();
        EXPECT_EQ(tally.Occurrences().total, matches.counts.total);
        EXPECT_EQ(tally.Occurrences().matched, matches.counts.matched);
    }
}
