// SPDX-License-Identifier: GPL-3.0-or-later
#include "websearch/resultpage.h"

#include "text/cp1251.h"

#include <limits>

namespace {

struct Markers {
    std::string results;
    std::string approximate;
    std::string exact;
    std::string query;
};

const Markers& PageMarkers() {
    static const Markers markers{
        ToCp1251(QStringLiteral("><FONT size=-1>Результаты <B>")),
        ToCp1251(QStringLiteral("</B> из примерно <B>")),
        ToCp1251(QStringLiteral("</B> из <B>")),
        ToCp1251(QStringLiteral("</B> для <B>")),
    };
    return markers;
}

std::int64_t DigitsValue(std::string_view text) {
    constexpr std::int64_t Largest = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            continue;
        }
        const int digit = c - '0';
        if (value > (Largest - digit) / 10) {
            return Largest;
        }
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

ResultPage ReadResultPage(std::string_view page, std::string_view word) {
    const Markers& m = PageMarkers();
    const std::size_t results = page.find(m.results);
    std::size_t countAt = page.find(m.approximate);
    std::size_t countLength = m.approximate.size();
    if (countAt == std::string_view::npos) {
        countAt = page.find(m.exact);
        countLength = m.exact.size();
    }
    ResultPage result;
    if (results == std::string_view::npos || countAt == std::string_view::npos) {
        return result;
    }
    result.found = true;
    std::string query = m.query;
    query += word;
    const std::size_t queryAt = page.find(query);
    const std::size_t start = countAt + countLength;
    if (queryAt != std::string_view::npos && queryAt > start) {
        result.raw = page.substr(start, queryAt - start);
    }
    result.count = DigitsValue(result.raw);
    return result;
}
