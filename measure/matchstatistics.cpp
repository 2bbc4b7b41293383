// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/matchstatistics.h"

#include "text/cp1251.h"

void MatchStatistics(std::string_view text, DictionaryStore& store, ResultsView& view,
                     MessageSink& messages) {
    if (text.empty()) {
        WarnNothingToSearch(messages);
        return;
    }
    // The list is loaded only when none is held, so later calls reuse it. A failed load ends the
    // call before StartResults touches the view.
    if (store.DictionaryCount() == 0) {
        store.LoadDictionary();
    }
    const TextMatches matches = MatchText(text, store.Dictionary());

    // Three empty heading lines come first, so Replace(0) and Replace(1) below have lines to
    // overwrite. Each word found then follows as a body line.
    StartResults(view, {"", "", ""});
    for (const std::string& word : matches.found) {
        view.Append(word);
    }
    const MatchCounts& counts = matches.counts;
    view.Replace(0,
                 ToCp1251(QStringLiteral("Всего слов в сгенерённом тексте: %1").arg(counts.total)));
    // With no words there is no share, so the second heading gives the no-match message in place
    // of the count and percentage.
    if (const std::optional<std::int64_t> share = counts.Share()) {
        view.Replace(1, ToCp1251(QStringLiteral("Совпало с реальными словами: %1 (%2%)")
                                     .arg(counts.matched)
                                     .arg(*share)));
    } else {
        view.Replace(1, ToCp1251(QStringLiteral(
                            "Из-за отсутствия слов в словаре совпадения не обнаружены")));
    }
    view.Show();
}
