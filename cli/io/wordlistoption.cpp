// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/io/wordlistoption.h"

#include "text/filename.h"
#include "text/programfiles.h"

#include <cstdio>

ProgramFiles ToolFiles() {
    return ProgramFiles(ProgramFolder(), UserDataFolder());
}

DictionaryStore WordListStore(const Arguments& arguments, MessageSink& messages) {
    DictionaryStore store =
        arguments.Has("--dictionary")
            ? DictionaryStore::ForFile(std::filesystem::path(arguments.Text("--dictionary", "")),
                                       messages)
            : DictionaryStore(ToolFiles(), messages);
    if (!arguments.Has("--no-cache")) {
        store.UseCache(IndexCache::ForUser());
    }
    return store;
}

void LoadWordList(DictionaryStore& store) {
    store.LoadDictionary();
    if (store.DictionaryCount() == 0) {
        std::fprintf(stderr,
                     "murmeli-cli: warning: the word list %s has no entries; no word can match\n",
                     FileNameBytes(store.FilePath()).c_str());
    }
}
