// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A temporary folder holding a "dic.txt" for the word list tests, removed afterwards, and
// the usual set-up around it: the folder, a message sink and a store on the folder.

#include "dictionary/dictionarystore.h"
#include "support/fakes.h"
#include "support/texts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>
#include <string>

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

// A word list folder holding the given "dic.txt" bytes, a message sink and a store on the
// folder (nothing loaded yet). Take its parts apart with
// `auto& [folder, messages, store] = list;`.
struct StoredWordList {
    explicit StoredWordList(const std::string& bytes) { folder.Write(bytes); }

    WordListFolder folder;
    FakeMessageSink messages;
    DictionaryStore store{folder.Path(), messages};
};
