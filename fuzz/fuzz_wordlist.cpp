// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the word list reader: any bytes as "dic.txt" (line ends, lone CRs, Ctrl-Z, NUL,
// long lines). The whole input is loaded by the store; it is also read by the entry table
// with a small limit (the first byte's value modulo 8) to reach the limit and the unread
// rest, in two halves. Both must hold exactly the entries of a plain line-by-line reading
// (the store without the lines too long to be entries), no entry
// may hold CR, LF, Ctrl-Z or a lower-case Cyrillic byte, and Find must answer the first slot.

#include "dictionary/dictionaryerror.h"
#include "dictionary/dictionarystore.h"
#include "dictionary/entrytable.h"
#include "fuzz/fuzzsupport.h"
#include "support/fakes.h"
#include "support/tablefrombytes.h"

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
    FUZZ_CHECK(messages.fileWarnings.size() ==
               (held.skipped.empty() && held.ctrlZLine == 0 ? 0u : 1u));
    return 0;
}
