// SPDX-License-Identifier: GPL-3.0-or-later
#include "generate/settings.h"

#include "text/cp1251.h"

namespace {

// Goes through QString, reading the bytes as UTF-8, so that ToCp1251 does the conversion.
std::string Cp1251Of(std::string_view utf8) {
    return ToCp1251(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

} // namespace

const std::string& DefaultConsonants() {
    // A function-local static: the conversion runs once, on the first call, and every later call
    // returns the same string.
    static const std::string set = Cp1251Of(Settings::DefaultConsonantsText);
    return set;
}

const std::string& DefaultVowels() {
    static const std::string set = Cp1251Of(Settings::DefaultVowelsText);
    return set;
}
