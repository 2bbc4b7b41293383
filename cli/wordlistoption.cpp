#include "cli/wordlistoption.h"

#include <QDir>
#include <QFile>

#include <filesystem>

QString ProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return QDir::currentPath();
    }
    return QFile::decodeName(program.parent_path().c_str());
}

DictionaryStore WordListStore(const Arguments& arguments, MessageSink& messages) {
    const QString path = arguments.Has("--dictionary")
                             ? QFile::decodeName(arguments.Text("--dictionary", "").c_str())
                             : QDir(ProgramFolder()).filePath(QStringLiteral("dic.txt"));
    return DictionaryStore::ForFile(path, messages);
}
