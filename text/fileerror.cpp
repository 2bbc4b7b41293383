// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/fileerror.h"

#include "text/cp1251.h"
#include "text/filename.h"

namespace {

constexpr QStringView NamePlace = u"%1";

QString WindowText(const QString& text, const std::filesystem::path& file) {
    QString message = text;
    const qsizetype at = message.indexOf(NamePlace);
    if (at >= 0) {
        message.replace(at, NamePlace.size(), FileNameText(file));
    }
    return message;
}

} // namespace

FileError::FileError(QString text, std::filesystem::path file)
    : std::runtime_error(ToCp1251(WindowText(text, file))), text_(std::move(text)),
      file_(std::move(file)) {}

QString FileError::Text() const {
    return WindowText(text_, file_);
}

std::string FileError::Bytes() const {
    const qsizetype at = text_.indexOf(NamePlace);
    if (at < 0) {
        return text_.toStdString();
    }
    return text_.left(at).toStdString() + FileNameBytes(file_) +
           text_.mid(at + NamePlace.size()).toStdString();
}
