// SPDX-License-Identifier: GPL-3.0-or-later
// murmeli-cli's adapt, through the built binary: each test runs the program and checks
// its output and exit status; the core is linked only to say what the window would answer.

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

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(CliAdapt, TheAdaptationOfTheList) {
    // The worked example: counts Д 2, О 2, М 4, А 3; lengths 3 and 4.
    const WordList list(W("дом\nдома\nмама\n"));
    const Result text = RunCli({"adapt", "--dictionary", list.Path()});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out, "consonants: М\nvowels: А\nmax-length: 4\nmin-length: 3\n");
    const Result cp1251 = RunCli({"adapt", "--encoding", "cp1251", "--dictionary", list.Path()});
    EXPECT_EQ(cp1251.out, W("consonants: М\r\nvowels: А\r\nmax-length: 4\r\nmin-length: 3\r\n"));
    const QJsonObject json =
        ParseJson(RunCli({"adapt", "--format", "json", "--dictionary", list.Path()}).out);
    EXPECT_EQ(json["consonants"].toString(), QStringLiteral("М"));

    // An empty list: empty sets, the lengths at their limits, as the window gives them.
    const WordList empty("");
    FakeMessageSink messages;
    DictionaryStore store = DictionaryStore::ForFile(empty.Path(), messages);
    const AdaptedSettings window = AdaptSettingsToDictionary(store);
    EXPECT_EQ(RunCli({"adapt", "--dictionary", empty.Path()}).out,
              "consonants: " + window.consonants + "\nvowels: " + window.vowels +
                  "\nmax-length: " + std::to_string(window.maxLength) +
                  "\nmin-length: " + std::to_string(window.minLength) + "\n");
}

} // namespace
