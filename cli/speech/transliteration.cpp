// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/speech/transliteration.h"

#include <array>

namespace {

// The latin text is always lower case, and capital marks the codes of capital letters, so case is
// applied only when a letter is written out.
struct Letter {
    unsigned char code; // in Windows-1251
    bool capital;
    const char* latin; // lower case
};

// GOST 7.79-2000 system B over the Cyrillic letters of Windows-1251, without the ` marks.
// ц is "cz" before e, i, j and y; the table holds its other form.
constexpr Letter Letters[] = {
    {0xE0, false, "a"},
    {0xE1, false, "b"},
    {0xE2, false, "v"},
    {0xE3, false, "g"},
    {0xE4, false, "d"},
    {0xE5, false, "e"},
    {0xB8, false, "yo"},
    {0xE6, false, "zh"},
    {0xE7, false, "z"},
    {0xE8, false, "i"},
    {0xE9, false, "j"},
    {0xEA, false, "k"},
    {0xEB, false, "l"},
    {0xEC, false, "m"},
    {0xED, false, "n"},
    {0xEE, false, "o"},
    {0xEF, false, "p"},
    {0xF0, false, "r"},
    {0xF1, false, "s"},
    {0xF2, false, "t"},
    {0xF3, false, "u"},
    {0xF4, false, "f"},
    {0xF5, false, "x"},
    {0xF6, false, "c"},
    {0xF7, false, "ch"},
    {0xF8, false, "sh"},
    {0xF9, false, "shh"},
    {0xFA, false, ""},
    {0xFB, false, "y"},
    {0xFC, false, ""},
    {0xFD, false, "e"},
    {0xFE, false, "yu"},
    {0xFF, false, "ya"},
    // Ukrainian, Belarusian, Macedonian and Serbian letters
    {0xB4, false, "g"},
    {0x83, false, "g"},
    {0xBA, false, "ye"},
    {0xBE, false, "z"},
    {0xB3, false, "i"},
    {0xBF, false, "yi"},
    {0xBC, false, "j"},
    {0x9D, false, "k"},
    {0x9A, false, "l"},
    {0x9C, false, "n"},
    {0xA2, false, "u"},
    {0x9F, false, "dh"},
    {0x90, false, "dj"},
    {0x9E, false, "c"},
    // their capitals
    {0xA8, true, "yo"},
    {0xA5, true, "g"},
    {0x81, true, "g"},
    {0xAA, true, "ye"},
    {0xBD, true, "z"},
    {0xB2, true, "i"},
    {0xAF, true, "yi"},
    {0xA3, true, "j"},
    {0x8D, true, "k"},
    {0x8A, true, "l"},
    {0x8C, true, "n"},
    {0xA1, true, "u"},
    {0x8F, true, "dh"},
    {0x80, true, "dj"},
    {0x8E, true, "c"},
};

// Table holds one Entry for each byte value, and latin stays null for every byte that Letters and
// the capital range leave unfilled.
struct Entry {
    const char* latin = nullptr; // nullptr: not a Cyrillic letter
    bool capital = false;
};

// The entries from Letters have to be in place first, because the loop below copies them. Each of
// the 32 codes from 0xC0 to 0xDF takes the latin of the code 0x20 above it, with capital set; for
// example, 0xC0 takes the "a" of 0xE0.
constexpr std::array<Entry, 256> MakeTable() {
    std::array<Entry, 256> table{};
    for (const Letter& letter : Letters) {
        table[letter.code] = {letter.latin, letter.capital};
    }
    for (unsigned code = 0xC0; code < 0xE0; ++code) { // А..Я, as а..я
        table[code] = {table[code + 0x20].latin, true};
    }
    return table;
}

constexpr std::array<Entry, 256> Table = MakeTable();

// A letter counts as capital if it is a Latin A to Z, or a Cyrillic capital in the table.
bool IsCapital(char c) {
    const auto code = static_cast<unsigned char>(c);
    return (c >= 'A' && c <= 'Z') || (Table[code].latin != nullptr && Table[code].capital);
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           Table[static_cast<unsigned char>(c)].latin != nullptr;
}

} // namespace

bool ReadsCyrillic(std::string_view language) {
    // With no '-', find returns npos and the whole name is compared. The comparison is exact and
    // case-sensitive, so "en-gb" gives "en" and then false.
    const std::string_view primary = language.substr(0, language.find('-'));
    constexpr std::string_view Cyrillic[] = {"ab", "ba", "be", "bg",  "ce", "cv", "kk",
                                             "ky", "mk", "mn", "nog", "os", "ru", "sah",
                                             "sr", "tg", "tt", "uk",  "uz"};
    for (const std::string_view name : Cyrillic) {
        if (primary == name) {
            return true;
        }
    }
    return false;
}

std::string TransliterateToLatin(std::string_view cp1251) {
    std::string latin;
    // The extra quarter only reserves room ahead for the letters that become two or three Latin
    // letters.
    latin.reserve(cp1251.size() + cp1251.size() / 4);
    for (std::size_t i = 0; i < cp1251.size(); ++i) {
        const Entry entry = Table[static_cast<unsigned char>(cp1251[i])];
        // Bytes outside the table, such as Latin letters, digits and punctuation, are copied
        // unchanged.
        if (entry.latin == nullptr) {
            latin += cp1251[i];
            continue;
        }
        // At the end of the text, the next character is taken as a space, which is neither a
        // letter nor a capital.
        const char next = i + 1 < cp1251.size() ? cp1251[i + 1] : ' ';
        std::string group = entry.latin;
        if (static_cast<unsigned char>(cp1251[i]) == 0xF6 ||
            static_cast<unsigned char>(cp1251[i]) == 0xD6) { // ц, Ц
            const Entry following = Table[static_cast<unsigned char>(next)];
            // The sound that follows is the first Latin letter of a Cyrillic next letter, or else
            // the byte with 0x20 set, which turns an ASCII capital into lower case. So a Latin "E"
            // after ц also gives "cz".
            const char sound = following.latin != nullptr && following.latin[0] != '\0'
                                   ? following.latin[0]
                                   : static_cast<char>(next | 0x20);
            if (sound == 'e' || sound == 'i' || sound == 'j' || sound == 'y') {
                group = "cz";
            }
        }
        // Letters that give an empty group have no case to carry.
        if (entry.capital && !group.empty()) {
            const char previous = i > 0 ? cp1251[i - 1] : ' ';
            // The whole group is set in capitals inside a word written all in capitals: when the
            // next letter is a capital, or at a word's end after a capital. A lone capital gives,
            // for example, "Sh", and one inside a word in capitals gives "SH".
            const bool wholeWordCapital =
                IsCapital(next) || (!IsLetter(next) && IsCapital(previous));
            for (std::size_t k = 0; k < group.size(); ++k) {
                if (k == 0 || wholeWordCapital) {
                    // This arithmetic holds because every group is made only of lower-case ASCII
                    // letters.
                    group[k] = static_cast<char>(group[k] - 'a' + 'A');
                }
            }
        }
        latin += group;
    }
    return latin;
}
