// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/matchstatistics.h"

#include "text/cp1251.h"
#include "text/textwords.h"

#include <cmath>
#include <limits>
#include <string>

// Counts how many words of a text the word list holds and writes the counts and their rounded
// percentage into the results view. MatchStatistics lists each found word while scanning, then
// fills the first two headings once the counts are known, using MatchShare for the percentage.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the share is computed in the 80-bit extended format");

std::int64_t MatchShare(int matched, int total) {
    const long double quotient = 100.0L / static_cast<long double>(total);
    const long double product = quotient * static_cast<long double>(matched);
    // Nearest whole number, an exact half to the even neighbour, whatever the rounding
    // mode of the moment.
    const long double floor = std::floor(product);
    const long double fraction = product - floor;
    auto share = static_cast<std::int64_t>(floor);
    // For 3 of 8 the product is 37.5, with floor 37 odd, giving 38; for 1 of 8, 12.5 stays 12.
    if (fraction > 0.5L || (fraction == 0.5L && share % 2 != 0)) {
        ++share;
    }
    return share;
}

void MatchStatistics(std::string_view text, DictionaryStore& store, ResultsView& view,
                     MessageSink& messages) {
    if (text.empty()) {
        WarnNothingToSearch(messages);
        return;
    }
    if (store.DictionaryCount() == 0) {
        store.LoadDictionary();
    }
    StartResults(view, {"", "", ""});

    const EntryTable& dictionary = store.Dictionary();
    int total = 0;
    int matched = 0;
    ForEachTextWord(text, [&](const std::string& word) {
        ++total;
        if (dictionary.Contains(word)) {
            ++matched;
            view.Append(word);
        }
    });

    view.Replace(0, ToCp1251(QStringLiteral("Всего слов в сгенерённом тексте: %1").arg(total)));
    // Text of separators alone holds no words; this keeps MatchShare from getting a zero total.
    if (total > 0) {
        view.Replace(1, ToCp1251(QStringLiteral("Совпало с реальными словами: %1 (%2%)")
                                     .arg(matched)
                                     .arg(MatchShare(matched, total))));
    } else {
        view.Replace(1, ToCp1251(QStringLiteral(
                            "Из-за отсутствия слов в словаре совпадения не обнаружены")));
    }
    view.Show();
}
