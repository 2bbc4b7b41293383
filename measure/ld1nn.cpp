// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/ld1nn.h"

#include "dictionary/workers.h"
#include "measure/auc.h"
#include "neighbours/myerspattern.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

struct Found {
    int distance;
    int position;
};

std::vector<int> NearestOf(const std::vector<std::string>& ordered, std::size_t i, int k,
                           std::size_t longest) {
    MyersPattern pattern(ordered[i], longest);
    // The nearest so far by distance, ties in order of position; past the k-th, only those
    // that tie with it are kept, and a text farther than it is given up early.
    std::vector<Found> found;
    const auto kk = static_cast<std::size_t>(k);
    for (std::size_t j = 0; j < i; ++j) {
        const int limit = found.size() >= kk
                              ? found[kk - 1].distance
                              : static_cast<int>(std::max(longest, ordered[i].size()));
        const int distance = pattern.Distance(ordered[j].data(), ordered[j].size(), 0, limit);
        if (distance == MyersPattern::Beyond || distance > limit) {
            continue;
        }
        const auto place = std::upper_bound(found.begin(), found.end(), distance,
                                            [](int d, const Found& f) { return d < f.distance; });
        found.insert(place, {distance, static_cast<int>(j)});
        if (found.size() > kk) {
            const int kth = found[kk - 1].distance;
            while (found.back().distance > kth) {
                found.pop_back();
            }
        }
    }
    std::vector<int> positions;
    for (const Found& f : found) {
        positions.push_back(f.position);
    }
    std::sort(positions.begin(), positions.end());
    return positions;
}

// Percentile q (0..1) of sorted figures, interpolated between the nearest two.
double Percentile(const std::vector<double>& sorted, double q) {
    const double at = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (at - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

// The AUC of scores sorted ascending, each with whether it is a word's.
std::optional<double> SortedAuc(const std::vector<std::pair<double, bool>>& sorted) {
    AucTally tally;
    for (std::size_t start = 0; start < sorted.size();) {
        std::size_t end = start;
        double groupPositives = 0;
        double groupNegatives = 0;
        for (; end < sorted.size() && sorted[end].first == sorted[start].first; ++end) {
            (sorted[end].second ? groupPositives : groupNegatives) += 1;
        }
        tally.AddGroup(groupPositives, groupNegatives);
        start = end;
    }
    return tally.Auc();
}

} // namespace

std::vector<std::vector<int>> NearestEarlier(const std::vector<std::string>& ordered, int k,
                                             int threads) {
    std::size_t longest = 0;
    for (const std::string& s : ordered) {
        longest = std::max(longest, s.size());
    }
    std::vector<std::vector<int>> nearest(ordered.size());
    // From the last stimulus down: the late ones take longest, and go first.
    std::atomic<std::size_t> next{0};
    const int workers = std::clamp(threads, 1, std::max(static_cast<int>(ordered.size()), 1));
    RunOnThreads(workers, [&](int) {
        for (std::size_t n; (n = next.fetch_add(1)) < ordered.size();) {
            const std::size_t i = ordered.size() - 1 - n;
            nearest[i] = NearestOf(ordered, i, std::max(k, 1), longest);
        }
    });
    return nearest;
}

std::vector<std::optional<double>> WordLikeness(const std::vector<std::vector<int>>& nearest,
                                                const std::vector<bool>& word) {
    std::vector<std::optional<double>> scores(nearest.size());
    for (std::size_t i = 0; i < nearest.size(); ++i) {
        if (nearest[i].empty()) {
            continue;
        }
        int words = 0;
        for (const int j : nearest[i]) {
            words += word[static_cast<std::size_t>(j)] ? 1 : 0;
        }
        scores[i] = static_cast<double>(words) / static_cast<double>(nearest[i].size());
    }
    return scores;
}

std::optional<double> AucOfScores(const std::vector<std::optional<double>>& scores,
                                  const std::vector<bool>& word) {
    std::vector<double> values;
    std::vector<bool> positive;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        if (scores[i]) {
            values.push_back(*scores[i]);
            positive.push_back(word[i]);
        }
    }
    return RankedScores(values, positive).Auc();
}

std::optional<double> OrderAuc(const std::vector<std::string>& stimuli,
                               const std::vector<bool>& word, const std::vector<int>& order,
                               const Ld1nnSettings& settings) {
    std::vector<std::string> ordered;
    std::vector<bool> labels;
    for (const int i : order) {
        ordered.push_back(stimuli[static_cast<std::size_t>(i)]);
        labels.push_back(word[static_cast<std::size_t>(i)]);
    }
    return AucOfScores(WordLikeness(NearestEarlier(ordered, settings.k, settings.threads), labels),
                       labels);
}

