// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/ld1nn.h"

#include "dictionary/workers.h"
#include "measure/auc.h"
#include "neighbours/bagsieve.h"
#include "neighbours/myerspattern.h"
#include "neighbours/neighbourindex.h"
#include "text/bitcount.h"
#include "text/processor.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

namespace {

struct Found {
    int distance;
    int position;
};

// What the search of the nearest earlier stimuli keeps of each: its length, and the bag of
// its letters (LetterBag) with the letters it counts.
struct Lengths {
    std::vector<int> sizes;
    std::vector<std::uint64_t> bags;
    std::vector<int> bagSizes;
};

// The bag bound of the distance between two stimuli (bagsieve.h): the letters of one that the
// other holds fewer of, plus the length the other has over it. A stimulus whose bound lies
// past the distance still needed is passed over without its distance. The letters in common
// are counted with the processor's bit count instruction in the twin compiled with it, and
// by hand in the other.
template <bool Instruction>
[[gnu::always_inline]] inline std::vector<int>
NearestOfBody(const std::vector<std::string>& ordered, const Lengths& lengths, std::size_t i, int k,
              std::size_t longest) {
    MyersPattern pattern(ordered[i], longest);
    const int m = lengths.sizes[i];
    const std::uint64_t bag = lengths.bags[i];
    const int bagSize = lengths.bagSizes[i];
    // The nearest so far by distance, ties in order of position; past the k-th, only those
    // that tie with it are kept, and a text farther than it is given up early.
    std::vector<Found> found;
    const auto kk = static_cast<std::size_t>(k);
    for (std::size_t j = 0; j < i; ++j) {
        const int limit = found.size() >= kk
                              ? found[kk - 1].distance
                              : static_cast<int>(std::max(longest, ordered[i].size()));
        const int l = lengths.sizes[j];
        const std::uint64_t shared = lengths.bags[j] & bag;
        int common = 0;
        if constexpr (Instruction) {
            common = __builtin_popcountll(shared);
        } else {
            common = BitCount(shared);
        }
        if (std::max(lengths.bagSizes[j] + std::max(m - l, 0), bagSize + std::max(l - m, 0)) -
                common >
            limit) {
            continue;
        }
        const int distance =
            pattern.Distance(ordered[j].data(), static_cast<std::size_t>(l), 0, limit);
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

std::vector<int> NearestOfPortable(const std::vector<std::string>& ordered, const Lengths& lengths,
                                   std::size_t i, int k, std::size_t longest) {
    return NearestOfBody<false>(ordered, lengths, i, k, longest);
}

#if MURMELI_X86_TWINS
MURMELI_POPCNT std::vector<int> NearestOfPopcnt(const std::vector<std::string>& ordered,
                                                const Lengths& lengths, std::size_t i, int k,
                                                std::size_t longest) {
    return NearestOfBody<true>(ordered, lengths, i, k, longest);
}
#endif

std::vector<int> NearestOf(const std::vector<std::string>& ordered, const Lengths& lengths,
                           std::size_t i, int k, std::size_t longest) {
#if MURMELI_X86_TWINS
    static const Twin twin = Widest(Twin::Popcnt);
    if (twin == Twin::Popcnt) {
        return NearestOfPopcnt(ordered, lengths, i, k, longest);
    }
#endif
    return NearestOfPortable(ordered, lengths, i, k, longest);
}

// Percentile q (0..1) of sorted figures, interpolated between the nearest two.
double Percentile(const std::vector<double>& sorted, double q) {
    const double at = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (at - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

} // namespace

std::vector<std::vector<int>> NearestEarlier(const std::vector<std::string>& ordered, int k,
                                             int threads) {
    std::size_t longest = 0;
    Lengths lengths;
    for (const std::string& s : ordered) {
        longest = std::max(longest, s.size());
        lengths.sizes.push_back(static_cast<int>(s.size()));
        lengths.bags.push_back(LetterBag(s));
        lengths.bagSizes.push_back(BagSize(lengths.bags.back()));
    }
    std::vector<std::vector<int>> nearest(ordered.size());
    // From the last stimulus down: the late ones take longest, and go first.
    std::atomic<std::size_t> next{0};
    const int workers = std::clamp(threads, 1, std::max(static_cast<int>(ordered.size()), 1));
    RunOnThreads(workers, [&](int) {
        for (std::size_t n; (n = next.fetch_add(1)) < ordered.size();) {
            const std::size_t i = ordered.size() - 1 - n;
            nearest[i] = NearestOf(ordered, lengths, i, std::max(k, 1), longest);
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

// Runs work(worker, task) for every task of 0 .. tasks - 1, each once, on up to threads
// threads (worker: which of them, for its buffers). Which thread runs a task changes nothing:
// every task draws from a generator state of its own.
template <typename Work> void EveryTask(int tasks, int threads, const Work& work) {
    std::atomic<int> next{0};
    const int workers = std::clamp(threads, 1, std::max(tasks, 1));
    RunOnThreads(workers, [&](int worker) {
        for (int task; (task = next.fetch_add(1)) < tasks;) {
            work(worker, task);
        }
    });
}

// One shuffle of labels, the last one first (Fisher and Yates).
void Shuffle(std::vector<std::uint8_t>& labels, RandomSource& random) {
    for (std::size_t i = labels.size(); i > 1; --i) {
        const auto j = static_cast<std::size_t>(random.Random(static_cast<int>(i)));
        std::swap(labels[i - 1], labels[j]);
    }
}

// The pass of PlanDraws over the draws of the resamples of an order's labels, whose scored
// stimuli's labels are positive (in order), from random on.
Ld1nnDraws TakeDraws(const std::vector<bool>& labels, const std::vector<bool>& positive,
                     int resamples, RandomSource random) {
    Ld1nnDraws draws;
    draws.before = random;
    draws.after = random;
    draws.labels = labels;
    draws.scored = positive;
    draws.resamples = resamples;
    if (std::find(positive.begin(), positive.end(), true) == positive.end() ||
        std::find(positive.begin(), positive.end(), false) == positive.end()) {
        return draws;
    }
    // The bootstrap's samples of the scored stimuli, drawn with replacement; a sample without
    // a word or without a non-word has no AUC and is drawn again (up to 100 tries a sample).
    const int size = static_cast<int>(positive.size());
    for (int tries = 0;
         static_cast<int>(draws.samples.size()) < resamples && tries < 100 * std::max(resamples, 1);
         ++tries) {
        const RandomSource start = random;
        // It has an AUC as soon as it holds a word and a non-word.
        bool word = false;
        bool nonword = false;
        int n = 0;
        for (; n < size && !(word && nonword); ++n) {
            (positive[static_cast<std::size_t>(random.Random(size))] ? word : nonword) = true;
        }
        for (; n < size; ++n) {
            random.Random(size);
        }
        if (word && nonword) {
            draws.samples.push_back(start);
        }
    }
    // The shuffles of the labels of all the stimuli, each of the labels as the one before left
    // them, in at most MostBlocks blocks (their labels kept for each).
    constexpr int MostBlocks = 256;
    draws.perBlock = std::max(1, (resamples + MostBlocks - 1) / MostBlocks);
    std::vector<std::uint8_t> shuffled(labels.begin(), labels.end());
    for (int n = 0; n < resamples; ++n) {
        if (n % draws.perBlock == 0) {
            draws.blocks.push_back({random, shuffled});
        }
        Shuffle(shuffled, random);
    }
    draws.after = random;
    return draws;
}

// The bootstrap's 95% interval of ranked's AUC (positive: whether each item is a word) over
// the samples drawn from the states of samples (each has an AUC): each sample's draws counted
// by run of equal scores. Nothing when there are no samples.
std::optional<std::pair<double, double>> BootstrapInterval(const RankedScores& ranked,
                                                           const std::vector<bool>& positive,
                                                           const std::vector<RandomSource>& samples,
                                                           int threads) {
    if (samples.empty()) {
        return std::nullopt;
    }
    const int size = static_cast<int>(ranked.Size());
    // Each item as its run times two, plus one for a word.
    std::vector<int> kind = ranked.GroupOfEach();
    for (std::size_t i = 0; i < kind.size(); ++i) {
        kind[i] = 2 * kind[i] + (positive[i] ? 1 : 0);
    }
    std::vector<double> aucs(samples.size());
    std::vector<std::vector<int>> counts(static_cast<std::size_t>(std::max(threads, 1)));
    EveryTask(static_cast<int>(samples.size()), threads, [&](int worker, int task) {
        std::vector<int>& drawn = counts[static_cast<std::size_t>(worker)];
        drawn.assign(2 * ranked.Groups(), 0);
        RandomSource draws = samples[static_cast<std::size_t>(task)];
        for (int n = 0; n < size; ++n) {
            ++drawn[static_cast<std::size_t>(kind[static_cast<std::size_t>(draws.Random(size))])];
        }
        AucTally tally;
        for (std::size_t g = 0; g < ranked.Groups(); ++g) {
            tally.AddGroup(static_cast<double>(drawn[2 * g + 1]),
                           static_cast<double>(drawn[2 * g]));
        }
        aucs[static_cast<std::size_t>(task)] = *tally.Auc();
    });
    std::sort(aucs.begin(), aucs.end());
    return std::pair{Percentile(aucs, 0.025), Percentile(aucs, 0.975)};
}

// The scores a stimulus can have: words / voters for each number of voters some stimulus
// has, each word count from none to all. Their ranks are fixed once, so that the scores of
// shuffled labels are counted by rank instead of sorted.
class ScoreRanks {
public:
    explicit ScoreRanks(const std::vector<std::vector<int>>& nearest) {
        std::size_t most = 0;
        for (const std::vector<int>& voters : nearest) {
            most = std::max(most, voters.size());
        }
        first_.assign(most + 1, -1);
        std::vector<double> values;
        for (const std::vector<int>& voters : nearest) {
            const std::size_t count = voters.size();
            if (count > 0 && first_[count] < 0) {
                first_[count] = static_cast<int>(values.size());
                for (std::size_t words = 0; words <= count; ++words) {
                    // As WordLikeness gives it.
                    values.push_back(static_cast<double>(words) / static_cast<double>(count));
                }
            }
        }
        // Equal fractions (1/2, 2/4) are the same number, and one rank.
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        for (const double value : values) {
            rankOf_.push_back(static_cast<int>(
                std::lower_bound(sorted.begin(), sorted.end(), value) - sorted.begin()));
        }
        ranks_ = static_cast<int>(sorted.size());
    }

    // Where the ranks of count voters start: the rank of words words among them lies words on.
    int First(std::size_t count) const { return first_[count]; }
    int Rank(int at) const { return rankOf_[static_cast<std::size_t>(at)]; }
    int Ranks() const { return ranks_; }
    // The most voters a stimulus has.
    int Voters() const { return static_cast<int>(first_.size()) - 1; }

private:
    std::vector<int> first_;  // by number of voters
    std::vector<int> rankOf_; // the rank of each score, by voters then words
    int ranks_ = 0;
};

// The permutation test's p of an AUC that lies observed from 0.5: the labels shuffled over
// all the stimuli of the order, a block of shuffles from each of draws' blocks, the scores
// worked out again from the same neighbours and counted by their rank, lowest first, into
// the AUC.
double PermutationP(const std::vector<std::vector<int>>& nearest, double observed,
                    const Ld1nnDraws& draws, int threads) {
    const ScoreRanks ranks(nearest);
    // The scored stimuli by their number of voters (so that the count of each group's words
    // runs the same steps for every stimulus of it): each group's stimuli, and their voters
    // back to back.
    struct Group {
        int voters;
        int first; // where the ranks of its scores start
        std::vector<int> stimuli;
        std::vector<int> voting;
    };
    std::vector<Group> groups;
    std::vector<int> groupOf(static_cast<std::size_t>(ranks.Voters()) + 1, -1);
    for (std::size_t i = 0; i < nearest.size(); ++i) {
        const std::size_t count = nearest[i].size();
        if (count == 0) {
            continue;
        }
        if (groupOf[count] < 0) {
            groupOf[count] = static_cast<int>(groups.size());
            groups.push_back({static_cast<int>(count), ranks.First(count), {}, {}});
        }
        Group& group = groups[static_cast<std::size_t>(groupOf[count])];
        group.stimuli.push_back(static_cast<int>(i));
        group.voting.insert(group.voting.end(), nearest[i].begin(), nearest[i].end());
    }
    struct Buffers {
        std::vector<std::uint8_t> shuffled;
        std::vector<int> tally; // by rank: non-words at 2 * rank, words at 2 * rank + 1
    };
    std::vector<Buffers> buffers(static_cast<std::size_t>(std::max(threads, 1)));
    std::vector<std::uint8_t> asFar(static_cast<std::size_t>(draws.resamples), 0);
    EveryTask(static_cast<int>(draws.blocks.size()), threads, [&](int worker, int task) {
        Buffers& b = buffers[static_cast<std::size_t>(worker)];
        const Ld1nnDraws::Block& block = draws.blocks[static_cast<std::size_t>(task)];
        b.shuffled = block.labels;
        RandomSource random = block.random;
        const int first = task * draws.perBlock;
        for (int n = first; n < std::min(first + draws.perBlock, draws.resamples); ++n) {
            Shuffle(b.shuffled, random);
            b.tally.assign(2 * static_cast<std::size_t>(ranks.Ranks()), 0);
            const std::uint8_t* shuffled = b.shuffled.data();
            for (const Group& group : groups) {
                const int* voter = group.voting.data();
                for (const int stimulus : group.stimuli) {
                    int words = 0;
                    for (int v = 0; v < group.voters; ++v) {
                        words += shuffled[voter[v]];
                    }
                    voter += group.voters;
                    const int rank = ranks.Rank(group.first + words);
                    ++b.tally[static_cast<std::size_t>(2 * rank + shuffled[stimulus])];
                }
            }
            AucTally tally;
            for (std::size_t rank = 0; rank < static_cast<std::size_t>(ranks.Ranks()); ++rank) {
                const int nonwords = b.tally[2 * rank];
                const int words = b.tally[2 * rank + 1];
                if (words + nonwords > 0) {
                    tally.AddGroup(static_cast<double>(words), static_cast<double>(nonwords));
                }
            }
            const auto auc = tally.Auc();
            asFar[static_cast<std::size_t>(n)] = auc && std::fabs(*auc - 0.5) >= observed - 1e-12;
        }
    });
    const auto count = std::count(asFar.begin(), asFar.end(), std::uint8_t{1});
    return static_cast<double>(count + 1) / static_cast<double>(draws.resamples + 1);
}

} // namespace

Ld1nnDraws PlanDraws(const std::vector<bool>& word, const std::vector<int>& order, int resamples,
                     const RandomSource& random) {
    std::vector<bool> labels;
    for (const int i : order) {
        labels.push_back(word[static_cast<std::size_t>(i)]);
    }
    // Every stimulus but the first is scored.
    const std::vector<bool> scored(labels.begin() + (labels.empty() ? 0 : 1), labels.end());
    return TakeDraws(labels, scored, resamples, random);
}

Ld1nnResult EvaluateOrder(const std::vector<std::string>& stimuli, const std::vector<bool>& word,
                          const std::vector<int>& order, const Ld1nnSettings& settings,
                          RandomSource& random) {
    return EvaluateOrder(stimuli, word, order, settings,
                         PlanDraws(word, order, settings.resamples, random), random);
}

Ld1nnResult EvaluateOrder(const std::vector<std::string>& stimuli, const std::vector<bool>& word,
                          const std::vector<int>& order, const Ld1nnSettings& settings,
                          const Ld1nnDraws& planned, RandomSource& random) {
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
    // Draws taken for other stimuli than those scored (or other settings) are taken again,
    // from where they began.
    Ld1nnDraws again;
    const Ld1nnDraws* draws = &planned;
    if (planned.labels != labels || planned.scored != positive ||
        planned.resamples != settings.resamples) {
        again = TakeDraws(labels, positive, settings.resamples, planned.before);
        draws = &again;
    }
    random = draws->after;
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
    if (const auto interval =
            BootstrapInterval(ranked, positive, draws->samples, settings.threads)) {
        result.low = interval->first;
        result.high = interval->second;
    }
    result.p = PermutationP(nearest, std::fabs(*result.auc - 0.5), *draws, settings.threads);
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
