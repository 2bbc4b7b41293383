// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cyrillic letters in Latin ones, for a voice that cannot read Cyrillic.
//
// Most eSpeak NG voices name each Cyrillic letter instead of sounding it ("cyrillic e ...").
// Such a voice gets the text with its Cyrillic letters replaced by Latin ones after
// GOST 7.79-2000, system B (ASCII only: ж zh, х x, ц c or cz, щ shh, ю yu, я ya), whose
// ` marks are left out: they only set ъ, ь, ы and э apart and would cut a word in two
// for the synthesiser (so ъ and ь give nothing, ы gives y, э e). ђ and ћ, which the table
// lacks, become dj and c. A capital letter gives a capitalised group (Ж Zh) or, within a
// capitalised word, a capital one (ЖУК ZHUK). Everything else of the text passes through.

#include <string>
#include <string_view>

// Whether eSpeak NG voices of this language (its name as the voice gives it: "ru",
// "en-gb") read Cyrillic letters as sounds: the languages written in Cyrillic.
bool ReadsCyrillic(std::string_view language);

// The Windows-1251 text with its Cyrillic letters in Latin ones; the same lines.
std::string TransliterateToLatin(std::string_view cp1251);
