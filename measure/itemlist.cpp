// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/itemlist.h"

#include "measure/csvrecords.h"
#include "text/cp1251.h"
#include "text/cyrillic.h"
#include "text/translation.h"

namespace {

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// What is wrong with one trimmed, non-empty item, or empty when it is good.
std::string ItemProblem(std::string_view item) {
    for (const char c : item) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return ToCp1251(QTr("items", "an item holds a control character"));
        }
    }
    for (const char c : item) {
        const auto code = static_cast<unsigned char>(c);
        if (!IsCyrLetter(c) && code != 0xA8 && code != 0xB8) { // А..я, Ё, ё
            return ToCp1251(QTr("items", "an item must be Russian letters only (no Latin letters, "
                                         "digits, spaces or marks)"));
        }
    }
    if (item.size() > MaxItemLength) {
        return Args(ToCp1251(QTr("items", "an item longer than %1 letters")),
                    {std::to_string(MaxItemLength)});
    }
    return {};
}

// The names of the columns when line (refused as an item) reads as a CSV header; empty when
// it does not.
std::vector<std::string> HeaderColumns(std::string_view line) {
    const CsvRecords csv = ReadCsv(line);
    if (csv.errorLine > 0 || csv.records.size() != 1) {
        return {};
    }
    // One name alone must hold a Latin letter or an underscore: a line of Russian words
    // with a space is a bad item, not a header.
    bool latin = csv.records[0].size() > 1;
    std::vector<std::string> names;
    for (const std::string& field : csv.records[0]) {
        const std::string_view name = Trimmed(field);
        if (name.empty()) {
            return {};
        }
        for (const char c : name) {
            const auto code = static_cast<unsigned char>(c);
            const bool ascii = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                               (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' ||
                               c == ' ';
            if (!ascii && !IsCyrLetter(c) && code != 0xA8 && code != 0xB8) {
                return {};
            }
            latin = latin || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        }
        names.emplace_back(name);
    }
    return latin ? names : std::vector<std::string>{};
}

// Adds item (untrimmed) to list; false, with the line and the problem noted, when it is bad.
bool Add(ItemList& list, std::string_view item, int line) {
    item = Trimmed(item);
    if (item.empty()) {
        return true;
    }
    std::string problem = ItemProblem(item);
    if (problem.empty() && list.items.size() == MaxItems) {
        problem = Args(ToCp1251(QTr("items", "more than %1 items")), {std::to_string(MaxItems)});
    }
    if (!problem.empty()) {
        list.items.clear();
        list.errorLine = line;
        list.error = std::move(problem);
        return false;
    }
    list.items.push_back(UpperCaseCyr(item));
    return true;
}

} // namespace

ItemList ReadItemLines(std::string_view text) {
    ItemList list;
    int number = 0;
    bool first = true; // no line with an item yet
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        ++number;
        const std::string_view line = text.substr(start, end - start);
        if (!Add(list, line, number)) {
            if (first) {
                list.headerColumns = HeaderColumns(line);
            }
            break;
        }
        first = first && Trimmed(line).empty();
        start = end + 1;
    }
    return list;
}

ItemList ReadCsvColumn(std::string_view text, std::string_view column) {
    ItemList list;
    CsvReader reader(text);
    std::vector<std::string> header;
    int line = 0;
    if (!reader.Next(header, line)) {
        list.errorLine = reader.ErrorLine();
        list.error = reader.ErrorLine() > 0
                         ? reader.Error()
                         : ToCp1251(QTr("items", "no header row naming the columns"));
        return list;
    }
    std::size_t at = header.size();
    std::string names;
    for (std::size_t c = 0; c < header.size(); ++c) {
        const std::string_view name = Trimmed(header[c]);
        names += (c > 0 ? ", " : "") + std::string(name);
        if (name == column && at == header.size()) {
            at = c;
        }
    }
    // Only the column's field of each record is kept. After the first bad record the rest is
    // still read: a fault of the CSV itself anywhere in the text comes first.
    const bool found = at < header.size();
    bool good = found;
    std::vector<std::string> record;
    while (reader.Next(record, line)) {
        if (!good) {
            continue;
        }
        if (at >= record.size()) {
            list.items.clear();
            list.errorLine = line;
            list.error = Args(ToCp1251(QTr("items", "the record has no field for the column '%1'")),
                              {column});
            good = false;
        } else {
            good = Add(list, record[at], line);
        }
    }
    if (reader.ErrorLine() > 0) {
        list.items.clear();
        list.errorLine = reader.ErrorLine();
        list.error = reader.Error();
    } else if (!found) {
        list.error =
            Args(ToCp1251(QTr("items", "no column '%1' (the columns: %2)")), {column, names});
    }
    return list;
}
