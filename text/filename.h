// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File names: how the program holds them and how its messages show them, in one place.
//
// The core holds a file's name as a std::filesystem::path, whose bytes are the name as the
// system has it: a name from the command line is taken byte for byte, a name that Qt gives
// (a QString) is encoded as Qt encodes file names (ToFilePath). So every file the system
// can open, the program opens, whatever bytes its name holds.
//
// A message that names a file is a FileError (text/fileerror.h): its text, with "%1" where
// the name goes, and the file. The name is put in only where the message is shown, as the
// user's file manager shows it: in the window as Qt decodes file names (FileNameText,
// Unicode, so no character is lost to Windows-1251), on the command line as the very
// bytes that were given (FileNameBytes).

#include <QString>

#include <filesystem>
#include <string>

// The path of a file name that Qt gives.
std::filesystem::path ToFilePath(const QString& name);

// The name as the window shows it: decoded as Qt decodes file names, native separators.
QString FileNameText(const std::filesystem::path& file);
QString FileNameText(const QString& file);

// The name as the command line shows it: the path's own bytes.
std::string FileNameBytes(const std::filesystem::path& file);
