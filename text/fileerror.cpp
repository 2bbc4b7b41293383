// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/fileerror.h"

#include "text/cp1251.h"
#include "text/filename.h"
#include "text/translation.h"

#include <cerrno>
#include <cstring>

namespace {

// The mark in every message text where the file's name goes.
constexpr QStringView NamePlace = u"%1";

// Only the first "%1" is replaced, by Qt's decoding of the name with native separators; a text
// without one comes back unchanged and shows no name.
QString WindowText(const QString& text, const std::filesystem::path& file) {
    QString message = text;
    const qsizetype at = message.indexOf(NamePlace);
    if (at >= 0) {
        message.replace(at, NamePlace.size(), FileNameText(file));
    }
    return message;
}

} // namespace

// what() is fixed here in Windows-1251 from the window text; the same text also serves the command
// line.
FileError::FileError(QString text, std::filesystem::path file)
    : std::runtime_error(ToCp1251(WindowText(text, file))), text_(text), toolText_(text),
      file_(std::move(file)) {}

FileError::FileError(QString windowText, QString toolText, std::filesystem::path file)
    : std::runtime_error(ToCp1251(WindowText(windowText, file))), text_(std::move(windowText)),
      toolText_(std::move(toolText)), file_(std::move(file)) {}

// The name is substituted on each call rather than stored with the text.
QString FileError::Text() const {
    return WindowText(text_, file_);
}

// Splits the tool text around its first "%1" and splices in the name's raw bytes, so a name that
// Qt cannot decode still reaches the terminal unchanged; without a "%1" the tool text is the whole
// message.
std::string FileError::Bytes() const {
    const qsizetype at = toolText_.indexOf(NamePlace);
    if (at < 0) {
        return toolText_.toStdString();
    }
    return toolText_.left(at).toStdString() + FileNameBytes(file_) +
           toolText_.mid(at + NamePlace.size()).toStdString();
}

// The window's wording is fixed Russian, while the tool's goes through the catalogue and follows
// the language in use.
FileError ReadError(const std::filesystem::path& file, const QString& windowReason,
                    const QString& toolReason) {
    return FileError(QStringLiteral("Не удаётся прочитать файл %1: ") + windowReason,
                     QTr("file", "cannot read %1: ") + toolReason, file);
}

FileError ReadError(const std::filesystem::path& file, int systemError) {
    // The window gives strerror's reason for every error but ENOENT; the command line always gets
    // SystemErrorText's.
    const QString reason = QString::fromLocal8Bit(std::strerror(systemError));
    return ReadError(file, systemError == ENOENT ? QStringLiteral("File not found") : reason,
                     QString::fromStdString(SystemErrorText(systemError)));
}
