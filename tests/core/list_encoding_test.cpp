// SPDX-License-Identifier: GPL-3.0-or-later
// How a load takes the word list's bytes: in Windows-1251 (the window's, which warns of a
// list that looks like UTF-8 or holds no entry), decoded from UTF-8, or as the bytes look;
// the index cache keyed on what was made of them; ё and Ё of the entries read as Е; and
// the UTF-8 look and the ё rules of the text layer beneath them.
#include "dictionary/dictionaryerror.h"
#include "dictionary/dictionarystore.h"
#include "support/fakes.h"
#include "support/heldentries.h"
#include "support/wordlistfolder.h"
#include "text/cyrillic.h"
#include "text/utf8decoder.h"
#include "text/yowords.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::string Bom = "\xEF\xBB\xBF";
// A list in UTF-8 (as a literal of this file is) and its Windows-1251 twin.
const std::string Utf8List = "кошка\r\nсобака\nДом\nкот\n";
const std::vector<std::string> TwinEntries = {W("КОШКА"), W("СОБАКА"), W("ДОМ"), W("КОТ")};

// The tool's reading: no boxes, the encoding named or told from the bytes.
ListReading Tool(ListEncoding encoding, bool yoAsYe = false) {
    return {.encoding = encoding, .warnings = false, .yoAsYe = yoAsYe};
}

