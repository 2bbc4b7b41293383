// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/io/wordlistoption.h"

#include "text/filename.h"
#include "text/programfiles.h"
#include "text/translation.h"

#include <cstdio>

ProgramFiles ToolFiles() {
    return ProgramFiles(ProgramFolder(), UserDataFolder());
}

DictionaryStore WordListStore(const Arguments& arguments, MessageSink& messages, bool yoAsYe) {
    // The index is into DictionaryEncodingNames: 0 is auto and is also the value when the option
    // is absent, 1 and 2 are UTF-8, and 3 and 4 are Windows-1251. For example, "utf8" is 2, which
    // is below 3, so it gives Utf8.
    const int encoding = arguments.Choice("--dictionary-encoding", DictionaryEncodingNames, 0);
    // --dictionary names a single file; without it the store searches the folders that ToolFiles
    // gives.
    DictionaryStore store =
        arguments.Has("--dictionary")
            ? DictionaryStore::ForFile(std::filesystem::path(arguments.Text("--dictionary", "")),
                                       messages)
            : DictionaryStore(ToolFiles(), messages);
    store.SetReading({.encoding = encoding == 0  ? ListEncoding::Auto
                                  : encoding < 3 ? ListEncoding::Utf8
                                                 : ListEncoding::Cp1251,
                      .warnings = false,
                      .yoAsYe = yoAsYe});
    // Only the cache is attached here; nothing is read until LoadWordList.
    if (!arguments.Has("--no-cache")) {
        store.UseCache(IndexCache::ForUser());
    }
    return store;
}

void LoadWordList(DictionaryStore& store, bool warnWhenEmpty) {
    store.LoadDictionary();
    // The file's name as bytes, used in every message below.
    const std::string name = FileNameBytes(store.FilePath());
    if (store.DictionaryCount() == 0 && warnWhenEmpty) {
        std::fprintf(
            stderr, "murmeli-cli: %s\n",
            Args(Tr("wordlist", "warning: the word list %1 has no entries; no word can match"),
                 {name})
                .c_str());
    }
    // The note is printed only when auto picked UTF-8; an explicit --dictionary-encoding utf-8
    // already asked for it, so no note is given then.
    if (store.Encoding() == HeldEncoding::Utf8 && store.Reading().encoding == ListEncoding::Auto) {
        std::fprintf(
            stderr, "murmeli-cli: %s\n",
            Args(Tr("wordlist", "the word list %1 is in UTF-8: read as UTF-8 and converted "
                                "to Windows-1251 (--dictionary-encoding cp1251 reads it "
                                "as it is)"),
                 {name})
                .c_str());
    }
    // Tr receives the count for the plural form of %n, and Args then puts the name in %1.
    if (store.YoEntries() > 0) {
        const int entries = store.YoEntries();
        std::fprintf(stderr, "murmeli-cli: %s\n",
                     Args(Tr("wordlist",
                             "the word list %1 spells %n entries with ё: read with е, as the "
                             "words looked up are",
                             nullptr, entries),
                          {name})
                         .c_str());
    }
}
