// SPDX-License-Identifier: GPL-3.0-or-later
// experiment --neighbours over a run of texts: each text's mean OLD20 (over all its distinct
// words, and over those of each length) summarised over the texts that have such words, with
// the words summed; worked out from the plain reference, text by text.

#include "measure/neighbourexperiment.h"

#include "support/neighbourreference.h"
#include "support/tablefrombytes.h"
#include "support/texts.h"
#include "text/cyrillic.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct PlainRow {
    std::vector<double> means; // one a text that has such words
    long long words = 0;
};

void ExpectRow(const NeighbourExperiment::Row& got, const PlainRow& expected) {
    ShareSummary summary;
    for (const double mean : expected.means) {
        summary.Add(mean);
    }
    EXPECT_EQ(got.old20.Count(), summary.Count());
    EXPECT_NEAR(got.old20.Mean(), summary.Mean(), 1e-9);
    EXPECT_EQ(got.old20.StandardDeviation().has_value(), summary.StandardDeviation().has_value());
    if (summary.StandardDeviation()) {
        EXPECT_NEAR(*got.old20.StandardDeviation(), *summary.StandardDeviation(), 1e-9);
    }
    EXPECT_EQ(got.words, expected.words);
}

TEST(NeighbourExperiment, EachTextsMeanOld20Summarised) {
    const struct {
        const char* list;
        std::vector<const char*> texts; // each as its distinct words, upper-cased
    } cases[] = {
        {"КОТ\nКИТ\nКОД\nДОМ\nКОТЫ\nЯ\n", {}},
        {"КОТ\nКИТ\nКОД\nДОМ\nКОТЫ\nЯ\n", {"КОТ ДОМ ЖУК"}},
        // Words met again in later texts (answered from the run's cache), texts of other
        // lengths, a text without words (counts nowhere).
        {"КОТ\nКИТ\nКОД\nДОМ\nКОТЫ\nЯ\n",
         {"КОТ ДОМ ЖУК", "ЖУК КОТЫ Я", "12 ABC", "КОТ ЛЕС ДОМА ДОМ"}},
        // An empty list: no word has an OLD20, so no text counts.
        {"", {"КОТ ДОМ"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.texts));
        const EntryTable list = TableOf(W(c.list));
        const ReferenceNeighbours reference(list);
        NeighbourExperiment experiment(list);
        PlainRow all;
        std::vector<PlainRow> byLength;
        for (const char* utf8 : c.texts) {
            const std::string text = W(utf8);
            // The text's words are distinct here, each a run of letters between spaces.
            std::vector<std::string> words;
            for (std::size_t at = 0; at < text.size();) {
                const std::size_t space = std::min(text.find(' ', at), text.size());
                const std::string word = text.substr(at, space - at);
                if (!word.empty() && IsCyrLetter(word[0])) {
                    words.push_back(word);
                }
                at = space + 1;
            }
            experiment.AddText(text);
            double sum = 0;
            int measured = 0;
            std::vector<std::pair<double, int>> lengths; // sum and count per length
            for (const std::string& word : words) {
                const Neighbours found = reference.Find(word);
                if (found.closestCount == 0) {
                    continue;
                }
                sum += found.Old20();
                ++measured;
                if (lengths.size() <= word.size()) {
                    lengths.resize(word.size() + 1);
                }
                lengths[word.size()].first += found.Old20();
                ++lengths[word.size()].second;
            }
            if (measured > 0) {
                all.means.push_back(sum / measured);
                all.words += static_cast<long long>(words.size());
            }
            if (byLength.size() < lengths.size()) {
                byLength.resize(lengths.size());
            }
            for (std::size_t length = 1; length < lengths.size(); ++length) {
                if (lengths[length].second > 0) {
                    byLength[length].means.push_back(lengths[length].first /
                                                     lengths[length].second);
                    byLength[length].words += lengths[length].second;
                }
            }
        }
        ExpectRow(experiment.All(), all);
        ASSERT_LE(byLength.size(), experiment.ByLength().size());
        for (std::size_t length = 1; length < experiment.ByLength().size(); ++length) {
            SCOPED_TRACE("length " + std::to_string(length));
            ExpectRow(experiment.ByLength()[length],
                      length < byLength.size() ? byLength[length] : PlainRow{});
        }
    }
}

} // namespace
