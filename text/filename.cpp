// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/filename.h"

#include <QDir>
#include <QFile>

// Encodes the name with Qt's file-name encoding, the inverse of the decoding FileNameText uses.
std::filesystem::path ToFilePath(const QString& name) {
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

QString FileNameText(const std::filesystem::path& file) {
    // native() is bound as narrow bytes here and decoded as Qt decodes file names.
    const std::string& bytes = file.native();
    return QDir::toNativeSeparators(
        QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))));
}

QString FileNameText(const QString& file) {
    return FileNameText(ToFilePath(file));
}

// The name's own bytes, undecoded, for splicing into command-line messages.
std::string FileNameBytes(const std::filesystem::path& file) {
    return file.native();
}