TEST(ListEncoding, ListsThroughEveryReading) {
    struct Case {
        const char* name;
        std::string bytes;
        ListReading reading;
        std::vector<std::string> entries; // empty with error
        HeldEncoding held;
        std::size_t warnings;   // the window's boxes
        std::string error = ""; // part of the failure's text
    };
    const std::string latinUtf8 = "HELLO\nworld\nCafé\n";
    const std::vector<std::string> latinAsBytes = {"HELLO", "world", "Caf\xC3\xA9"};
    const std::vector<std::string> asBytes = PlainEntries(Utf8List);
    const std::vector<std::string> bomAsBytes = PlainEntries(Bom + Utf8List);
    const Case cases[] = {
        {"UTF-8, auto", Utf8List, Tool(ListEncoding::Auto), TwinEntries, HeldEncoding::Utf8, 0},
        {"UTF-8 with a BOM, auto", Bom + Utf8List, Tool(ListEncoding::Auto), TwinEntries,
         HeldEncoding::Utf8, 0},
        {"UTF-8, utf-8", Utf8List, Tool(ListEncoding::Utf8), TwinEntries, HeldEncoding::Utf8, 0},
        {"UTF-8 with a BOM, utf-8", Bom + Utf8List, Tool(ListEncoding::Utf8), TwinEntries,
         HeldEncoding::Utf8, 0},
        {"UTF-8, cp1251: the bytes as they are", Utf8List, Tool(ListEncoding::Cp1251), asBytes,
         HeldEncoding::Cp1251LooksUtf8, 0},
        {"UTF-8 with a BOM, cp1251", Bom + Utf8List, Tool(ListEncoding::Cp1251), bomAsBytes,
         HeldEncoding::Cp1251LooksUtf8, 0},
        {"UTF-8, the window: read as Windows-1251 and warned of", Utf8List, ListReading{}, asBytes,
         HeldEncoding::Cp1251LooksUtf8, 1},
        {"UTF-8 with a BOM, the window", Bom + Utf8List, ListReading{}, bomAsBytes,
         HeldEncoding::Cp1251LooksUtf8, 1},
        {"Windows-1251, auto", W("кошка\r\nсобака\nДом\nкот\n"), Tool(ListEncoding::Auto),
         TwinEntries, HeldEncoding::Cp1251, 0},
        {"Windows-1251, cp1251", W("кошка\r\nсобака\nДом\nкот\n"), Tool(ListEncoding::Cp1251),
         TwinEntries, HeldEncoding::Cp1251, 0},
        {"Windows-1251, the window", W("кошка\r\nсобака\nДом\nкот\n"), ListReading{}, TwinEntries,
         HeldEncoding::Cp1251, 0},
        {"Windows-1251, utf-8: a failure naming the line",
         W("кошка\nсобака\n"),
         Tool(ListEncoding::Utf8),
         {},
         HeldEncoding::Cp1251,
         0,
         "is not valid UTF-8 (line 1)"},
        {"a bad byte on line 3 past a line too long",
         "a\n" + std::string(300, 'x') + "\nb\xFF\n",
         Tool(ListEncoding::Utf8),
         {},
         HeldEncoding::Cp1251,
         0,
         "is not valid UTF-8 (line 3)"},
        // Valid UTF-8 without Cyrillic: Windows-1251 unless UTF-8 is asked for.
        {"Latin in UTF-8, auto", latinUtf8, Tool(ListEncoding::Auto), latinAsBytes,
         HeldEncoding::Cp1251, 0},
        {"Latin in UTF-8, the window: no warning", latinUtf8, ListReading{}, latinAsBytes,
         HeldEncoding::Cp1251, 0},
        {"Latin in UTF-8, utf-8: é has no Windows-1251 byte",
         latinUtf8,
         Tool(ListEncoding::Utf8),
         {"HELLO", "world", "Caf?"},
         HeldEncoding::Utf8NoCyrillic,
         0},
        {"ASCII, auto",
         "HELLO\nworld\n",
         Tool(ListEncoding::Auto),
         {"HELLO", "world"},
         HeldEncoding::Cp1251,
         0},
        {"ASCII, cp1251",
         "HELLO\nworld\n",
         Tool(ListEncoding::Cp1251),
         {"HELLO", "world"},
         HeldEncoding::Cp1251,
         0},
        // ё and Ё decode to their own bytes, held as the file spells them.
        {"ё in UTF-8, auto",
         "ёлка\nЁЖ\n",
         Tool(ListEncoding::Auto),
         {W("ёЛКА"), W("ЁЖ")},
         HeldEncoding::Utf8,
         0},
        {"an empty list, the window: warned of", "", ListReading{}, {}, HeldEncoding::Cp1251, 1},
        {"an empty list, the tool", "", Tool(ListEncoding::Auto), {}, HeldEncoding::Cp1251, 0},
        {"only a BOM, auto: no Cyrillic, so Windows-1251", Bom, Tool(ListEncoding::Auto),
         PlainEntries(Bom), HeldEncoding::Cp1251, 0},
        {"only a BOM, utf-8: an empty text",
         Bom,
         Tool(ListEncoding::Utf8),
         {},
         HeldEncoding::Utf8NoCyrillic,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoredWordList list(c.bytes);
        auto& [folder, messages, store] = list;
        store.SetReading(c.reading);
        if (!c.error.empty()) {
            try {
                store.LoadDictionary();
                ADD_FAILURE() << "no failure";
            } catch (const DictionaryError& error) {
                EXPECT_NE(error.Bytes().find(c.error), std::string::npos) << error.Bytes();
            }
            EXPECT_EQ(store.DictionaryCount(), 0);
            continue;
        }
        store.LoadDictionary();
        EXPECT_EQ(Entries(store), c.entries);
        EXPECT_EQ(store.Encoding(), c.held);
        EXPECT_EQ(messages.fileWarnings.size(), c.warnings);
        for (const std::string& entry : c.entries) {
            EXPECT_TRUE(store.Dictionary().Contains(entry)) << entry;
        }
    }
}

// The window's boxes say what is wrong with the list, in words a user can act on.
TEST(ListEncoding, TheWindowsWarnings) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string warning; // empty: none
    };
    const Case cases[] = {
        {"UTF-8", Utf8List, "looks like UTF-8 but is read as Windows-1251"},
        {"empty", "", "has no entries; no word can match"},
        {"one empty line is an entry", "\n", ""},
        {"Windows-1251", W("дом\n"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoredWordList list(c.bytes);
        auto& [folder, messages, store] = list;
        store.LoadDictionary();
        ASSERT_EQ(messages.fileWarnings.size(), c.warning.empty() ? 0u : 1u);
        if (!c.warning.empty()) {
            EXPECT_NE(messages.fileWarnings[0].find(c.warning), std::string::npos)
                << messages.fileWarnings[0];
        }
    }
}

// A list and its readings keep one cache file, whose key says what was made of the bytes: a
// later run reads from it what an uncached read gives, whichever reading wrote it last, and
// the window's warning comes from a cached load too.
TEST(ListEncoding, TheCacheKeysOnWhatTheBytesWereReadAs) {
    struct Step {
        ListReading reading;
        std::vector<std::string> entries;
        HeldEncoding held;
        std::size_t warnings;
    };
    const std::vector<std::string> asBytes = PlainEntries(Utf8List);
    const Step steps[] = {
        {Tool(ListEncoding::Auto), TwinEntries, HeldEncoding::Utf8, 0},
        {Tool(ListEncoding::Auto), TwinEntries, HeldEncoding::Utf8, 0},
        {Tool(ListEncoding::Cp1251), asBytes, HeldEncoding::Cp1251LooksUtf8, 0},
        {Tool(ListEncoding::Auto), TwinEntries, HeldEncoding::Utf8, 0},
        {ListReading{}, asBytes, HeldEncoding::Cp1251LooksUtf8, 1},
        {ListReading{}, asBytes, HeldEncoding::Cp1251LooksUtf8, 1},
        {Tool(ListEncoding::Utf8), TwinEntries, HeldEncoding::Utf8, 0},
        {Tool(ListEncoding::Auto), TwinEntries, HeldEncoding::Utf8, 0},
    };
    const QTemporaryDir cacheFolder;
    WordListFolder folder;
    folder.Write(Utf8List);
    int step = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(step++);
        FakeMessageSink messages;
        DictionaryStore store(folder.Path(), messages);
        store.UseCache(IndexCache(cacheFolder.path().toStdString()));
        store.SetReading(s.reading);
        store.LoadDictionary();
        EXPECT_EQ(Entries(store), s.entries);
        EXPECT_EQ(store.Encoding(), s.held);
        EXPECT_EQ(messages.fileWarnings.size(), s.warnings);
        ASSERT_TRUE(store.HeldListKey().has_value());
        EXPECT_EQ(store.HeldListKey()->encoding, static_cast<std::uint32_t>(s.held));
        EXPECT_TRUE(IndexCache(cacheFolder.path().toStdString()).Load(*store.HeldListKey()));
    }
}

