// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numbers and texts that a search run's summary shares between the results view and
// the report.

#include <optional>
#include <string>

// FoundCount × 100 over the number of words searched, rounded to the nearest whole
// number with an exact half going to the even neighbour (12.5 → 12, 37.5 → 38). No value
// when no word was searched.
std::optional<int> FoundPercent(int found, int notFound);

// The labels of the summary's lines, Windows-1251: "Проверено: ", "Обнаружено: ",
// "Не обнаружено: ", "Процент обнаруженных слов: ", and what follows a count,
// " слов(а).". The view writes label, number, tail; the report puts the number in bold.
struct SummaryLabels {
    std::string searched;
    std::string found;
    std::string missed;
    std::string percent;
    std::string words;
};
const SummaryLabels& SearchSummaryLabels();

// The notice that stands in place of the percentage line when no word was searched
// (Windows-1251, without the report's mark-up).
const std::string& NoWordSearchedNotice();
