// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/cyrillic.h"

std::string UpperCaseCyr(std::string_view s) {
    // A copy, so the caller's text stays unchanged.
    std::string result(s);
    for (char& c : result) {
        c = UpCaseCyr(c);
    }
    return result;
}

std::size_t FoldYo(std::string& text) {
    std::size_t changed = 0;
    for (char& c : text) {
        // Only ё and Ё count as changed, e.g. 2 for a text holding one of each.
        if (IsYo(c)) {
            c = YoAsYe(c);
            ++changed;
        }
    }
    return changed;
}
