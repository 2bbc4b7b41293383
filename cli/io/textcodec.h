// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text boundary of the tool: terminal bytes in and out, Windows-1251 inside.
//
// UTF-8 (the default) is converted with the same codec as the window (text/cp1251.h; a
// character Windows-1251 cannot hold becomes "?") and written with LF line ends.
// Windows-1251 (--encoding cp1251) passes the bytes through and is written with CR LF
// line ends, as the program's own files are. Help and diagnostics are always UTF-8.

#include "cli/io/arguments.h"

#include <string>
#include <string_view>
#include <vector>

// The names --encoding takes: two for UTF-8, then two for Windows-1251.
inline const std::vector<std::string_view> EncodingNames = {"utf-8", "utf8", "cp1251",
                                                            "windows-1251"};

class TextCodec {
public:
    enum class Kind { Utf8, Cp1251 };

    explicit TextCodec(Kind kind) : kind_(kind) {}
    // --encoding utf-8 (also utf8) or cp1251 (also windows-1251); UTF-8 when absent.
    static TextCodec FromArguments(const Arguments& arguments);

    Kind GetKind() const { return kind_; }
    // Input or an option's value in this encoding -> Windows-1251.
    std::string Decode(std::string_view bytes) const;
    // Windows-1251 text whose lines end in LF or CR LF -> output bytes with this
    // encoding's line ends.
    std::string Encode(std::string_view text) const;

private:
    Kind kind_;
};
