// SPDX-License-Identifier: GPL-3.0-or-later
// The entry index against the table it was built of: a probe answers the first slot that
// holds the word, or -1, whether the index was built on one thread or on two.
#include "dictionary/entryindex.h"
#include "support/tablefrombytes.h"
#include "support/texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(EntryIndex, ProbesAnswerTheFirstSlotOrNone) {
    struct Probe {
        std::string word;
        int slot;
    };
    struct Case {
        const char* name;
        std::string list;
        std::vector<Probe> probes;
    };
    // Runs of x around the 16 bytes that one multiplication hashes, the last one at the
    // very end of the text, where fewer than 16 bytes follow an entry's start.
    const auto xs = [](std::size_t n) { return std::string(n, 'x'); };
    const std::string middle = xs(20) + "a" + xs(20);
    const Case cases[] = {
        {"repeats answer their first slot",
         W("кот\nдом\nКОТ\nдом\n"),
         {{W("КОТ"), 0}, {W("ДОМ"), 1}, {W("кот"), -1}, {W("ЛЕС"), -1}}},
        {"the empty entry", W("кот\n\n\nдом"), {{"", 1}, {W("ДОМ"), 3}, {" ", -1}}},
        {"prefixes and extensions are other words",
         W("кот\nкоты\n"),
         {{W("КО"), -1}, {W("КОТЫ"), 1}, {W("КОТЫЫ"), -1}, {W("КОТ") + "\r", -1}}},
        {"zero bytes, equal to the padding of a short word",
         std::string("ab\nab\0\n\0\n", 9),
         {{"ab", 0},
          {std::string("ab\0", 3), 1},
          {std::string("\0", 1), 2},
          {"", -1},
          {std::string("ab\0\0", 4), -1}}},
        {"lengths around 16, in the text and at its end",
         xs(15) + "\n" + xs(16) + "\n" + xs(17) + "\n" + xs(32) + "\n" + xs(33) + "\n" + xs(14),
         {{xs(14), 5},
          {xs(15), 0},
          {xs(16), 1},
          {xs(17), 2},
          {xs(32), 3},
          {xs(33), 4},
          {xs(18), -1},
          {xs(15) + "y", -1},
          {std::string("y").append(xs(16)), -1}}},
        {"long entries that differ in one middle byte",
         xs(41) + "\n" + middle + "\n",
         {{middle, 1}, {xs(41), 0}, {xs(20) + "b" + xs(20), -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EntryTable table = TableOf(c.list);
        for (const bool twoThreads : {false, true}) {
            SCOPED_TRACE(twoThreads ? "two threads" : "one thread");
            EntryIndex index;
            EXPECT_FALSE(index.Built());
            index.Build(table, std::string_view(table[0].data(), c.list.size()), twoThreads);
            EXPECT_TRUE(index.Built());
            for (const Probe& probe : c.probes) {
                EXPECT_EQ(index.Find(table, probe.word), probe.slot) << probe.word;
            }
        }
    }
}

} // namespace
