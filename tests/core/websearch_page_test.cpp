// SPDX-License-Identifier: GPL-3.0-or-later
#include "websearch/resultpage.h"

#include "support/websearchfakes.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ResultPageReading, MarkerTable) {
    const std::string results = W("<TD><FONT size=-1>Результаты <B>1</B> - <B>10");
    const std::string approximate = W("</B> из примерно <B>");
    const std::string exact = W("</B> из <B>");
    const std::string query = W("</B> для <B>ЛАЛУ</B>");
    struct Case {
        const char* name;
        std::string page;
        bool found;
        std::string raw;
        std::int64_t count;
    };
    const Case cases[] = {
        {"approximate marker", results + approximate + "1,230" + query, true, "1,230", 1230},
        {"exact marker", results + exact + "1,230" + query, true, "1,230", 1230},
        // The approximate marker wins even when the exact one stands first.
        {"both count markers", results + exact + "5" + approximate + "7 000" + query, true, "7 000",
         7000},
        {"results marker missing", W("<P>") + approximate + "1,230" + query, false, "", 0},
        {"count markers missing", results + W("</B> всего <B>1,230") + query, false, "", 0},
        {"query marker missing", results + approximate + "1,230</B>", true, "", 0},
        {"query marker for another word", results + approximate + "1,230" + W("</B> для <B>ЛАЛА"),
         true, "", 0},
        {"query marker before the count", W("</B> для <B>ЛАЛУ") + results + approximate + "12",
         true, "", 0},
        {"no digits", results + approximate + W("много") + query, true, W("много"), 0},
        {"mark-up in the count", results + approximate + "1<I>2</I>3" + query, true, "1<I>2</I>3",
         123},
        {"above 2^31", results + approximate + "3,000,000,000" + query, true, "3,000,000,000",
         3000000000LL},
        {"beyond 64 bits", results + approximate + "99999999999999999999999" + query, true,
         "99999999999999999999999", std::numeric_limits<std::int64_t>::max()},
        // Chromium's own serialisation never matches: the markers are byte for byte.
        {"modern mark-up",
         W("<td><font size=\"-1\">Результаты <b>1</b> из примерно <b>1,230</b> "
           "для <b>ЛАЛУ</b>"),
         false, "", 0},
        {"empty page", "", false, "", 0},
    };
    for (const auto& c : cases) {
        const ResultPage page = ReadResultPage(c.page, W("ЛАЛУ"));
        EXPECT_EQ(page.found, c.found) << c.name;
        EXPECT_EQ(page.raw, c.raw) << c.name;
        EXPECT_EQ(page.count, c.count) << c.name;
    }
}

} // namespace
