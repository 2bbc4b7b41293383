// SPDX-License-Identifier: GPL-3.0-or-later
#include "generate/lettersets.h"

LetterSets::LetterSets(std::string_view consonants, std::string_view vowels)
    : consonants_(consonants.substr(0, MaxLength)), vowels_(vowels.substr(0, MaxLength)) {
    // The alphabet is cut again because two sets of up to 255 characters each can join to 510.
    alphabet_ = (consonants_ + vowels_).substr(0, MaxLength);
    for (char c : vowels_) {
        isVowel_[static_cast<unsigned char>(c)] = true;
    }
}
