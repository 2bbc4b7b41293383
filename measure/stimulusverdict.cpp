// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/stimulusverdict.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The measures as the matching table heads them.
const char* const MeasureHeadings[] = {"length", "syllables", "OLD20",
                                       "N",      "distance",  "bigram frequency"};

// value with two decimals, never a negative zero.
std::string TwoDecimals(double value) {
    // %.2f turns -0.004 into "-0.00", which is shown as 0.00 instead.
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    const std::string figure = text;
    return figure == "-0.00" ? "0.00" : figure;
}

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& names) {
    std::string text;
    // For a, b and c this puts nothing before a, ", " before b and " and " before the last name.
    // One name stands alone, and an empty list gives an empty string.
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    }
    return text;
}

struct Difference {
    std::string name;
    std::optional<double> d;
};

// The matching part: empty when there is nothing to say.
std::string MatchingPart(const StimulusEvaluation& e, bool fewItems) {
    std::vector<std::string> matched;
    std::vector<Difference> differs;
    // The loop stops at the shorter of the table and the headings; the headings follow the order
    // of MeasureNames.
    for (std::size_t m = 0; m < e.table.size() && m < std::size(MeasureHeadings); ++m) {
        const GroupComparison& c = e.table[m].comparison;
        // A measure with a p is matched when p is 0.05 or above. Without a p, only a difference
        // between sides that each hold more than one item decides. Any other measure is left
        // unnamed.
        if (c.p) {
            if (*c.p < 0.05) {
                differs.push_back({MeasureHeadings[m], c.d});
            } else {
                matched.emplace_back(MeasureHeadings[m]);
            }
        } else if (c.difference && c.first.count > 1 && c.second.count > 1) {
            // No spread on either side: alike or not at all.
            if (*c.difference == 0) {
                matched.emplace_back(MeasureHeadings[m]);
            } else {
                differs.push_back({MeasureHeadings[m], std::nullopt});
            }
        }
    }
    // The largest |d| comes first, so d = -0.80 comes before d = 0.30. A difference with no d
    // counts as infinite and leads. stable_sort keeps the table's order among ties.
    std::stable_sort(differs.begin(), differs.end(), [](const Difference& x, const Difference& y) {
        const double dx = x.d ? std::fabs(*x.d) : HUGE_VAL;
        const double dy = y.d ? std::fabs(*y.d) : HUGE_VAL;
        return dx > dy;
    });
    std::vector<std::string> named;
    for (const Difference& difference : differs) {
        named.push_back(difference.name + (difference.d
                                               ? " (d = " + TwoDecimals(*difference.d) + ")"
                                               : " (no spread within either side)"));
    }
    std::string part;
    // With few items on a side, no measure is called matched, but differences are still named. The
    // two halves are joined with "; ".
    if (!matched.empty() && !fewItems) {
        part = "matched on " + Listed(matched);
    }
    if (!named.empty()) {
        part += (part.empty() ? "" : "; ") + std::string("differs on ") + Listed(named);
    }
    return part;
}

std::string Figures(const Ld1nnResult& r) {
    // All three figures are needed. The two interval ends are joined with an en dash.
    if (!r.auc || !r.low || !r.high) {
        return "no AUC";
    }
    return "AUC " + TwoDecimals(*r.auc) + ", 95% interval " + TwoDecimals(*r.low) + "\u2013" +
           TwoDecimals(*r.high);
}

std::string Ld1nnPart(const StimulusEvaluation& e, bool fewItems) {
    // Each count takes its singular or plural, for example "1 word and 12 non-words".
    if (fewItems) {
        const std::size_t w = e.words.size();
        const std::size_t n = e.nonwords.size();
        return "too few stimuli to tell whether the non-words can be told from the words by "
               "their neighbours (" +
               std::to_string(w) + (w == 1 ? " word and " : " words and ") + std::to_string(n) +
               (n == 1 ? " non-word" : " non-words") + ", fewer than " +
               std::to_string(LeastItemsASide) + " a side; " + Figures(e.ld1nn) + ")";
    }
    // With enough items on each side, a missing verdict here can only mean the first order has no
    // interval.
    const auto biased = e.Biased();
    if (!biased) {
        return "too few stimuli of each kind to tell whether the non-words can be told from the "
               "words by their neighbours";
    }
    if (*biased) {
        return "the non-words can be told from the words by their neighbours (" + Figures(e.ld1nn) +
               "): the set is biased";
    }
    return "the non-words cannot be told from the words by their neighbours (" + Figures(e.ld1nn) +
           ")";
}

} // namespace

std::string VerdictLine(const StimulusEvaluation& e) {
    // This uses the same threshold as Biased. When the matching part is empty, the line holds only
    // the LD1NN part.
    const bool fewItems = std::min(e.words.size(), e.nonwords.size()) < LeastItemsASide;
    const std::string matching = MatchingPart(e, fewItems);
    return (matching.empty() ? "" : matching + "; ") + Ld1nnPart(e, fewItems);
}
