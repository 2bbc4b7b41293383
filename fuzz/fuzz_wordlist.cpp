// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the word list reader: any bytes as "dic.txt" (line ends, lone CRs, Ctrl-Z, NUL,
// long lines). The whole input is loaded by the store; it is also read by the entry table
// with a small limit (the first byte's value modulo 8) to reach the limit and the unread
// rest, in two halves. Both must hold exactly the entries of a plain line-by-line reading
// (the store without the lines too long to be entries), no entry
// may hold CR, LF, Ctrl-Z or a lower-case Cyrillic byte, and Find must answer the first slot.
// The same file is read as the tool reads it too: told from its bytes (as the window, unless
// they look like UTF-8), as UTF-8 (the same as the former when that decodes, else a
// failure or a list of the same lines), and with ё read as е (the window's entries, ё and Ё
// as Е).

#include "dictionary/dictionaryerror.h"
#include "dictionary/dictionarystore.h"
#include "dictionary/entrytable.h"
#include "fuzz/fuzzsupport.h"
#include "support/fakes.h"
#include "support/tablefrombytes.h"
#include "text/cyrillic.h"
#include "text/utf8decoder.h"

#include <QString>

#include <unordered_map>

namespace {

void CheckTable(const EntryTable& table, const PlainWordList& expected) {
    FUZZ_CHECK(table.Count() == static_cast<int>(expected.entries.size()));
    std::unordered_map<std::string_view, int> first;
    for (int slot = 0; slot < table.Count(); ++slot) {
        const std::string_view entry = table[slot];
        FUZZ_CHECK(entry == expected.entries[static_cast<std::size_t>(slot)]);
        for (const char c : entry) {
            const auto code = static_cast<unsigned char>(c);
            FUZZ_CHECK(c != '\r' && c != '\n' && c != '\x1A' && code < 224);
        }
        first.emplace(entry, slot);
    }
    for (int slot = 0; slot < table.Count(); ++slot) {
        const std::string_view entry = table[slot];
        FUZZ_CHECK(table.Find(entry) == first.at(entry));
        // Nothing that holds a line end can be found.
        FUZZ_CHECK(table.Find(std::string(entry) + '\n') == -1);
    }
    FUZZ_CHECK(table.UnreadRest() == expected.rest);
}

// The entries of a store, in order.
std::vector<std::string> EntriesOf(const DictionaryStore& store) {
    std::vector<std::string> entries;
    for (int slot = 0; slot < store.DictionaryCount(); ++slot) {
        entries.emplace_back(store.Dictionary()[slot]);
    }
    return entries;
}

// The file read as the tool reads it, against the window's reading of it (window).
void CheckReadings(const DictionaryStore& window) {
    const QString folder = QString::fromStdString(ScratchPath().string());
    FakeMessageSink messages; // outlives every store below
    const auto read = [&](ListReading reading) {
        messages.fileWarnings.clear();
        DictionaryStore store(folder, messages);
        store.SetReading(reading);
        store.LoadDictionary();
        FUZZ_CHECK(messages.fileWarnings.size() <= 1); // lines too long, no more
        return store;
    };
    const std::vector<std::string> windowEntries = EntriesOf(window);
    const DictionaryStore automatic = read({.encoding = ListEncoding::Auto, .warnings = false});
    const std::vector<std::string> automaticEntries = EntriesOf(automatic);
    if (window.Encoding() == HeldEncoding::Cp1251) {
        FUZZ_CHECK(automatic.Encoding() == HeldEncoding::Cp1251);
        FUZZ_CHECK(automaticEntries == windowEntries);
    } else {
        // Decoded: the same lines, but for a last one that held nothing but invisible
        // characters and no line end.
        FUZZ_CHECK(automatic.Encoding() == HeldEncoding::Utf8);
        FUZZ_CHECK(automatic.DictionaryCount() == window.DictionaryCount() ||
                   automatic.DictionaryCount() + 1 == window.DictionaryCount());
        for (const std::string& entry : automaticEntries) {
            for (const char c : entry) {
                FUZZ_CHECK(c != '\r' && c != '\n' && c != '\x1A' &&
                           static_cast<unsigned char>(c) < 224);
            }
        }
    }
    try {
        const DictionaryStore utf8 = read({.encoding = ListEncoding::Utf8, .warnings = false});
        FUZZ_CHECK(DecodedFromUtf8(utf8.Encoding()));
        if (automatic.Encoding() == HeldEncoding::Utf8) {
            FUZZ_CHECK(EntriesOf(utf8) == automaticEntries);
        }
    } catch (const DictionaryError&) {
        FUZZ_CHECK(automatic.Encoding() == HeldEncoding::Cp1251);
    }
    const DictionaryStore yo =
        read({.encoding = ListEncoding::Cp1251, .warnings = false, .yoAsYe = true});
    const std::vector<std::string> yoEntries = EntriesOf(yo);
    FUZZ_CHECK(yoEntries.size() == windowEntries.size());
    int spelt = 0;
    for (std::size_t i = 0; i < yoEntries.size(); ++i) {
        std::string folded = windowEntries[i];
        spelt += FoldYo(folded) > 0 ? 1 : 0;
        FUZZ_CHECK(yoEntries[i] == UpperCaseCyr(folded));
        FUZZ_CHECK(yo.Dictionary().Find(yoEntries[i]) <= static_cast<int>(i));
    }
    FUZZ_CHECK(yo.YoEntries() == spelt);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // The entry table alone, with a small limit, read in two halves as a large list is
    // when a core is free.
    const int limit = size == 0 ? 0 : data[0] % 8;
    const EntryTable table = TableInHalvesOf(text, limit);
    CheckTable(table, ReadPlainWordList(text, static_cast<std::size_t>(limit)));

    // The same without a limit that can cut it short: both halves are read.
    const EntryTable halves = TableInHalvesOf(text, DictionaryStore::Capacity);
    CheckTable(halves, ReadPlainWordList(text, DictionaryStore::Capacity));

    // The store, from the file.
    WriteBytes(ScratchPath() / "dic.txt", text);
    FakeMessageSink messages;
    DictionaryStore store(QString::fromStdString(ScratchPath().string()), messages);
    // The store holds no line too long to be an entry: those are named in one warning, and
    // a list of nothing else is an error.
    const PlainStoreList held = ReadPlainStoreList(text, DictionaryStore::Capacity);
    bool failed = false;
    try {
        store.LoadDictionary();
    } catch (const DictionaryError&) {
        failed = true;
    }
    FUZZ_CHECK(failed == (held.entries.empty() && !held.skipped.empty()));
    if (failed) {
        FUZZ_CHECK(store.DictionaryCount() == 0);
        return 0;
    }
    CheckTable(store.Dictionary(), PlainWordList{held.entries, {}}); // a rest stays on disk
    FUZZ_CHECK(store.DictionaryCount() <= DictionaryStore::Capacity);
    FUZZ_CHECK(messages.messages.size() ==
               (store.DictionaryCount() == DictionaryStore::Capacity ? 1u : 0u));
    // The window warns of lines too long or a Ctrl-Z that ends the list, of bytes that look
    // like UTF-8, of no entry.
    const bool looksUtf8 = store.Encoding() == HeldEncoding::Cp1251LooksUtf8;
    FUZZ_CHECK(store.Encoding() == HeldEncoding::Cp1251 || looksUtf8);
    FUZZ_CHECK(messages.fileWarnings.size() ==
               (held.skipped.empty() && held.ctrlZLine == 0 ? 0u : 1u) + (looksUtf8 ? 1u : 0u) +
                   (store.DictionaryCount() == 0 ? 1u : 0u));
    CheckReadings(store);

    // Valid UTF-8 decoded in place as the decoder decodes it.
    if (LookAsUtf8(text).valid) {
        std::string decoded;
        Utf8Decoder().Decode(text, true, decoded);
        std::string inPlace(text);
        inPlace.resize(DecodeValidUtf8InPlace(inPlace.data(), inPlace.size()));
        FUZZ_CHECK(inPlace == decoded);
        // With no line too long either way, the list read from UTF-8 is the decoded text's.
        const PlainStoreList plain = ReadPlainStoreList(decoded, DictionaryStore::Capacity);
        if (held.skipped.empty() && plain.skipped.empty()) {
            FakeMessageSink utf8Messages;
            DictionaryStore utf8(QString::fromStdString(ScratchPath().string()), utf8Messages);
            utf8.SetReading({.encoding = ListEncoding::Utf8, .warnings = false});
            utf8.LoadDictionary();
            FUZZ_CHECK(EntriesOf(utf8) == plain.entries);
        }
    }
    return 0;
}
