// SPDX-License-Identifier: GPL-3.0-or-later
// The fast code's twins: the processor's answer against the flags the kernel reports, each
// piece's choice against that answer (never a twin the processor lacks, the portable ones
// alone when they are forced), and every twin that runs here against the portable one.

#include "dictionary/cachechecks.h"
#include "dictionary/cachefile.h"
#include "dictionary/linescan.h"
#include "neighbours/bagsieve.h"
#include "neighbours/reachsieve.h"
#include "support/twins.h"
#include "text/bitcount.h"
#include "text/processor.h"

#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The flags of the first processor in /proc/cpuinfo (empty where there is none).
std::set<std::string> KernelFlags() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("flags", 0) == 0) {
            std::istringstream words(line.substr(line.find(':') + 1));
            std::set<std::string> flags;
            for (std::string flag; words >> flag;) {
                flags.insert(flag);
            }
            return flags;
        }
    }
    return {};
}

TEST(ProcessorTwins, TheAnswerIsTheKernelsFlags) {
#if !MURMELI_X86_TWINS
    GTEST_SKIP() << "no twins but the portable ones on this kind of processor";
#else
    const std::set<std::string> flags = KernelFlags();
    if (flags.empty()) {
        GTEST_SKIP() << "no processor flags in /proc/cpuinfo";
    }
    const auto has = [&](const char* flag) { return flags.count(flag) != 0; };
    const ProcessorFeatures features = AskProcessor();
    EXPECT_EQ(features.sse2, has("sse2"));
    EXPECT_EQ(features.popcnt, has("popcnt"));
    EXPECT_EQ(features.avx2, has("avx2"));
    EXPECT_EQ(features.avx512,
              has("avx512f") && has("avx512bw") && has("avx512dq") && has("avx512vl"));
    EXPECT_EQ(features.avx512Bitalg, has("avx512f") && has("avx512bw") && has("avx512bitalg"));
#endif
}

// Each piece's choice is the widest of its twins that Processor() allows: the processor's
// own widest one, or the portable one when the portable twins are forced.
TEST(ProcessorTwins, EachPieceChoosesTheWidestTwinThatRuns) {
    const auto widest = [](const auto& twins) {
        Twin chosen = Twin::Portable;
        for (const Twin twin : twins) {
            if (!PortableForced() && Has(AskProcessor(), twin)) {
                chosen = twin;
            }
        }
        return chosen;
    };
    struct Piece {
        const char* name;
        Twin chosen;
        Twin expected;
    };
    const Piece pieces[] = {
        {"checksum", CacheFile::ChecksumTwin(), widest(CacheFile::ChecksumTwins)},
        {"cache checks", CacheChecks::CheckTwin(), widest(CacheChecks::CheckTwins)},
        {"bag sieve", SieveTwin(), widest(BagTwins)},
        {"reach sieve", ReachTwin(), widest(ReachTwins)},
    };
    for (const Piece& piece : pieces) {
        EXPECT_EQ(piece.chosen, piece.expected)
            << piece.name << " takes the " << TwinName(piece.chosen) << " twin";
        EXPECT_TRUE(Has(AskProcessor(), piece.chosen)) << piece.name;
        std::cout << "[ twin     ] " << piece.name << ": " << TwinName(piece.chosen) << "\n";
    }
    EXPECT_EQ(LetterReach::Fast(), ReachTwin() != Twin::Portable);
    if (PortableForced()) {
        EXPECT_EQ(Processor().sse2, false);
        EXPECT_EQ(Processor().avx2, false);
    }
}

std::string RandomBytes(std::mt19937& random, std::size_t size) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

TEST(ProcessorTwins, ChecksumTwinsGiveTheSameSums) {
    // The sums stand in the cache files: they are the files' format, not only a choice.
    EXPECT_EQ(CacheFile::Checksum("", Twin::Portable), 0xa4e527aabb3365d7ull);
    std::mt19937 random(3);
    const std::vector<Twin> twins = RunnableTwins(CacheFile::ChecksumTwins, "checksum");
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{1023},
          std::size_t{1024}, std::size_t{1025}, std::size_t{5000}, std::size_t{1} << 20}) {
        const std::string bytes = RandomBytes(random, size);
        const std::uint64_t portable = CacheFile::Checksum(bytes, Twin::Portable);
        for (const Twin twin : twins) {
            EXPECT_EQ(CacheFile::Checksum(bytes, twin), portable)
                << TwinName(twin) << ", " << size << " bytes";
        }
        EXPECT_EQ(CacheFile::Checksum(bytes), portable);
    }
}

