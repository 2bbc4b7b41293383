// SPDX-License-Identifier: GPL-3.0-or-later
// murmeli-cli's experiment and experiment --neighbours, through the built binary: each test runs
// the program and checks its output and exit status; the core is linked only to say what the window
// would answer.

#include "clitestsupport.h"
#include "dictionary/dictionarystore.h"
#include "generate/prose.h"
#include "generate/settings.h"
#include "generate/verse.h"
#include "measure/adaptation.h"
#include "measure/matchstatistics.h"
#include "neighbours/neighbourindex.h"
#include "support/fakes.h"
#include "support/texts.h"
#include "text/cp1251.h"
#include "text/textwords.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Figures that a script can work out from the other commands: the shares of the texts
// "prose --seed N+k", matched one by one.
TEST(CliExperiment, StableFiguresOfTheTextsItNames) {
    // The fixture list is also loaded in-process, so the expected figures come from the same
    // dictionary the binary reads.
    const WordList list(FixtureWords);
    FakeMessageSink messages;
    DictionaryStore store = DictionaryStore::ForFile(list.Path(), messages);
    store.LoadDictionary();

    VerseSettings couplets;
    couplets.stanza = Stanza::Couplet;
    // Each case pairs the command's extra arguments with a generator that rebuilds, from a seed,
    // the text the command makes.
    struct Case {
        QStringList args;
        std::function<std::string(std::uint64_t)> text;
    };
    const Case cases[] = {
        {{"--seed", "99"},
         [](std::uint64_t seed) {
             RandomSource random(seed);
             return GenerateProse({}, random);
         }},
        {{"--seed", "1234", "--verse", "--stanza", "couplet"},
         [&](std::uint64_t seed) {
             RandomSource random(seed);
             std::string text;
             for (const auto& line : GenerateVerse(couplets, random)) {
                 text += line + "\n";
             }
             return text;
         }},
    };
    // With 25 texts the t quantile below has 24 degrees of freedom, which gives 2.0639.
    constexpr int Runs = 25;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const QStringList args =
            QStringList{"experiment", "--runs", QString::number(Runs), "--dictionary", list.Path(),
                        "--format",   "json"} +
            c.args;
        // Two runs with the same arguments must give the same output and nothing on standard
        // error.
        const Result first = RunCli(args);
        ASSERT_EQ(first.exitCode, 0) << first.err;
        EXPECT_EQ(first.err, "");
        EXPECT_EQ(RunCli(args).out, first.out);

        // The figures over all words, worked out here from the same texts.
        const std::uint64_t seed = c.args[1].toULongLong();
        std::vector<double> shares;
        long long words = 0, matched = 0;
        for (int k = 0; k < Runs; ++k) {
            int total = 0, found = 0;
            ForEachTextWord(c.text(seed + k), [&](const std::string& word) {
                ++total;
                found += store.Dictionary().Contains(word) ? 1 : 0;
            });
            // Each text's share is in percent: 45 found out of 60 words gives 75.
            shares.push_back(100.0 * found / total);
            words += total;
            matched += found;
        }
        double mean = 0;
        for (double s : shares) {
            mean += s / Runs;
        }
        double squares = 0;
        for (double s : shares) {
            squares += (s - mean) * (s - mean);
        }
        // Sample deviation of the 25 shares, dividing by Runs - 1.
        const double sd = std::sqrt(squares / (Runs - 1));
        // Wilson's interval of the mean share with the effective words p(1 - p) / (sd^2 / n),
        // at most the words, and t(0.975, 24) for the normal quantile.
        const double p = mean / 100;
        // E.g. mean 75 and sd 5: p = 0.75, the variance of the mean is 0.05^2 / 25 = 0.0001, so n
        // = 0.1875 / 0.0001 = 1875 unless there are fewer words; with z2 of about 4.26 that gives
        // a centre of about 74.94 and a half-width of about 2.06.
        const double n = std::min(p * (1 - p) / (sd / 100 * sd / 100 / Runs), double(words));
        const double z2 = 2.0639 * 2.0639;
        const double centre = 100 * (p + z2 / (2 * n)) / (1 + z2 / n);
        const double half =
            100 * 2.0639 / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));

        const QJsonObject all = ParseJson(first.out)["all"].toObject();
        EXPECT_EQ(all["texts"].toInt(), Runs);
        EXPECT_EQ(all["words"].toInteger(), words);
        EXPECT_EQ(all["matched"].toInteger(), matched);
        EXPECT_NEAR(all["mean"].toDouble(), mean, 1e-6);
        EXPECT_NEAR(all["sd"].toDouble(), sd, 1e-6);
        // The ends are clamped to 0 and 100, so a share's interval never leaves that range.
        EXPECT_NEAR(all["ci95Low"].toDouble(), std::max(centre - half, 0.0), 1e-6);
        EXPECT_NEAR(all["ci95High"].toDouble(), std::min(centre + half, 100.0), 1e-6);
    }

    // One text: a mean, but no deviation and no interval.
    const Result one = RunCli({"experiment", "--runs", "1", "--seed", "5", "--format", "csv",
                               "--dictionary", list.Path()});
    // With one text, the all row has texts 1 and a mean, but the cells at indexes 5 and 6 stay
    // empty.
    const auto rows = ParseCsv(one.out);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[1][0], "all");
    EXPECT_EQ(rows[1][1], "1");
    EXPECT_FALSE(rows[1][4].empty());
    EXPECT_EQ(rows[1][5], "");
    EXPECT_EQ(rows[1][6], "");
}

