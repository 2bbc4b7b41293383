#include "cli/wordlistoption.h"

#include "text/programfiles.h"

std::filesystem::path ProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::filesystem::current_path(error);
    }
    return program.parent_path();
}

DictionaryStore WordListStore(const Arguments& arguments, MessageSink& messages) {
    if (arguments.Has("--dictionary")) {
        return DictionaryStore::ForFile(std::filesystem::path(arguments.Text("--dictionary", "")),
                                        messages);
    }
    return DictionaryStore(ProgramFiles(ProgramFolder(), UserDataFolder()), messages);
}
