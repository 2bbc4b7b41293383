// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The letter sets of one generation, as both generators use them.
//
// Each set is the text of its box cut to 255 characters; every position is one entry,
// so a character that stands twice is drawn twice as often, and any byte counts. The
// alphabet is the consonant set followed by the vowel set, cut to 255. The vowel test is
// byte-exact: a character is a vowel when the same byte stands in the vowel set, so a
// character in both sets counts as a vowel. A draw from an empty set yields the NUL
// character, which the generators treat as "no character": the text ends there.

#include "generate/randomsource.h"

#include <array>
#include <string>
#include <string_view>

class LetterSets {
public:
    static constexpr std::size_t MaxLength = 255;

    LetterSets(std::string_view consonants, std::string_view vowels);

    bool IsVowel(char c) const { return isVowel_[static_cast<unsigned char>(c)]; }

    char DrawFromAlphabet(RandomSource& random) const { return Draw(alphabet_, random); }
    char DrawConsonant(RandomSource& random) const { return Draw(consonants_, random); }
    char DrawVowel(RandomSource& random) const { return Draw(vowels_, random); }

    const std::string& Consonants() const { return consonants_; }
    const std::string& Vowels() const { return vowels_; }
    const std::string& Alphabet() const { return alphabet_; }

private:
    // The character at position Random(length) + 1; NUL for an empty set.
    static char Draw(const std::string& set, RandomSource& random) {
        const int index = random.Random(static_cast<int>(set.size()));
        return set.empty() ? '\0' : set[static_cast<std::size_t>(index)];
    }

    std::string consonants_;
    std::string vowels_;
    std::string alphabet_;
    std::array<bool, 256> isVowel_{};
};
