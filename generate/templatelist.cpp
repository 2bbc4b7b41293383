// SPDX-License-Identifier: GPL-3.0-or-later
#include "generate/templatelist.h"

#include "text/cyrillic.h"

namespace {

bool IsTemplateLetter(char c) {
    const auto code = static_cast<unsigned char>(c);
    return IsCyrLetter(c) || code == 0xA8 || code == 0xB8; // А..я, Ё, ё
}

std::string_view Trimmed(std::string_view line) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.empty() && blank(line.front())) {
        line.remove_prefix(1);
    }
    while (!line.empty() && blank(line.back())) {
        line.remove_suffix(1);
    }
    return line;
}

} // namespace

std::string TemplateProblem(std::string_view word) {
    if (word.empty()) {
        return "an empty template";
    }
    if (word.size() > MaxTemplateLength) {
        return "a template longer than " + std::to_string(MaxTemplateLength) + " letters";
    }
    for (const char c : word) {
        if (!IsTemplateLetter(c)) {
            return "a template must be Russian letters only (no Latin letters, digits, "
                   "spaces or marks)";
        }
    }
    return {};
}

TemplateList ReadTemplateList(std::string_view text) {
    TemplateList list;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        ++number;
        const std::string_view line = Trimmed(text.substr(start, end - start));
        start = end + 1;
        if (line.empty()) {
            continue;
        }
        if (std::string problem = TemplateProblem(line); !problem.empty()) {
            list.words.clear();
            list.errorLine = number;
            list.error = std::move(problem);
            return list;
        }
        list.words.push_back(UpperCaseCyr(line));
    }
    return list;
}