namespace {

// The bootstrap's 95% interval of ranked's AUC: the scored stimuli drawn with replacement;
// a sample without a word or without a non-word has no AUC and is drawn again. Nothing
// when no sample had one.
std::optional<std::pair<double, double>> BootstrapInterval(const RankedScores& ranked,
                                                           int resamples, RandomSource& random) {
    std::vector<double> aucs;
    std::vector<int> weights(ranked.Size());
    const int size = static_cast<int>(ranked.Size());
    for (int tries = 0;
         static_cast<int>(aucs.size()) < resamples && tries < 100 * std::max(resamples, 1);
         ++tries) {
        std::fill(weights.begin(), weights.end(), 0);
        for (int n = 0; n < size; ++n) {
            ++weights[static_cast<std::size_t>(random.Random(size))];
        }
        if (const auto auc = ranked.Auc(weights)) {
            aucs.push_back(*auc);
        }
    }
    if (aucs.empty()) {
        return std::nullopt;
    }
    std::sort(aucs.begin(), aucs.end());
    return std::pair{Percentile(aucs, 0.025), Percentile(aucs, 0.975)};
}

// The permutation test's p of an AUC that lies observed from 0.5: the labels shuffled over
// all the stimuli of the order; the scores worked out again from the same neighbours, into
// one buffer sorted each time.
double PermutationP(const std::vector<std::vector<int>>& nearest, const std::vector<bool>& labels,
                    double observed, int resamples, RandomSource& random) {
    int asFar = 0;
    std::vector<bool> shuffled = labels;
    std::vector<std::pair<double, bool>> scored;
    for (int n = 0; n < resamples; ++n) {
        for (std::size_t i = shuffled.size(); i > 1; --i) {
            const auto j = static_cast<std::size_t>(random.Random(static_cast<int>(i)));
            const bool held = shuffled[i - 1];
            shuffled[i - 1] = shuffled[j];
            shuffled[j] = held;
        }
        scored.clear();
        for (std::size_t i = 0; i < nearest.size(); ++i) {
            if (!nearest[i].empty()) {
                int words = 0;
                for (const int j : nearest[i]) {
                    words += shuffled[static_cast<std::size_t>(j)] ? 1 : 0;
                }
                scored.emplace_back(words / static_cast<double>(nearest[i].size()), shuffled[i]);
            }
        }
        std::sort(scored.begin(), scored.end());
        if (const auto auc = SortedAuc(scored); auc && std::fabs(*auc - 0.5) >= observed - 1e-12) {
            ++asFar;
        }
    }
    return static_cast<double>(asFar + 1) / static_cast<double>(resamples + 1);
}

} // namespace

Ld1nnResult EvaluateOrder(const std::vector<std::string>& stimuli, const std::vector<bool>& word,
                          const std::vector<int>& order, const Ld1nnSettings& settings,
                          RandomSource& random) {
    Ld1nnResult result;
    result.order = order;
    std::vector<std::string> ordered;
    std::vector<bool> labels;
    for (const int i : order) {
        ordered.push_back(stimuli[static_cast<std::size_t>(i)]);
        labels.push_back(word[static_cast<std::size_t>(i)]);
    }
    const std::vector<std::vector<int>> nearest =
        NearestEarlier(ordered, settings.k, settings.threads);
    result.scores = WordLikeness(nearest, labels);

    std::vector<double> values;
    std::vector<bool> positive;
    double right = 0;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        if (!result.scores[i]) {
            continue;
        }
        const double score = *result.scores[i];
        values.push_back(score);
        positive.push_back(labels[i]);
        right += score == 0.5 ? 0.5 : ((score > 0.5) == labels[i] ? 1.0 : 0.0);
    }
    result.scored = static_cast<int>(values.size());
    if (values.empty()) {
        return result;
    }
    result.correct = right / static_cast<double>(values.size());
    const RankedScores ranked(values, positive);
    result.auc = ranked.Auc();
    if (!result.auc) {
        return result;
    }
    if (const auto interval = BootstrapInterval(ranked, settings.resamples, random)) {
        result.low = interval->first;
        result.high = interval->second;
    }
    result.p =
        PermutationP(nearest, labels, std::fabs(*result.auc - 0.5), settings.resamples, random);
    return result;
}

std::vector<int> RandomOrder(int count, RandomSource& random) {
    std::vector<int> order(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        order[static_cast<std::size_t>(i)] = i;
    }
    for (int i = count; i > 1; --i) {
        std::swap(order[static_cast<std::size_t>(i - 1)],
                  order[static_cast<std::size_t>(random.Random(i))]);
    }
    return order;
}

std::vector<int> InterleavedOrder(int first, int second) {
    std::vector<int> order;
    for (int i = 0; i < std::max(first, second); ++i) {
        if (i < first) {
            order.push_back(i);
        }
        if (i < second) {
            order.push_back(first + i);
        }
    }
    return order;
}
