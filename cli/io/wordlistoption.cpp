// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/io/wordlistoption.h"

#include "text/filename.h"
#include "text/programfiles.h"

#include <cstdio>

ProgramFiles ToolFiles() {
    return ProgramFiles(ProgramFolder(), UserDataFolder());
}

DictionaryStore WordListStore(const Arguments& arguments, MessageSink& messages) {
    if (arguments.Has("--dictionary")) {
        return DictionaryStore::ForFile(std::filesystem::path(arguments.Text("--dictionary", "")),
                                        messages);
    }
    return DictionaryStore(ToolFiles(), messages);
}

void LoadWordList(DictionaryStore& store) {
    store.LoadDictionary();
    if (store.DictionaryCount() == 0) {
        std::fprintf(stderr,
                     "murmeli-cli: warning: the word list %s has no entries; no word can match\n",
                     FileNameBytes(store.FilePath()).c_str());
    }
}
