// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every setting of the generators in one place: its default, its limits and the presets
// the settings page offers.
//
// The window's spin edits and combo boxes, the command-line options and their help, the
// adaptation to the word list and the generators' own bounds all read them here, so a
// limit or a default changes in one line and every reader follows. The letter sets are
// written in UTF-8, as the window shows them; DefaultConsonants and DefaultVowels give
// them in Windows-1251, as the generators take them.

#include <array>
#include <string>
#include <string_view>

// A whole-number setting: a spin edit in the window, an option of the tool.
struct NumberSetting {
    int defaultValue;
    int minimum;
    int maximum;
};

// One item of a fixed choice: its value, its caption in the window's drop-down list and
// its name on the command line. The first item of a list is the default.
template <typename Value> struct ChoiceItem {
    Value value;
    std::string_view caption; // UTF-8
    std::string_view name;
};

enum class Stanza { Quatrain, Couplet };
enum class Rhyme { Masculine, Feminine };

namespace Settings {

// Prose
inline constexpr NumberSetting WordsPerSentence{10, 2, 100}; // a sentence has 2 .. N + 1 words
inline constexpr NumberSetting MaxLength{5, 2, 100};         // longest word in letters
inline constexpr NumberSetting MinLength{1, 1, 100};         // shortest word in letters

// Verse
inline constexpr NumberSetting Syllables{8, 2, 100};       // syllables per line
inline constexpr NumberSetting VerseWordLength{6, 2, 100}; // longest word of a line

inline constexpr std::array<ChoiceItem<Stanza>, 2> Stanzas{{
    {Stanza::Quatrain, "Четверостишие", "quatrain"},
    {Stanza::Couplet, "Двустишие", "couplet"},
}};
inline constexpr std::array<ChoiceItem<Rhyme>, 2> Rhymes{{
    {Rhyme::Masculine, "Мужское", "masculine"},
    {Rhyme::Feminine, "Женское", "feminine"},
}};

// Letter sets (UTF-8): the presets of the two combo boxes and which one is the default.
inline constexpr std::array<std::string_view, 3> VowelPresets{"аеиоу", "еио", "аеиоуэюя"};
inline constexpr std::array<std::string_view, 4> ConsonantPresets{
    "лпстфхш", "бвгдклмнпрст", "бгклпстфхш", "бвгдклмнпрстфхцчш"};
inline constexpr std::string_view DefaultVowelsText = VowelPresets[0];
inline constexpr std::string_view DefaultConsonantsText = ConsonantPresets[1];

} // namespace Settings

// The default letter sets in Windows-1251.
const std::string& DefaultConsonants();
const std::string& DefaultVowels();

// The value of item `index` of a choice list; the default (first) item for an index
// outside the list (a drop-down list with nothing chosen).
template <typename Value, std::size_t N>
Value ChoiceAt(const std::array<ChoiceItem<Value>, N>& items, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N
               ? items[static_cast<std::size_t>(index)].value
               : items[0].value;
}
