// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/texts.h"

#include "text/cp1251.h"

#include <fstream>
#include <iterator>

// Goes through QString, so characters Windows-1251 lacks become "?" and zero-width ones are
// dropped, as at the program's own boundary.
std::string W(const char* utf8) {
    return ToCp1251(QString::fromUtf8(utf8));
}

std::string Utf8(std::string_view cp1251) {
    return FromCp1251(cp1251).toUtf8().toStdString();
}

std::string ReadBytes(const std::filesystem::path& path) {
    // Binary mode keeps line ends byte for byte; a file that fails to open yields an empty string.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
