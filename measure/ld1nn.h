// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// LD1NN: can the lexicality of a stimulus be told from the stimuli it resembles?
//
// After Keuleers and Brysbaert (2011): the stimuli are taken in a presentation order, and
// each stimulus is compared by Levenshtein distance (MyersPattern, over the bytes) with every
// stimulus presented before it. The earlier stimuli nearest to it, the k nearest and every
// one that ties with the k-th, vote: the share of words among them is the stimulus's
// word-likeness. The first stimulus has none before it and no score. A set whose words and
// non-words cannot be told apart gives the words no higher scores than the non-words.
//
// The figures of an order: the AUC of the score for telling words from non-words (auc.h),
// its 95% interval as the 2.5th and 97.5th percentiles of the AUC over bootstrap samples of
// the scored stimuli, the share predicted right (a score above one half says word, below
// says non-word, one half counts half right), and a two-sided permutation test: the labels
// are shuffled over the stimuli, the scores worked out again from the same neighbours, and
// p is the share of shuffles (the observed one counted among them) whose AUC lies as far
// from one half as the observed AUC or farther.

#include "generate/randomsource.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Ld1nnSettings {
    int k = 1;
    int resamples = 2000; // bootstrap samples, and shuffles of the permutation test
    int threads = 1;      // for the distances
};

// For each stimulus of ordered (in presentation order) the positions of the earlier
// stimuli nearest to it: the k nearest, with every one that ties with the k-th, in order.
std::vector<std::vector<int>> NearestEarlier(const std::vector<std::string>& ordered, int k,
                                             int threads);

// The share of words among each stimulus's nearest earlier ones (word: by position);
// nothing for a stimulus with none.
std::vector<std::optional<double>> WordLikeness(const std::vector<std::vector<int>>& nearest,
                                                const std::vector<bool>& word);

// The AUC of the scores that exist under the labels word (both by position).
std::optional<double> AucOfScores(const std::vector<std::optional<double>>& scores,
                                  const std::vector<bool>& word);

// The AUC alone of stimuli presented in order.
std::optional<double> OrderAuc(const std::vector<std::string>& stimuli,
                               const std::vector<bool>& word, const std::vector<int>& order,
                               const Ld1nnSettings& settings);

struct Ld1nnResult {
    std::vector<int> order;                    // the stimuli's indices as presented
    std::vector<std::optional<double>> scores; // by position in the order
    int scored = 0;
    std::optional<double> auc;
    std::optional<double> low; // the 95% interval
    std::optional<double> high;
    std::optional<double> correct; // the share predicted right
    std::optional<double> p;       // the permutation test's
};

// The figures of stimuli (word: whether each is a word) presented in order (indices into
// stimuli). random draws the bootstrap samples and the shuffles.
Ld1nnResult EvaluateOrder(const std::vector<std::string>& stimuli, const std::vector<bool>& word,
                          const std::vector<int>& order, const Ld1nnSettings& settings,
                          RandomSource& random);

// The draws of an order's bootstrap samples and shuffles, taken ahead: one pass over them in
// the order a run on one thread makes them keeps the generator's state at the start of each
// bootstrap sample (drawn again while one lacks a word or a non-word), and makes the
// shuffles, each of the labels as the one before left them, keeping the labels and the
// generator at the start of every block of them; the samples, and the blocks of shuffles,
// are then made again from what was kept on any thread, so that which thread makes them
// changes nothing. The draws depend on the labels alone: every stimulus but the first is
// scored (each has an earlier one within the longest length), so the pass can run while the
// distances are worked out. Nothing is drawn when those lack a word or a non-word.
struct Ld1nnDraws {
    RandomSource before;      // the generator where the pass began
    RandomSource after;       // and where it ended
    std::vector<bool> labels; // of every stimulus, in order, that it was taken for
    std::vector<bool> scored; // of the stimuli taken as scored, in order
    int resamples = 0;
    std::vector<RandomSource> samples; // the bootstrap's samples that have an AUC
    // Blocks of shuffles: the first block shuffles from blocks[0], the next from blocks[1]...
    struct Block {
        RandomSource random;
        std::vector<std::uint8_t> labels;
    };
    int perBlock = 1;
    std::vector<Block> blocks;
};
Ld1nnDraws PlanDraws(const std::vector<bool>& word, const std::vector<int>& order, int resamples,
                     const RandomSource& random);
// EvaluateOrder with the draws taken ahead from random by PlanDraws; random ends where the
// draws left it (and they are taken again, from where they began, should the stimuli scored
// not be those they were taken for).
Ld1nnResult EvaluateOrder(const std::vector<std::string>& stimuli, const std::vector<bool>& word,
                          const std::vector<int>& order, const Ld1nnSettings& settings,
                          const Ld1nnDraws& draws, RandomSource& random);

// A random presentation order of count stimuli.
std::vector<int> RandomOrder(int count, RandomSource& random);
// The two lists interleaved, the first's item first: 0, first, 1, first + 1, ...; the rest of
// the longer list after.
std::vector<int> InterleavedOrder(int first, int second);
