// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/cyrillic.h"

std::string UpperCaseCyr(std::string_view s) {
    std::string result(s);
    for (char& c : result) {
        c = UpCaseCyr(c);
    }
    return result;
}
