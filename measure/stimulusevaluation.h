// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stimulus set checked the way reviewers of a lexical decision experiment check it: are
// the non-words matched to the words, and can they be told from the words by their letters?
//
// Every distinct item of each side is measured: its length, syllables (vowels), its
// neighbours among the other entries of the word list (NeighbourIndex::FindOthers: the
// nearest entry and its distance, N, OLD20) and its mean positional bigram frequency in the
// trigram model of its length. Each measure's words and non-words are compared
// (groupcomparison.h: means, deviations, Welch's t, Cohen's d). Then LD1NN (ld1nn.h) over
// the words and non-words together, in one presentation order or several: the first order's
// figures in full, and each order's AUC. The first order's resamples are drawn ahead
// (PlanDraws), on a thread of their own while the items are measured.

#include "generate/randomsource.h"
#include "measure/groupcomparison.h"
#include "measure/ld1nn.h"
#include "neighbours/neighbourindex.h"

#include <optional>
#include <string>
#include <vector>

struct StimulusMeasures {
    std::string item;
    Neighbours found;
    double bigramFrequency = 0;
};

struct MeasureComparison {
    std::string name; // "length", "syllables", "old20", "n", "distance", "bigram_frequency"
    GroupComparison comparison; // words first, non-words second
};

struct EvaluationSettings {
    Ld1nnSettings ld1nn;
    int orders = 1;
    bool interleaved = false; // the first order: the two lists interleaved, not drawn
    int threads = 1;          // for the neighbour searches
};

// Under chance the AUC of n words against n non-words has a standard error of about
// sqrt((2n + 1) / (12 n^2)): with 20 a side its 95% interval is about 0.32 to 0.68, with
// 10 a side 0.25 to 0.75, with 2 a side all of 0 to 1. Fewer than 20 a side leave an AUC of
// 0.68 (a bias of d = 0.66) inside the interval of chance, and a bootstrap of so few
// stimuli gives intervals that cannot be trusted: no verdict is drawn from them.
constexpr std::size_t LeastItemsASide = 20;

struct StimulusEvaluation {
    std::vector<StimulusMeasures> words;
    std::vector<StimulusMeasures> nonwords;
    std::vector<MeasureComparison> table;
    Ld1nnResult ld1nn;             // the first order; stimuli: the words, then the non-words
    std::vector<double> orderAucs; // the AUC of every order that has one
    GroupSummary orderSummary;     // of orderAucs

    // Whether the words and non-words can be told apart by their neighbours: the first
    // order's 95% interval leaves out one half. Nothing when there is no interval or a side
    // holds fewer than LeastItemsASide items.
    std::optional<bool> Biased() const;
};

// words and nonwords: distinct, upper-cased items.
StimulusEvaluation EvaluateStimuli(const std::vector<std::string>& words,
                                   const std::vector<std::string>& nonwords,
                                   const NeighbourIndex& index, const EvaluationSettings& settings,
                                   RandomSource& random);

// The measures' names in the order of the table, and each measure of one item.
std::optional<double> MeasureOf(const StimulusMeasures& m, std::size_t measure);
extern const char* const MeasureNames[6];