TEST(ProcessorTwins, CacheCheckTwinsGiveTheSameAnswers) {
    std::mt19937 random(4);
    const std::vector<Twin> twins = RunnableTwins(CacheChecks::CheckTwins, "cache checks");
    for (int round = 0; round < 400; ++round) {
        // Line starts that rise, then one of them spoilt now and then.
        const std::size_t count = random() % 300;
        std::vector<std::uint32_t> starts(count + 1, 0);
        for (std::size_t i = 1; i <= count; ++i) {
            starts[i] = starts[i - 1] + 1 + random() % 20;
        }
        if (round % 3 == 1 && count > 0) {
            starts[random() % (count + 1)] = static_cast<std::uint32_t>(random() % 40);
        }
        const std::size_t textSize = starts[count] + random() % 3 - 1;
        // Cells that name slots (with hash bits above the mask), some free, some beyond.
        const std::uint32_t mask = 0x3FF;
        std::vector<std::uint32_t> cells(1 + random() % 300);
        for (std::uint32_t& cell : cells) {
            const std::uint32_t slot = static_cast<std::uint32_t>(random() % (count + 3));
            cell = slot == 0 ? (round % 5 == 0 ? 0x400u : 0u) : slot | (random() & ~mask);
        }
        const bool startsHold =
            CacheChecks::StartsHold(starts.data(), count, textSize, Twin::Portable);
        const bool cellsHold =
            CacheChecks::CellsHold(cells.data(), cells.size(), mask, count, Twin::Portable);
        for (const Twin twin : twins) {
            EXPECT_EQ(CacheChecks::StartsHold(starts.data(), count, textSize, twin), startsHold)
                << TwinName(twin) << ", round " << round;
            EXPECT_EQ(CacheChecks::CellsHold(cells.data(), cells.size(), mask, count, twin),
                      cellsHold)
                << TwinName(twin) << ", round " << round;
        }
    }
}

TEST(ProcessorTwins, BagSieveTwinsGiveTheSameMasks) {
    std::mt19937_64 random(5);
    const std::vector<Twin> twins = RunnableTwins(BagTwins, "bag sieve");
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint64_t> bags(BagChunk);
        for (std::uint64_t& bag : bags) {
            bag = random() & random();
        }
        const BagBound bound{random(), static_cast<int>(random() % 40),
                             static_cast<int>(random() % 5)};
        const std::size_t count = 1 + random() % BagChunk;
        const int limit = static_cast<int>(random() % 12);
        const std::uint64_t portable = NearMask(bound, bags.data(), count, limit, Twin::Portable);
        for (const Twin twin : twins) {
            EXPECT_EQ(NearMask(bound, bags.data(), count, limit, twin), portable)
                << TwinName(twin) << ", round " << round;
        }
    }
    for (const std::uint64_t x : {0ull, 1ull, ~0ull, 0x8000'0000'0000'0001ull, 0xF0F0ull}) {
        EXPECT_EQ(BitCount(x), std::popcount(x)) << x;
    }
}

TEST(ProcessorTwins, LineScanTakesTheTwinItIsGiven) {
    // A block whose bytes the two twins read alike; the chosen twin is SSE2 on every x86-64
    // processor unless the portable twins are forced.
    std::string block(64, '\xE0');
    block[3] = '\n';
    block[10] = '\r';
    block[20] = '\x1A';
    for (const Twin twin : RunnableTwins(LineScanTwins, "line scanning")) {
        const BlockMarks marks = LineScan(twin).Marks(block.data());
        EXPECT_EQ(marks.lfs, std::uint64_t{1} << 3) << TwinName(twin);
        EXPECT_EQ(marks.crs, std::uint64_t{1} << 10) << TwinName(twin);
        EXPECT_EQ(marks.ctrlZs, std::uint64_t{1} << 20) << TwinName(twin);
    }
}

} // namespace
