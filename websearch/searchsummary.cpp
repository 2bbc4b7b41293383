// SPDX-License-Identifier: GPL-3.0-or-later
#include "websearch/searchsummary.h"

#include "text/cp1251.h"

#include <cmath>
#include <cstdint>

std::optional<int> FoundPercent(int found, int notFound) {
    // Sums in 64 bits so that two large int counts cannot overflow.
    const std::int64_t searched = std::int64_t{found} + notFound;
    // With no word searched there is no share; the caller shows NoWordSearchedNotice instead.
    if (searched == 0) {
        return std::nullopt;
    }
    // For example, found 1 and notFound 7 give 100 / 8 = 12.5, which rounds to 12.
    const double share =
        static_cast<double>(std::int64_t{found} * 100) / static_cast<double>(searched);
    // nearbyint rounds in the default mode: to nearest, ties to even.
    return static_cast<int>(std::nearbyint(share));
}

const std::string& NoWordSearchedNotice() {
    // Converted once on the first call; the returned reference stays valid until the program ends.
    static const std::string notice = ToCp1251(
        QStringLiteral("Ни одно слово не проверено: процент обнаруженных слов не определён."));
    return notice;
}

const SummaryLabels& SearchSummaryLabels() {
    // Built once, like the notice, so the view and the report share the same bytes.
    static const SummaryLabels labels{
        ToCp1251(QStringLiteral("Проверено: ")),
        ToCp1251(QStringLiteral("Обнаружено: ")),
        ToCp1251(QStringLiteral("Не обнаружено: ")),
        ToCp1251(QStringLiteral("Процент обнаруженных слов: ")),
        ToCp1251(QStringLiteral(" слов(а).")),
    };
    return labels;
}
