/*
 * With --dictionary the store reads that one file; otherwise it is built from the program folder
 * and the user data folder.
 */
#include "cli/wordlistoption.h"

#include "text/programfiles.h"

DictionaryStore WordListStore(const Arguments& arguments, MessageSink& messages) {
    if (arguments.Has("--dictionary")) {
        return DictionaryStore::ForFile(std::filesystem::path(arguments.Text("--dictionary", "")),
                                        messages);
    }
    return DictionaryStore(ProgramFiles(ProgramFolder(), UserDataFolder()), messages);
}
