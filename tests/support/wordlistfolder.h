#pragma once
// A temporary folder holding a "dic.txt" for the word list tests, removed afterwards.

#include "text/cp1251.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

// Windows-1251 bytes of a UTF-8 literal.
inline std::string W(const char* utf8) {
    return ToCp1251(QString::fromUtf8(utf8));
}

class WordListFolder {
public:
    QString Path() const { return dir_.path(); }
    QString FilePath() const { return QDir(dir_.path()).filePath(QStringLiteral("dic.txt")); }

    void Write(const std::string& bytes) const {
        QFile file(FilePath());
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
                static_cast<qint64>(bytes.size())) {
            throw std::runtime_error("cannot write the test word list");
        }
    }

    std::string Read() const {
        QFile file(FilePath());
        if (!file.open(QIODevice::ReadOnly)) {
            throw std::runtime_error("cannot read the test word list");
        }
        const QByteArray bytes = file.readAll();
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }

    // The names in the folder, to see that nothing was left behind.
    QStringList Names() const {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir dir_;
};
