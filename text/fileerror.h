// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The error that ends an action on a file: it could not be opened, read or written.
//
// It keeps its text (with "%1" where the file's name goes) and the file apart, so that
// the name is shown the way the user's file manager shows it (text/filename.h): Text()
// for the window, Bytes() for the command line. The two may have texts of their own, the
// window's in Russian and the tool's in English. what() is Text() in Windows-1251, the
// core's text, for anyone who catches it as a plain std::exception.
//
// A file that cannot be read is named in one wording everywhere (ReadError): "cannot read
// FILE: REASON" by the tool, «Не удаётся прочитать файл FILE: REASON» by the window.

#include <QString>

#include <filesystem>
#include <stdexcept>
#include <string>

class FileError : public std::runtime_error {
public:
    // text: the message with "%1" where the name goes, e.g. "File not found: %1".
    FileError(QString text, std::filesystem::path file);
    // A text for the window and one for the command line, each with "%1".
    FileError(QString windowText, QString toolText, std::filesystem::path file);

    const std::filesystem::path& File() const { return file_; }
    // The message for the window: the name as Qt decodes file names.
    QString Text() const;
    // The message for the command line: UTF-8, holding the name's own bytes.
    std::string Bytes() const;

private:
    QString text_;
    QString toolText_;
    std::filesystem::path file_;
};

// A file that cannot be read, and why: the reason in the window's words and in the tool's.
FileError ReadError(const std::filesystem::path& file, const QString& windowReason,
                    const QString& toolReason);
// The same with the system's reason for an error number. For a missing file the window
// says "File not found", as it always has.
FileError ReadError(const std::filesystem::path& file, int systemError);
