// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/adaptation.h"

#include "generate/settings.h"
#include "text/cp1251.h"
#include "text/cyrillic.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Starting values of the running minima: a class with no letter in the list keeps CountStart as
// its smallest count, and an empty list keeps ShortestStart as the shortest length and 0 as the
// longest, both then clamped by Within.
constexpr std::int64_t CountStart = 0xFFFFFF;   // 16,777,215
constexpr std::int64_t ShortestStart = 0xFFFFF; // 1,048,575

// A table indexed by Windows-1251 byte, true for each letter of the given text after upper-casing,
// so lookups match the upper-cased counts below.
std::array<bool, 256> ClassOf(const QString& letters) {
    std::array<bool, 256> member{};
    for (const char c : UpperCaseCyr(ToCp1251(letters))) {
        member[static_cast<unsigned char>(c)] = true;
    }
    return member;
}

// A measured length brought within a setting's limits.
int Within(std::int64_t length, const NumberSetting& setting) {
    return static_cast<int>(std::clamp<std::int64_t>(length, setting.minimum, setting.maximum));
}

} // namespace

AdaptedLetterSets AdaptToDictionary(const EntryTable& dictionary) {
    static const std::array<bool, 256> consonant = ClassOf(QStringLiteral("бвгдклмнпрстфхцчшщ"));
    static const std::array<bool, 256> vowel = ClassOf(QStringLiteral("аеиоуэюяы"));

    // Every byte of every entry is counted under its upper-cased value, so both cases of a letter
    // add to one count; bytes outside both classes are counted but never used.
    std::array<std::int64_t, 256> counts{};
    for (int slot = 0; slot < dictionary.Count(); ++slot) {
        for (const char c : dictionary[slot]) {
            ++counts[static_cast<unsigned char>(UpCaseCyr(c))];
        }
    }

    // The smallest positive count of each class; zero counts are skipped so an absent letter
    // cannot become the rarest.
    std::int64_t smallestConsonant = CountStart;
    std::int64_t smallestVowel = CountStart;
    for (int v = 0; v < 256; ++v) {
        const std::int64_t count = counts[static_cast<std::size_t>(v)];
        if (count <= 0) {
            continue;
        }
        if (consonant[static_cast<std::size_t>(v)] && count < smallestConsonant) {
            smallestConsonant = count;
        }
        if (vowel[static_cast<std::size_t>(v)] && count < smallestVowel) {
            smallestVowel = count;
        }
    }

    AdaptedLetterSets sets;
    // Walking bytes in ascending order appends the letters to each set in byte order.
    for (int v = 0; v < 256; ++v) {
        const auto i = static_cast<std::size_t>(v);
        const char letter = static_cast<char>(v);
        if (consonant[i]) {
            // Copies are (count - 1) / rarest: with a rarest consonant counted 10, that letter
            // gives 9 / 10 = 0 and drops out, a count of 20 gives 1, a count of 25 gives 2.
            const std::int64_t n = (counts[i] - 1) / smallestConsonant;
            if (n > 0) {
                sets.consonants.append(static_cast<std::size_t>(n), letter);
            }
        }
        if (vowel[i]) {
            const std::int64_t n = (counts[i] - 1) / smallestVowel;
            if (n > 0) {
                sets.vowels.append(static_cast<std::size_t>(n), letter);
            }
        }
    }
    return sets;
}

AdaptedSettings AdaptSettingsToDictionary(DictionaryStore& store) {
    if (store.DictionaryCount() == 0) {
        store.LoadDictionary();
    }
    const EntryTable& dictionary = store.Dictionary();
    std::int64_t shortest = ShortestStart;
    std::int64_t longest = 0;
    // Lengths are entry sizes in bytes.
    for (int slot = 0; slot < store.DictionaryCount(); ++slot) {
        const auto length = static_cast<std::int64_t>(dictionary[slot].size());
        if (length < shortest) {
            shortest = length;
        }
        if (length > longest) {
            longest = length;
        }
    }

    AdaptedLetterSets sets = AdaptToDictionary(dictionary);
    AdaptedSettings settings;
    settings.consonants = std::move(sets.consonants);
    settings.vowels = std::move(sets.vowels);
    settings.maxLength = Within(longest, Settings::MaxLength);
    settings.minLength = Within(shortest, Settings::MinLength);
    return settings;
}
