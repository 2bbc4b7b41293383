// SPDX-License-Identifier: GPL-3.0-or-later
// The items of a stimulus list: a line each, or a column of a CSV file, and the CSV records
// under them (quoted fields, line ends, the errors that end a reading).

#include "measure/csvrecords.h"
#include "measure/itemlist.h"
#include "support/texts.h"

#include <gtest/gtest.h>

namespace {

using Records = std::vector<std::vector<std::string>>;

TEST(CsvRecordsTest, ReadsFieldsAsSpreadsheetsWriteThem) {
    struct Case {
        const char* name;
        std::string text;
        Records records;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"plain", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"no final line end", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"CR LF", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"quoted comma and quote", "\"a,1\",\"say \"\"hi\"\"\"\n", {{"a,1", "say \"hi\""}}, {1}},
        {"quoted line end", "\"two\nlines\",x\ny\n", {{"two\nlines", "x"}, {"y"}}, {1, 3}},
        {"quoted field before CR LF", "\"a\"\r\n\"b\"", {{"a"}, {"b"}}, {1, 2}},
        {"empty fields", ",a,\n", {{"", "a", ""}}, {1}},
        {"empty lines skipped", "\na\n\r\n\nb\n", {{"a"}, {"b"}}, {2, 5}},
        {"a lone CR at the end", "a\n\r", {{"a"}}, {1}},
        {"a quote inside an unquoted field", "ab\"c,d\n", {{"ab\"c", "d"}}, {1}},
        {"empty text", "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CsvRecords csv = ReadCsv(c.text);
        // An errorLine of 0 is a reading with no fault; the message is printed only to show what
        // went wrong when it is not 0.
        EXPECT_EQ(csv.errorLine, 0) << csv.error;
        EXPECT_EQ(csv.records, c.records);
        EXPECT_EQ(csv.lines, c.lines);
    }
}

TEST(CsvRecordsTest, NamesTheLineOfABrokenField) {
    struct Case {
        std::string text;
        int line;
    };
    const Case cases[] = {{"a\n\"open,b\nc\n", 2}, {"a\nb\n\"x\"y,z\n", 3}, {"\"", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CsvRecords csv = ReadCsv(c.text);
        EXPECT_EQ(csv.errorLine, c.line);
        EXPECT_FALSE(csv.error.empty());
        EXPECT_TRUE(csv.records.empty());
    }
}

// Items lose their spaces, tabs and CR, an empty line gives no item, and duplicates are kept where
// they stand, so КОШКА comes twice.
TEST(ItemListTest, LinesAndColumns) {
    // Upper-cased as the word list statistic compares: the Russian letters.
    const ItemList lines = ReadItemLines(W(" кошка\r\n\n\tДом \nкошка\nеж\n"));
    EXPECT_EQ(lines.errorLine, 0);
    EXPECT_EQ(lines.items, (std::vector<std::string>{W("КОШКА"), W("ДОМ"), W("КОШКА"), W("ЕЖ")}));
    // Lines of plain words are no header, so no columns are named.
    EXPECT_TRUE(lines.headerColumns.empty());

    // The CSV pseudowords writes: the templates and the words, by the header's names.
    const std::string csv = W("template,template_old20,word\nкошка,1.0,ВАНКУ\n"
                              "кошка,1.0,БУБКИ\n\"дерево\",1.6,\"ДОКОСУ\"\n");
    // The column is found by its name in the header. Its quoted fields lose their quotes, and its
    // items are upper-cased like lines.
    EXPECT_EQ(ReadCsvColumn(csv, "word").items,
              (std::vector<std::string>{W("ВАНКУ"), W("БУБКИ"), W("ДОКОСУ")}));
    EXPECT_EQ(ReadCsvColumn(csv, "template").items,
              (std::vector<std::string>{W("КОШКА"), W("КОШКА"), W("ДЕРЕВО")}));
    // An empty field is skipped.
    EXPECT_EQ(ReadCsvColumn(W(" a , b\n1,\n2,х\n"), "b").items, (std::vector<std::string>{W("Х")}));
}

TEST(ItemListTest, TheFirstBadItemEndsTheReading) {
    struct Case {
        const char* name;
        ItemList list;
        int line;
        const char* part; // of the message
    };
    const Case cases[] = {
        {"a control character", ReadItemLines(W("да\nbad\x01item\n")), 2, "control"},
        {"too long", ReadItemLines(W("да\n") + std::string(101, '\xE0') + "\n"), 2, "longer"},
        {"a Latin word", ReadItemLines(W("кошка\nhello\n")), 2, "Russian letters only"},
        {"a Latin letter in a word", ReadItemLines(W("коsка\n")), 1, "Russian letters only"},
        {"a digit", ReadItemLines(W("кошка\nдом2\n")), 2, "Russian letters only"},
        {"a hyphen", ReadItemLines(W("кое-как\n")), 1, "Russian letters only"},
        {"a space", ReadItemLines(W("кошка дом\n")), 1, "Russian letters only"},
        {"a Latin field of a CSV file", ReadCsvColumn(W("word,n\nкошка,1\ncat,2\n"), "word"), 3,
         "Russian letters only"},
        {"no such column", ReadCsvColumn("a,b\n1,2\n", "word"), 0, "no column 'word'"},
        {"no header", ReadCsvColumn("", "word"), 0, "header"},
        {"a short record", ReadCsvColumn(W("a,b\nда,нет\nда\n"), "b"), 3, "no field"},
        {"a broken quote", ReadCsvColumn("a\n\"x\n", "a"), 2, "not closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The error line is 0 for faults of the whole file, such as no column or no header, so for
        // these readings only the message shows the failure.
        EXPECT_EQ(c.list.errorLine, c.line);
        EXPECT_NE(c.list.error.find(c.part), std::string::npos) << c.list.error;
        // A failed reading keeps no item, however many good ones came before the fault.
        EXPECT_TRUE(c.list.items.empty());
    }
    // Exactly the longest item is good.
    EXPECT_EQ(ReadItemLines(std::string(MaxItemLength, '\xE0')).items.size(), 1u);
}

TEST(ItemListTest, AFirstLineThatReadsAsACsvHeaderNamesItsColumns) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> columns; // empty: no header
    };
    const Case cases[] = {
        {"the header pseudowords writes",
         "template,template_old20,word\n" + W("кошка,1.0,ВАНКУ\n"),
         {"template", "template_old20", "word"}},
        {"one Latin name", "template\n" + W("кошка\n"), {"template"}},
        {"after empty lines, with spaces", "\n\n word , n \n", {"word", "n"}},
        {"semicolons, which the CSV reader does not split on", W("слово;частота\n"), {}},
        {"Russian names with commas", W("слово,частота\n"), {W("слово"), W("частота")}},
        {"a Latin word on a later line", W("кошка\nhello\n"), {}},
        {"a Russian phrase", W("кошка дом\n"), {}},
        {"an empty field", "word,,n\n", {}},
        {"marks", "word!\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ItemList list = ReadItemLines(c.text);
        EXPECT_GT(list.errorLine, 0);
        EXPECT_EQ(list.headerColumns, c.columns);
    }
}

TEST(ItemListTest, ASideHoldsAtMostMaxItems) {
    std::string lines;
    for (std::size_t i = 0; i < MaxItems; ++i) {
        lines += W("а\n");
    }
    EXPECT_EQ(ReadItemLines(lines).items.size(), MaxItems);
    // With one item a line, all MaxItems lines read. The next line is the first over the limit, so
    // the error names line MaxItems + 1 and no item is kept.
    const ItemList over = ReadItemLines(lines + W("б\n"));
    EXPECT_EQ(over.errorLine, static_cast<int>(MaxItems) + 1);
    EXPECT_NE(over.error.find("more than 1000000 items"), std::string::npos) << over.error;
    EXPECT_TRUE(over.items.empty());
}

// A column is read a record at a time, keeping only its field: its answer is the one of the
// records read whole, the CSV's own faults first wherever they stand.
TEST(ItemListTest, AColumnReadsAsTheWholeRecordsDo) {
    struct Case {
        const char* name;
        std::string text;
        int line;
        const char* part; // of the message; empty when the column is good
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"good", W("w,x\nа,1\n\n\"б\",2\n"), 0, "", {W("А"), W("Б")}},
        {"a bad item, then a broken quote", "w\nbad\x01\n\"open\n", 3, "not closed", {}},
        {"a short record, then a broken quote", "x,w\n1\n\"x\"y\n", 3, "after the closing", {}},
        {"no column, then a broken quote", "x\n1\n\"open\n", 3, "not closed", {}},
        {"a broken header", "\"w\n", 1, "not closed", {}},
        {"a bad item first", "w\nbad\x01\nc\n", 2, "control", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reads the column w; the header of "no column" has only x.
        const ItemList list = ReadCsvColumn(c.text, "w");
        EXPECT_EQ(list.errorLine, c.line) << list.error;
        EXPECT_NE(list.error.find(c.part), std::string::npos) << list.error;
        EXPECT_EQ(list.items, c.items);
    }
}

} // namespace
