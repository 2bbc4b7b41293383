// SPDX-License-Identifier: GPL-3.0-or-later
// The word list reader's byte steps: every twin (SSE2 where the machine has it, and the
// portable one) against a plain byte-by-byte reading of the same bytes; and the bound on
// the bytes held, in pieces of any size, against the plain reading.

#include "dictionary/linescan.h"
#include "dictionary/longlines.h"
#include "support/plainwordlist.h"
#include "support/tablefrombytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

template <typename Scan> class LineScanTest : public ::testing::Test {};

#if defined(__SSE2__)
using Twins = ::testing::Types<PortableLineScan, Sse2LineScan>;
#else
using Twins = ::testing::Types<PortableLineScan>;
#endif
TYPED_TEST_SUITE(LineScanTest, Twins);

// Bytes that the reader treats each in its own way, and a few others.
std::string RandomBytes(std::mt19937& random, std::size_t n) {
    static const char Special[] = {'\n',   '\r', '\x1A', '\xE0', '\xFF', '\xC0', '\xDF',
                                   '\xB8', 'a',  'Z',    '\0',   '\x7F', '\x80'};
    std::string bytes(n, '\0');
    for (char& c : bytes) {
        c = random() % 2 == 0 ? Special[random() % sizeof Special]
                              : static_cast<char>(random() % 256);
    }
    return bytes;
}

TYPED_TEST(LineScanTest, BlockMarksAndUpperCase) {
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        std::string block = RandomBytes(random, 64);
        BlockMarks expected;
        std::string upper = block;
        for (int i = 0; i < 64; ++i) {
            const std::uint64_t bit = std::uint64_t{1} << i;
            expected.lfs |= block[i] == '\n' ? bit : 0;
            expected.crs |= block[i] == '\r' ? bit : 0;
            expected.ctrlZs |= block[i] == '\x1A' ? bit : 0;
            const auto c = static_cast<unsigned char>(block[i]);
            if (c >= 0xE0) { // а..я
                upper[i] = static_cast<char>(c - 32);
            }
        }
        const BlockMarks marks = TypeParam::Marks(block.data());
        EXPECT_EQ(marks.lfs, expected.lfs);
        EXPECT_EQ(marks.crs, expected.crs);
        EXPECT_EQ(marks.ctrlZs, expected.ctrlZs);
        TypeParam::UpCaseBlock(block.data());
        EXPECT_EQ(block, upper);
    }
}

TYPED_TEST(LineScanTest, CountLineEnds) {
    std::mt19937 random(11);
    // Long enough for the lanes of 255 blocks to be summed more than once.
    for (const std::size_t n : {0u, 1u, 15u, 16u, 17u, 64u, 4095u, 4096u * 3 + 5}) {
        const std::string bytes = RandomBytes(random, n);
        EXPECT_EQ(TypeParam::CountLineEnds(bytes.data(), bytes.data() + n),
                  static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')))
            << n;
    }
    const std::string all(5000, '\n');
    EXPECT_EQ(TypeParam::CountLineEnds(all.data(), all.data() + all.size()), all.size());
}

TYPED_TEST(LineScanTest, LengthMatches) {
    std::mt19937 random(13);
    for (int round = 0; round < 1000; ++round) {
        std::vector<std::uint32_t> starts(9);
        starts[0] = random() % 1000;
        for (int k = 1; k < 9; ++k) {
            starts[k] = starts[k - 1] + 1 + random() % 6;
        }
        const std::uint32_t n = random() % 6;
        unsigned expected = 0;
        for (int k = 0; k < 8; ++k) {
            const std::uint32_t length = starts[k + 1] - starts[k];
            expected |= length == n + 1 || length == n + 2 ? 1u << k : 0u;
        }
        EXPECT_EQ(TypeParam::LengthMatches(starts.data(), n), expected);
    }
}

TYPED_TEST(LineScanTest, Masked16) {
    const std::string bytes = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10";
    for (std::size_t n = 0; n <= 16; ++n) {
        std::uint64_t low = 1;
        std::uint64_t high = 1;
        TypeParam::Masked16(bytes.data(), n, low, high);
        unsigned char expected[16] = {};
        std::memcpy(expected, bytes.data(), n);
        std::uint64_t expectedLow = 0;
        std::uint64_t expectedHigh = 0;
        std::memcpy(&expectedLow, expected, 8);
        std::memcpy(&expectedHigh, expected + 8, 8);
        EXPECT_EQ(low, expectedLow) << n;
        EXPECT_EQ(high, expectedHigh) << n;
    }
}

} // namespace

