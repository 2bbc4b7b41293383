// SPDX-License-Identifier: GPL-3.0-or-later
// The report table: one report written in each format, with the cases the reports lean
// on (a figure that does not exist, a row label, units, left-aligned columns as wide as
// their widest value, a CSV header that unites the parts, quoting, nested JSON arrays).

#include "cli/report/reporttable.h"

#include "support/texts.h"

#include <gtest/gtest.h>

namespace {

// A summary in lines, then a table of words, each word with an array of its own.
Report WordsReport() {
    ReportTable summary{.shape = ReportTable::Shape::Lines};
    summary.columns = {{.csv = "kind", .text = false},
                       {.heading = "words", .csv = "count", .json = "words"},
                       {.heading = "mean", .csv = "mean", .json = "mean", .unit = " letters"}};
    summary.rows = {{.values = {ReportValue::Of("all"), ReportValue::Of(2), ReportValue::None()}}};

    ReportTable forms{.json = "forms"};
    forms.columns = {{.heading = "form", .json = "form"}};
    forms.rows = {{.values = {ReportValue::Of(W("КОТА"))}}, {.values = {ReportValue::Of("x")}}};

    ReportTable words{.json = "words", .indent = "  "};
    words.columns = {{.csv = "kind", .text = false},
                     {.heading = "word", .csv = "word", .json = "word", .before = "", .left = true},
                     {.heading = "share", .csv = "share", .json = "share", .width = 7, .unit = "%"},
                     {.heading = "ratio",
                      .csv = "mean",
                      .json = "ratio",
                      .width = 6,
                      .decimals = 1,
                      .dataDecimals = 3}};
    words.rows = {{.values = {ReportValue::Of("word"), ReportValue::Of(W("КОТ")),
                              ReportValue::Of(12.5), ReportValue::Of(0.25)},
                   .children = {forms}},
                  {.values = {ReportValue::Of("word"), ReportValue::Of("a,\"b\""),
                              ReportValue::None(), ReportValue::None()}},
                  {.values = {ReportValue::Of("word"), ReportValue::RowLabel("all"),
                              ReportValue::Of(1.0), ReportValue::Of(2.0)},
                   .text = false,
                   .json = ReportRow::Json::Named,
                   .jsonName = "total"}};
    return {.parts = {summary, ReportLine(""), words},
            .csvColumns = {"kind", "word", "count", "share", "mean"}};
}

TEST(ReportTable, DecimalsRoundAsPrintfAndNeverWriteANegativeZero) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {-0.001367, 2, "0.00"},      {-0.004999, 2, "0.00"}, {-0.005001, 2, "-0.01"},
        {-0.0, 2, "0.00"},           {-0.0, 0, "0"},         {-0.4, 0, "0"},
        {-0.001367, 6, "-0.001367"}, {12.5, 2, "12.50"},     {-1.08, 2, "-1.08"},
        {-100.0, 1, "-100.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Decimals(c.value, c.decimals), c.text);
    }
}

TEST(ReportTable, OneReportInEveryFormat) {
    const struct {
        ReportFormat format;
        std::string expected;
    } cases[] = {
        {ReportFormat::Text, W("words: 2\n"
                               "mean: -\n"
                               "\n"
                               "  word    share  ratio\n"
                               "  КОТ    12.50%    0.2\n"
                               "  a,\"b\"       -      -\n")},
        {ReportFormat::Csv, W("kind,word,count,share,mean\n"
                              "all,,2,,\n"
                              "word,КОТ,,12.500000,0.250\n"
                              "word,\"a,\"\"b\"\"\",,,\n"
                              "word,all,,1.000000,2.000\n")},
        {ReportFormat::Json, "{\"words\": 2, \"mean\": null,\n"
                             " \"total\": {\"share\": 1.000000, \"ratio\": 2.000},\n"
                             " \"words\": [\n"
                             "  {\"word\": \"\\u041a\\u041e\\u0422\", \"share\": 12.500000, "
                             "\"ratio\": 0.250,\n"
                             "   \"forms\": [\n"
                             "    {\"form\": \"\\u041a\\u041e\\u0422\\u0410\"},\n"
                             "    {\"form\": \"x\"}]},\n"
                             "  {\"word\": \"a,\\\"b\\\"\", \"share\": null, \"ratio\": null}]}\n"},
    };
    const Report report = WordsReport();
    for (const auto& c : cases) {
        EXPECT_EQ(Render(report, c.format), c.expected) << static_cast<int>(c.format);
    }
}

// Lines as "name,value" pairs in CSV; a part left out of a format is not written in it;
// an empty array is written as one.
TEST(ReportTable, PairsAndPartsOfSomeFormats) {
    ReportTable settings{.shape = ReportTable::Shape::Lines, .csvPairs = true};
    settings.columns = {{.heading = "vowels", .csv = "vowels", .json = "vowels"},
                        {.heading = "max-length", .csv = "max-length", .json = "maxLength"}};
    settings.rows = {{.values = {ReportValue::Of(W("АЕ")), ReportValue::Of(13)}}};
    ReportTable none{.formats = ReportTable::Json, .json = "none"};
    none.columns = {{.heading = "n", .json = "n"}};
    const Report report{.parts = {settings, none}, .csvColumns = {"setting", "value"}};

    EXPECT_EQ(Render(report, ReportFormat::Text), W("vowels: АЕ\nmax-length: 13\n"));
    EXPECT_EQ(Render(report, ReportFormat::Csv), W("setting,value\nvowels,АЕ\nmax-length,13\n"));
    EXPECT_EQ(Render(report, ReportFormat::Json),
              "{\"vowels\": \"\\u0410\\u0415\", \"maxLength\": 13,\n \"none\": []}\n");
}

// Without a header of its own, the CSV header is the parts' CSV names, each once, in the
// order first met (parts not in CSV and lines of text left out); CsvHeader gives the same
// for parts in any order.
TEST(ReportTable, CsvHeaderFromTheColumns) {
    ReportTable counts{.shape = ReportTable::Shape::Lines};
    counts.columns = {{.csv = "kind", .text = false},
                      {.heading = "words", .csv = "words"},
                      {.heading = "mean", .json = "mean"}};
    counts.rows = {{.values = {ReportValue::Of("all"), ReportValue::Of(3), ReportValue::Of(1.5)}}};
    ReportTable hidden{.formats = ReportTable::Text | ReportTable::Json};
    hidden.columns = {{.heading = "x", .csv = "hidden"}};
    ReportTable words;
    words.columns = {{.csv = "kind", .text = false},
                     {.csv = "length", .text = false},
                     {.heading = "word", .csv = "word"},
                     {.heading = "words", .csv = "words"}};
    words.rows = {{.values = {ReportValue::Of("word"), ReportValue::Of(3),
                              ReportValue::Of(W("КОТ")), ReportValue::Of(1)}}};
    const Report report{.parts = {counts, ReportLine("text"), hidden, words}};
    EXPECT_EQ(Render(report, ReportFormat::Csv), W("kind,words,length,word\n"
                                                   "all,3,,\n"
                                                   "word,1,3,КОТ\n"));
    EXPECT_EQ(CsvHeader({&words, &hidden, &counts}),
              (std::vector<std::string>{"kind", "length", "word", "words"}));
}

} // namespace
