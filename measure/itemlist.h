// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The items of a stimulus list: words or non-words, from a file of one item a line or from
// one column of a CSV file (csvrecords.h) whose first record names the columns.
//
// Spaces and tabs around an item are dropped and an empty line or field is skipped; an item
// is upper-cased as the word list is. An item must be Russian letters only (А..я, Ё, ё), as
// a template of pseudowords is, and at most MaxItemLength of them; the first that breaks a
// rule ends the reading with its line number and what is wrong, and no item is kept, and so
// does an item past MaxItems. Repeats are kept, in the order given. A file of one item a
// line whose first line breaks the rules and reads as the header of a CSV file (its fields
// names: letters, digits, _ - . and spaces) says so, with the names, so that the reader can
// point to the column option.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct ItemList {
    std::vector<std::string> items; // upper-cased, in the order given
    int errorLine = 0;              // 1-based; 0 when the list is good
    std::string error;              // what is wrong (Windows-1251: it may quote the header);
                                    // with line 0, the list as a whole (no such column)
    // One item a line: the first line was refused and looks like a CSV header naming these
    // columns (Windows-1251, trimmed); empty otherwise.
    std::vector<std::string> headerColumns;
};

constexpr std::size_t MaxItemLength = 100;
// A side of a stimulus set holds at most so many items (its file at most MaxItemFileBytes):
// far more than any experiment shows, and a bound on what a reading keeps in memory.
constexpr std::size_t MaxItems = 1'000'000;
constexpr std::size_t MaxItemFileBytes = std::size_t{64} << 20;

// One item a line (LF or CR LF).
ItemList ReadItemLines(std::string_view text);

// The field of the column named column (exactly, after spaces around the header's names are
// dropped) of every record after the first.
ItemList ReadCsvColumn(std::string_view text, std::string_view column);
