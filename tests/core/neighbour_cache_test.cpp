// SPDX-License-Identifier: GPL-3.0-or-later
// The cache experiment --neighbours keeps over a run: answers as the index gives them, in
// the order asked, whatever was kept before and whatever the budget.

#include "measure/neighbourcache.h"

#include "support/neighbourreference.h"
#include "support/tablefrombytes.h"
#include "support/texts.h"

#include <gtest/gtest.h>

namespace {

TEST(NeighbourCache, AnswersAsTheIndexWithinAndPastItsBudget) {
    const EntryTable table = TableOf(W("КОТ\nКИТ\nКОД\nТОК\nКОТЫ\nОТ\nДОМ\nСКОТИНА\n"));
    const NeighbourIndex index(table);
    // Texts of distinct words, in turn: new words, words met before among new ones, and a
    // word met before alone.
    const std::vector<std::vector<std::string>> texts = {
        {W("КОТ"), W("ЖУК"), W("ДОМА"), W("К")},
        {W("ЖУК"), W("СЛОН"), W("КОТ"), W("КОТЫ"), W("ТОК")},
        {W("К")},
        {},
    };
    const struct {
        std::size_t budget;
        std::size_t kept; // at the end
    } cases[] = {{0, 0}, {3, 3}, {5, 5}, {NeighbourCache::DefaultBudget, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE("budget " + std::to_string(c.budget));
        NeighbourCache cache(index, c.budget);
        for (const std::vector<std::string>& words : texts) {
            const std::vector<Neighbours> found = cache.Find(words);
            ASSERT_EQ(found.size(), words.size());
            for (std::size_t i = 0; i < words.size(); ++i) {
                EXPECT_EQ(found[i], index.Find(words[i])) << "word " << i;
            }
            EXPECT_LE(cache.Size(), c.budget);
        }
        EXPECT_EQ(cache.Size(), c.kept);
    }
}

} // namespace