// The mean OLD20 of the texts "prose --seed N+k", worked out here with the index.
TEST(CliNeighbours, ExperimentMeanOld20OfTheTexts) {
    const WordList list(FixtureWords);
    FakeMessageSink messages;
    DictionaryStore store = DictionaryStore::ForFile(list.Path(), messages);
    store.LoadDictionary();
    const NeighbourIndex index(store.Dictionary());
    constexpr int Runs = 4;
    std::vector<double> means;
    for (int k = 0; k < Runs; ++k) {
        RandomSource random(7 + k);
        // A set, so each distinct word counts once per text however often it occurs.
        std::set<std::string> distinct;
        ForEachTextWord(GenerateProse({}, random),
                        [&](const std::string& word) { distinct.insert(word); });
        double sum = 0;
        for (const std::string& word : distinct) {
            sum += index.Find(word).Old20();
        }
        // Each text's mean OLD20 is taken over its distinct words, and the run's figures are the
        // mean and deviation of these per-text means.
        means.push_back(sum / static_cast<double>(distinct.size()));
    }
    double mean = 0;
    for (const double m : means) {
        mean += m / Runs;
    }
    double squares = 0;
    for (const double m : means) {
        squares += (m - mean) * (m - mean);
    }
    const double sd = std::sqrt(squares / (Runs - 1));
    // A t interval over 4 texts, mean ± 3.1824 · sd / 2, which unlike the shares is not clamped.
    const double half = 3.1824 * sd / std::sqrt(double{Runs}); // t(0.975, 3)

    const Result json = RunCli({"experiment", "--neighbours", "--runs", QString::number(Runs),
                                "--seed", "7", "--format", "json", "--dictionary", list.Path()});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const QJsonObject report = ParseJson(json.out);
    EXPECT_EQ(report["measure"].toString(), QStringLiteral("old20"));
    const QJsonObject all = report["all"].toObject();
    EXPECT_EQ(all["texts"].toInt(), Runs);
    EXPECT_NEAR(all["mean"].toDouble(), mean, 1e-6);
    EXPECT_NEAR(all["sd"].toDouble(), sd, 1e-6);
    EXPECT_NEAR(all["ci95Low"].toDouble(), mean - half, 1e-6);
    EXPECT_NEAR(all["ci95High"].toDouble(), mean + half, 1e-6);

    const Result text = RunCli(
        {"experiment", "--neighbours", "--runs", "2", "--seed", "7", "--dictionary", list.Path()});
    // The text format opens with the number of texts and the seed, then the mean OLD20.
    EXPECT_TRUE(text.out.starts_with("2 prose texts from seed 7\nmean OLD20")) << text.out;
}

} // namespace