// The bound on held bytes, fed a list in pieces of any size as the store reads a file: the
// held text gives exactly the entries of the plain reading without the lines too long to
// be entries, and those are noted with their numbers and their bytes in the file.
TEST(LongLineFilter, PiecesOfAnySizeHoldTheSameEntries) {
    std::uint64_t state = 99;
    const auto next = [&state](std::size_t n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::size_t>((state >> 33) % n);
    };
    const std::string bytes("\r\r\r\x1A\n\xE0\xC0xyz ", 11);
    for (int round = 0; round < 300; ++round) {
        std::string file;
        const std::size_t lines = 1 + next(10);
        for (std::size_t l = 0; l < lines; ++l) {
            const std::size_t length = next(3) == 0 ? 240 + next(40) : next(30);
            for (std::size_t i = 0; i < length; ++i) {
                const char c = bytes[next(bytes.size())];
                file += c == '\n' || (c == '\x1A' && next(3) != 0) ? 'x' : c;
            }
            if (l + 1 < lines || next(2) == 0) {
                file += next(2) == 0 ? "\r\n" : "\n";
            }
        }
        const std::size_t limit = 1 + next(12);
        const PlainStoreList plain = ReadPlainStoreList(file, limit);
        for (const std::size_t piece :
             {std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{100}, file.size() + 1}) {
            SCOPED_TRACE("round " + std::to_string(round) + ", pieces of " + std::to_string(piece));
            LongLineFilter filter(limit);
            std::string held(file.size() + 1, '\0');
            std::size_t filled = 0;
            for (std::size_t at = 0; at < file.size() && !filter.Ended(); at += piece) {
                const std::size_t n = std::min(piece, file.size() - at);
                std::memcpy(held.data() + filled, file.data() + at, n);
                filled = filter.Take(held.data(), filled, filled + n);
            }
            filter.Finish();
            if (filter.NeedsLineEnd()) {
                held[filled++] = '\n';
            }
            held.resize(filled);
            const EntryTable table = TableOf(held, static_cast<int>(limit));
            std::vector<std::string> entries;
            for (int slot = 0; slot < table.Count(); ++slot) {
                entries.emplace_back(table[slot]);
            }
            ASSERT_EQ(entries, plain.entries);
            ASSERT_EQ(filter.Skipped().size(), plain.skipped.size());
            for (std::size_t i = 0; i < plain.skipped.size(); ++i) {
                const auto& noted = filter.Skipped()[i];
                EXPECT_EQ(noted.number, plain.skipped[i].number);
                EXPECT_EQ(noted.entriesBefore, plain.skipped[i].entriesBefore);
                EXPECT_EQ(file.substr(noted.begin, noted.end - noted.begin),
                          plain.skipped[i].bytes);
            }
            // Past the limit the rest is where the file's unread lines start.
            if (!plain.rest.empty()) {
                ASSERT_TRUE(filter.RestAt().has_value());
                EXPECT_EQ(file.substr(*filter.RestAt()), plain.rest);
            }
        }
    }
}

// The bound on dropped bytes counts the bytes of lines that are not held: lone CRs and the
// bytes after a Ctrl-Z on lines that are held (here 70 MB of them over 70,000 lines) stop
// nothing. One held line whose entry leaves out more than the bound still stops the
// reading there, so that no endless line is read for ever.
TEST(LongLineFilter, DroppedBytesOfHeldLinesDoNotEndTheReading) {
    struct Case {
        const char* label;
        std::string line;
    };
    const Case cases[] = {
        {"a thousand CRs a line", "\xC0" + std::string(1000, '\r') + "\xC1\n"},
        {"a Ctrl-Z early in a long line", "\xC0\x1A" + std::string(1000, 'x') + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        constexpr std::size_t Lines = 70'000; // over 64 MB in all
        LongLineFilter filter(1'000'001);
        std::string buffer;
        std::size_t held = 0;
        // Each line in two pieces, as a reading in pieces may split it.
        const std::size_t half = c.line.size() / 2;
        for (std::size_t i = 0; i < 2 * Lines && !filter.Ended(); ++i) {
            const std::size_t from = i % 2 == 0 ? 0 : half;
            const std::size_t to = i % 2 == 0 ? half : c.line.size();
            buffer.resize(held + to - from);
            std::memcpy(buffer.data() + held, c.line.data() + from, to - from);
            held = filter.Take(buffer.data(), held, buffer.size());
        }
        filter.Finish();
        EXPECT_FALSE(filter.Ended());
        EXPECT_EQ(filter.CutLine(), 0u);
        EXPECT_TRUE(filter.Skipped().empty());
        const std::size_t entry = c.line.find('\x1A') == std::string::npos ? 3 : 2;
        EXPECT_EQ(held, Lines * entry);
    }

    // One line of 65 MB of CRs after a held one: cut at it.
    LongLineFilter filter(1'000'001);
    std::string buffer = "\xC0\n\xC1";
    std::size_t held = filter.Take(buffer.data(), 0, buffer.size());
    const std::string crs(std::size_t{1} << 20, '\r');
    for (int i = 0; i < 66 && !filter.Ended(); ++i) {
        buffer.resize(held + crs.size());
        std::memcpy(buffer.data() + held, crs.data(), crs.size());
        held = filter.Take(buffer.data(), held, buffer.size());
    }
    EXPECT_TRUE(filter.Ended());
    EXPECT_EQ(filter.CutLine(), 2u);
    EXPECT_EQ(held, 2u);
    ASSERT_TRUE(filter.RestAt().has_value());
    EXPECT_EQ(*filter.RestAt(), 2u);
}

// A Ctrl-Z that starts a line ends the reading there: where it stands and its line are
// noted, for the warning and for a removal that keeps the rest.
TEST(LongLineFilter, CtrlZLineIsWhereTheRestStarts) {
    std::string text = "\xC0\r\n\xC1\n\x1A\r\n\xC2\n";
    LongLineFilter filter(1'000'001);
    filter.Take(text.data(), 0, text.size());
    EXPECT_TRUE(filter.Ended());
    EXPECT_EQ(filter.CtrlZLine(), 3u);
    ASSERT_TRUE(filter.RestAt().has_value());
    EXPECT_EQ(*filter.RestAt(), 5u);
}
