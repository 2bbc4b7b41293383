// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the deletion of a word from the word list: any key (up to 64 bytes, ended by a
// backslash and one more byte) and any list (the rest of the input) as "dic.txt". The
// input's last byte chooses whether the list is loaded before the deletion or by it, and
// the store's limit: the real one or 1 to 7 entries, so that lines past the limit are
// common. Afterwards the file must hold exactly the entries of a plain reading of the
// list that differ from the upper-cased key, each with CR LF, the lines too long to be
// entries where they stood, then the lines past the limit, byte for byte; the store must hold what
// the new file holds; and no temporary file may be left behind. With the first byte's top
// bit set the key is several, split at spaces, removed in one call (DictionaryStore::Remove):
// the file must then lack every one of them, and each word's outcome must be the entries
// it took out.

#include "dictionary/dictionaryerror.h"
#include "dictionary/dictionarystore.h"
#include "fuzz/fuzzsupport.h"
#include "support/fakes.h"
#include "text/cyrillic.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QString>

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto flags = input.ConsumeIntegral<std::uint8_t>();
    const bool loadFirst = (flags & 1) != 0;
    const int smallLimit = (flags >> 1) % 8;
    const int capacity = smallLimit == 0 ? DictionaryStore::Capacity : smallLimit;
    const bool several = (flags & 0x80) != 0;
    const std::string key = input.ConsumeRandomLengthString(64);
    std::vector<std::string> keys;
    if (several) {
        for (std::size_t at = 0;;) {
            const std::size_t space = key.find(' ', at);
            keys.push_back(key.substr(at, space == std::string::npos ? space : space - at));
            if (space == std::string::npos) {
                break;
            }
            at = space + 1;
        }
    } else {
        keys.push_back(key);
    }
    const std::string list = input.ConsumeRemainingBytesAsString();

    const std::filesystem::path file = ScratchPath() / "dic.txt";
    WriteBytes(file, list);
    FakeMessageSink messages;
    DictionaryStore store(QString::fromStdString(ScratchPath().string()), messages, capacity);
    // The lines not held stay where they stood, byte for byte.
    const PlainStoreList before = ReadPlainStoreList(list, static_cast<std::size_t>(capacity));
    std::vector<std::string> upperKeys;
    for (const std::string& k : keys) {
        upperKeys.push_back(UpperCaseCyr(k));
    }
    const auto isKey = [&upperKeys](const std::string& entry) {
        return std::find(upperKeys.begin(), upperKeys.end(), entry) != upperKeys.end();
    };
    std::string expected;
    std::size_t next = 0;
    for (std::size_t k = 0; k <= before.entries.size(); ++k) {
        for (; next < before.skipped.size() && before.skipped[next].entriesBefore == k; ++next) {
            expected += before.skipped[next].bytes;
        }
        if (k < before.entries.size() && !isKey(before.entries[k])) {
            expected += before.entries[k] + "\r\n";
        }
    }
    expected += before.rest;

    // A list of nothing but lines too long to be entries cannot be loaded: nothing is
    // written. One that holds nothing else once the key is gone (lines too long that were
    // skipped, or that stood past the limit) is written, and cannot be loaded again.
    try {
        if (loadFirst) {
            store.LoadDictionary();
        }
        if (several) {
            const std::vector<WordRemoval> outcomes = store.Remove(keys);
            FUZZ_CHECK(outcomes.size() == keys.size());
            // Each key takes out its entries the first time it is asked for.
            for (std::size_t i = 0; i < keys.size(); ++i) {
                const bool first = std::find(upperKeys.begin(), upperKeys.begin() + i,
                                             upperKeys[i]) == upperKeys.begin() + i;
                const auto held = static_cast<int>(
                    std::count(before.entries.begin(), before.entries.end(), upperKeys[i]));
                FUZZ_CHECK(outcomes[i].entries == (first ? held : 0));
                FUZZ_CHECK((outcomes[i].outcome == WordRemoval::Outcome::Removed) ==
                           (outcomes[i].entries > 0));
            }
        } else {
            store.DeleteFromDictionary(key);
        }
    } catch (const DictionaryError&) {
        const std::string now = ReadBytes(file);
        FUZZ_CHECK(now == (before.entries.empty() ? list : expected));
        const PlainStoreList left = ReadPlainStoreList(now, static_cast<std::size_t>(capacity));
        FUZZ_CHECK(left.entries.empty() && !left.skipped.empty());
        FUZZ_CHECK(store.DictionaryCount() == 0);
        return 0;
    }
    const std::string after = ReadBytes(file);
    FUZZ_CHECK(after == expected);

    // The store holds what the new file holds.
    const PlainStoreList reloaded = ReadPlainStoreList(after, static_cast<std::size_t>(capacity));
    FUZZ_CHECK(store.DictionaryCount() == static_cast<int>(reloaded.entries.size()));
    for (int slot = 0; slot < store.DictionaryCount(); ++slot) {
        FUZZ_CHECK(store.Dictionary()[slot] == reloaded.entries[static_cast<std::size_t>(slot)]);
    }
    // A list far larger than its limit needs keeps the end of its unread rest on disk.
    FUZZ_CHECK(reloaded.rest.starts_with(store.Dictionary().UnreadRest()));

    int names = 0;
    for ([[maybe_unused]] const auto& name : std::filesystem::directory_iterator(ScratchPath())) {
        ++names;
    }
    FUZZ_CHECK(names == 2); // the list and its lock
    return 0;
}
