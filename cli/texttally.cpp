/*
 * Splits the text with ForEachTextWord and looks each word up in the list once. Each word adds to
 * the whole-text and per-length occurrence counts. When countDistinct is set, a word's first
 * sighting also adds to the distinct counts. Share returns nothing for an empty tally before it
 * calls MatchShare.
 */
#include "cli/texttally.h"

#include "dictionary/matchstatistics.h"
#include "text/textwords.h"

#include <string>
#include <unordered_set>

std::optional<std::int64_t> MatchCounts::Share() const {
    if (total <= 0) {
        return std::nullopt;
    }
    return MatchShare(matched, total);
}

TextTally::TextTally(std::string_view text, const EntryTable& dictionary, bool countDistinct) {
    std::unordered_set<std::string> seen;
    ForEachTextWord(text, [&](const std::string& word) {
        const bool found = dictionary.Contains(word);
        // Grows the table so that index word.size() exists. For example, a 5-byte word after only
        // 3-byte ones resizes it to 6, and lengths 4 and 5 start at zero.
        if (byLength_.size() <= word.size()) {
            byLength_.resize(word.size() + 1);
        }
        LengthTally& length = byLength_[word.size()];
        for (MatchCounts* counts : {&occurrences_, &length.occurrences}) {
            ++counts->total;
            counts->matched += found ? 1 : 0;
        }
        if (countDistinct && seen.insert(word).second) {
            for (MatchCounts* counts : {&distinct_, &length.distinct}) {
                ++counts->total;
                counts->matched += found ? 1 : 0;
            }
        }
    });
}
