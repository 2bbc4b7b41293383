// SPDX-License-Identifier: GPL-3.0-or-later
// The distinct words of a text: each looked up in the list once, every later occurrence
// answered with the first answer, past the growth of the table too.

#include "measure/distinctwords.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

TEST(DistinctWords, EachWordLookedUpOnceAndAnsweredAlike) {
    const struct {
        const char* name;
        std::vector<std::string> words;
    } cases[] = {
        {"none", {}},
        {"repeats", {"ab", "a", "ab", "", "b", "a", "ab", ""}},
        // Words that are prefixes of one another share bytes back to back.
        {"prefixes", {"abc", "ab", "abcd", "a", "abc", "ab", "abcd"}},
        {"past the first growth", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> words = c.words;
        if (words.empty() && std::string(c.name) != "none") {
            for (int round = 0; round < 2; ++round) {
                for (int i = 0; i < 3000; ++i) {
                    words.push_back(std::to_string(i));
                }
            }
        }
        DistinctWords distinct;
        std::map<std::string, int> lookups;
        std::map<std::string, bool> first;
        // The list holds the words of odd length.
        const auto holds = [&](std::string_view word) {
            ++lookups[std::string(word)];
            return word.size() % 2 == 1;
        };
        for (const std::string& word : words) {
            const bool isNew = !first.contains(word);
            const DistinctWords::Answer answer = distinct.Add(word, holds);
            EXPECT_EQ(answer.added, isNew) << word;
            EXPECT_EQ(answer.held, word.size() % 2 == 1) << word;
            first.emplace(word, answer.held);
        }
        EXPECT_EQ(lookups.size(), first.size());
        for (const auto& [word, count] : lookups) {
            EXPECT_EQ(count, 1) << word;
        }
    }
}

} // namespace
