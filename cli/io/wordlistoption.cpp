// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/io/wordlistoption.h"

#include "text/filename.h"
#include "text/programfiles.h"

#include <cstdio>

ProgramFiles ToolFiles() {
    return ProgramFiles(ProgramFolder(), UserDataFolder());
}

DictionaryStore WordListStore(const Arguments& arguments, MessageSink& messages, bool yoAsYe) {
    const int encoding = arguments.Choice("--dictionary-encoding", DictionaryEncodingNames, 0);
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
    if (!arguments.Has("--no-cache")) {
        store.UseCache(IndexCache::ForUser());
    }
    return store;
}

void LoadWordList(DictionaryStore& store, bool warnWhenEmpty) {
    store.LoadDictionary();
    const std::string name = FileNameBytes(store.FilePath());
    if (store.DictionaryCount() == 0 && warnWhenEmpty) {
        std::fprintf(stderr,
                     "murmeli-cli: warning: the word list %s has no entries; no word can match\n",
                     name.c_str());
    }
    if (store.Encoding() == HeldEncoding::Utf8 && store.Reading().encoding == ListEncoding::Auto) {
        std::fprintf(stderr,
                     "murmeli-cli: the word list %s is in UTF-8: read as UTF-8 and converted to "
                     "Windows-1251 (--dictionary-encoding cp1251 reads it as it is)\n",
                     name.c_str());
    }
    if (store.YoEntries() > 0) {
        std::fprintf(stderr,
                     "murmeli-cli: the word list %s spells %d %s with ё: read with е, as the "
                     "words looked up are\n",
                     name.c_str(), store.YoEntries(), store.YoEntries() == 1 ? "entry" : "entries");
    }
}
