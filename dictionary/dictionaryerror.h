// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The error that ends a word list action: the file could not be opened, read or written.
// A FileError: the window shows Text(), the command-line tool Bytes(), each naming the
// file once as the user sees file names.

#include "text/fileerror.h"

class DictionaryError : public FileError {
public:
    using FileError::FileError;
    explicit DictionaryError(const FileError& error) : FileError(error) {}
};
