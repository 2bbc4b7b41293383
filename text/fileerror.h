// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The error that ends an action on a file: it could not be opened, read or written.
//
// It keeps its text (with "%1" where the file's name goes) and the file apart, so that
// the name is shown the way the user's file manager shows it (text/filename.h): Text()
// for the window, Bytes() for the command line. what() is Text() in Windows-1251, the
// core's text, for anyone who catches it as a plain std::exception.

#include <QString>

#include <filesystem>
#include <stdexcept>
#include <string>

class FileError : public std::runtime_error {
public:
    // text: the message with "%1" where the name goes, e.g. "File not found: %1".
    FileError(QString text, std::filesystem::path file);

    const std::filesystem::path& File() const { return file_; }
    // The message for the window: the name as Qt decodes file names.
    QString Text() const;
    // The message for the command line: UTF-8, holding the name's own bytes.
    std::string Bytes() const;

private:
    QString text_;
    std::filesystem::path file_;
};
