// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the tool's tests share beyond running it: arguments as raw bytes, a small word list
// in a temporary folder, and reading a JSON report.

#include "clirun.h"
#include "support/texts.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

// Runs murmeli-cli with arguments that are bytes in no particular encoding: QProcess would
// convert them, xargs hands them over as they are.
inline Result RunCliBytes(const std::vector<std::string>& args) {
    QTemporaryDir dir;
    QFile list(QDir(dir.path()).filePath(QStringLiteral("args")));
    EXPECT_TRUE(list.open(QIODevice::WriteOnly));
    for (const std::string& arg : args) {
        list.write(arg.c_str(), static_cast<qint64>(arg.size()) + 1); // with its NUL
    }
    list.close();
    return RunCli({"-0", "-a", list.fileName(), "--", QStringLiteral(MURMELI_CLI)}, "",
                  QStringLiteral("xargs"));
}

inline std::string ReplaceAll(const std::string& text, std::string_view from, std::string_view to) {
    std::string replaced;
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        replaced.append(text, start, at - start).append(to);
        start = at + from.size();
    }
    return replaced.append(text, start);
}

// A small word list in a temporary folder.
class WordList {
public:
    explicit WordList(const std::string& cp1251Lines) {
        QFile file(Path());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(cp1251Lines.data(), static_cast<qint64>(cp1251Lines.size()));
    }
    QString Folder() const { return dir_.path(); }
    QString Path() const { return QDir(dir_.path()).filePath(QStringLiteral("words.lst")); }

private:
    QTemporaryDir dir_;
};

// Words that the default prose often makes, and a few others.
inline const std::string FixtureWords =
    W("а\nи\nо\nу\nне\nно\nда\nто\nпо\nдо\nон\nни\nкот\nдом\nлес\nмир\nсон\nрот\nпир\nбег\n");

inline QJsonObject ParseJson(const std::string& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << text;
    EXPECT_TRUE(document.isObject()) << text;
    return document.object();
}