// With yoAsYe the entries spelt with ё are held with Е, the rest as they are; nothing is
// kept in the cache for such a table, and it is never written back.
TEST(ListEncoding, YoOfTheListReadAsYe) {
    struct Case {
        const char* name;
        std::string bytes;
        bool yoAsYe;
        std::vector<std::string> entries;
        int yoEntries;
    };
    const Case cases[] = {
        {"Windows-1251 with ё, folded",
         W("ёлка\nЁЖ\r\nсамолёт\nдом\n\n"),
         true,
         {W("ЕЛКА"), W("ЕЖ"), W("САМОЛЕТ"), W("ДОМ"), ""},
         3},
        {"Windows-1251 with ё, as it is", W("ёлка\nЁЖ\n"), false, {W("ёЛКА"), W("ЁЖ")}, 0},
        {"UTF-8 with ё, folded", "ёлка\nЁЖ\nдом\n", true, {W("ЕЛКА"), W("ЕЖ"), W("ДОМ")}, 2},
        {"no ё: the table as read", W("елка\nдом\n"), true, {W("ЕЛКА"), W("ДОМ")}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QTemporaryDir cacheFolder;
        WordListFolder folder;
        folder.Write(c.bytes);
        for (int run = 0; run < 2; ++run) { // from the file, then from the cache
            SCOPED_TRACE(run);
            FakeMessageSink messages;
            DictionaryStore store(folder.Path(), messages);
            store.UseCache(IndexCache(cacheFolder.path().toStdString()));
            store.SetReading(Tool(ListEncoding::Auto, c.yoAsYe));
            store.LoadDictionary();
            EXPECT_EQ(Entries(store), c.entries);
            EXPECT_EQ(store.YoEntries(), c.yoEntries);
            for (const std::string& entry : c.entries) {
                EXPECT_TRUE(store.Dictionary().Contains(entry)) << entry;
            }
            EXPECT_EQ(store.HeldListKey().has_value(), c.yoEntries == 0);
            if (c.yoAsYe) {
                EXPECT_THROW(store.DeleteFromDictionary(W("дом")), std::logic_error);
                EXPECT_EQ(folder.Read(), c.bytes);
            }
        }
    }
}

// A list decoded from UTF-8 is not rewritten by a removal (it would come back in
// Windows-1251): the file stays byte for byte and the failure says why; read as
// Windows-1251 (the window's way), the removal goes on as always.
TEST(ListEncoding, ARemovalDoesNotRewriteAListReadAsUtf8) {
    StoredWordList list(Utf8List);
    auto& [folder, messages, store] = list;
    store.SetReading(Tool(ListEncoding::Auto));
    store.LoadDictionary();
    try {
        store.DeleteFromDictionary(W("кот"));
        ADD_FAILURE() << "no failure";
    } catch (const DictionaryError& error) {
        EXPECT_NE(error.Bytes().find("was read as UTF-8"), std::string::npos) << error.Bytes();
    }
    EXPECT_EQ(folder.Read(), Utf8List);
    EXPECT_EQ(Entries(store), TwinEntries);

    store.SetReading(ListReading{});
    store.LoadDictionary();
    store.DeleteFromDictionary("кот"); // the UTF-8 bytes, as the window holds them
    EXPECT_EQ(folder.Read(), "кошка\r\nсобака\r\nДом\r\n");
}

TEST(Utf8Look, ValidAndCyrillic) {
    struct Case {
        const char* name;
        std::string bytes;
        bool valid;
        bool cyrillic;
        std::size_t firstBad;
    };
    const Case cases[] = {
        {"empty", "", true, false, 0},
        {"ASCII", "hello\nworld", true, false, 0},
        {"Russian in UTF-8", "дом", true, true, 0},
        {"a BOM and Russian", Bom + "дом", true, true, 0},
        {"ё and Ё (D1 91, D0 81)", "ёЁ", true, true, 0},
        {"Ukrainian і and ґ (D1 96, D2 91)", "іґ", true, true, 0},
        {"Latin with accents only", "Café Müller", true, false, 0},
        {"a three-byte sign only", "€", true, false, 0},
        {"Russian in Windows-1251", W("дом"), false, false, 0},
        {"cut at the end", "до\xD0", false, true, 4},
        {"a stray continuation byte", "ab\x80", false, false, 2},
        {"an over-long slash", "\xC0\xAF", false, false, 0},
        {"a surrogate", "\xED\xA0\x80", false, false, 0},
        // Windows-1251 "Рё" is D0 B8, the UTF-8 of и: valid on its own.
        {"Windows-1251 that happens to be UTF-8", W("Рё"), true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Utf8Look look = LookAsUtf8(c.bytes);
        EXPECT_EQ(look.valid, c.valid);
        EXPECT_EQ(look.cyrillic, c.cyrillic);
        if (!c.valid) {
            EXPECT_EQ(look.firstBad, c.firstBad);
        }
        EXPECT_EQ(look.LooksUtf8(), c.valid && c.cyrillic);
    }
}

// Valid UTF-8 decoded in place comes out as the decoder gives it.
TEST(Utf8Look, ValidTextDecodedInPlace) {
    for (const std::string& text :
         {std::string(), std::string("hello"), std::string("дом, Ёж и ёлка\r\n"), Bom + "кот" + Bom,
          std::string("Café € 𝄞 Ѣ і \xE2\x80\x8B|\xE2\x81\xA0|"),
          std::string("\xC2\xA0\xC2\xAB\xD1\x8F\xD0\x90")}) {
        ASSERT_TRUE(LookAsUtf8(text).valid) << text;
        std::string decoded;
        Utf8Decoder().Decode(text, true, decoded);
        std::string inPlace = text;
        inPlace.resize(DecodeValidUtf8InPlace(inPlace.data(), inPlace.size()));
        EXPECT_EQ(inPlace, decoded) << text;
    }
}

TEST(YoWords, CountedAndFoldedAcrossPieces) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        bool fold;
        std::string folded; // the pieces joined after Feed
        std::uint64_t count;
        std::vector<std::string> examples;
    };
    const Case cases[] = {
        {"none", {W("дом и кот")}, true, W("дом и кот"), 0, {}},
        {"three words, split",
         {W("самолёт ёлка ещё")},
         false,
         W("самолёт ёлка ещё"),
         3,
         {W("самолёт"), W("ёлка"), W("ещё")}},
        {"three words, folded",
         {W("самолёт ёлка ещё")},
         true,
         W("самолет елка еще"),
         3,
         {W("самолёт"), W("ёлка"), W("ещё")}},
        {"Ё upper-case", {W("ЁЖ, Ёж")}, true, W("ЕЖ, Еж"), 2, {W("ЁЖ"), W("Ёж")}},
        {"a word across pieces counts once",
         {W("само"), W("лёт"), W(" дом")},
         true,
         W("самолет дом"),
         1,
         {W("самолёт")}},
        {"ё alone is a word", {W("ё, ё.")}, false, W("ё, ё."), 2, {W("ё"), W("ё")}},
        {"a word that runs to the end", {W("дом ёж")}, true, W("дом еж"), 1, {W("ёж")}},
        {"more than the examples",
         {W("ёж ёж ёж ёж ёж")},
         true,
         W("еж еж еж еж еж"),
         5,
         {W("ёж"), W("ёж"), W("ёж")}},
        {"Latin and digits end words", {W("ёжa1ёж")}, true, W("ежa1еж"), 2, {W("ёж"), W("ёж")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        YoWords yo;
        std::string joined;
        for (std::string piece : c.pieces) {
            yo.Feed(piece, c.fold);
            joined += piece;
        }
        yo.Finish();
        EXPECT_EQ(joined, c.folded);
        EXPECT_EQ(yo.Count(), c.count);
        EXPECT_EQ(yo.Examples(), c.examples);
    }
}

TEST(Cyrillic, FoldYo) {
    std::string text = W("Ёлка, ёж, ЕЛЬ; ё") + "\xA8\xB8";
    EXPECT_EQ(FoldYo(text), 5u);
    EXPECT_EQ(text, W("Елка, еж, ЕЛЬ; е") + "\xC5\xE5");
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        EXPECT_EQ(YoAsYe(c), b == 0xA8 ? '\xC5' : b == 0xB8 ? '\xE5' : c) << b;
        EXPECT_EQ(IsYo(c), b == 0xA8 || b == 0xB8) << b;
    }
}

} // namespace

namespace {

// A list far longer than the limit is read in pieces only up to the limit's lines: the
// bytes read past them may end inside a character, and the list is still UTF-8.
TEST(ListEncoding, AListReadOnlyToItsLimitIsStillUtf8) {
    std::string bytes = "дом\nкот\nx";
    while (bytes.size() < 20000) {
        bytes += "ж";
    }
    bytes += "\nлес\n";
    for (const ListEncoding encoding : {ListEncoding::Auto, ListEncoding::Utf8}) {
        WordListFolder folder;
        folder.Write(bytes);
        FakeMessageSink messages;
        DictionaryStore store(folder.Path(), messages, 2);
        store.SetReading(Tool(encoding));
        store.LoadDictionary();
        EXPECT_EQ(Entries(store), (std::vector<std::string>{W("ДОМ"), W("КОТ")}));
        EXPECT_EQ(store.Encoding(), HeldEncoding::Utf8);
    }
}

} // namespace
