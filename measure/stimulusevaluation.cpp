// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/stimulusevaluation.h"

#include "dictionary/workers.h"
#include "generate/trigrammodel.h"

#include <algorithm>
#include <atomic>
#include <map>

// The order of these names is the measure index of MeasureOf, from 0 for length to 5 for bigram
// frequency. Bigram frequency is what MeasureOf's default case returns.
const char* const MeasureNames[6] = {"length", "syllables", "old20",
                                     "n",      "distance",  "bigram_frequency"};

namespace {

std::vector<StimulusMeasures> Measure(const std::vector<std::string>& items,
                                      const NeighbourIndex& index, int threads,
                                      std::map<std::size_t, TrigramModel>& models) {
    std::vector<StimulusMeasures> measured(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Each item length gets one trigram model, built from the index's entries of that length
        // on first need and kept in models. The words' call and the non-words' call share that
        // map. Every model is built before the threads start, so the threads never touch the map.
        const std::size_t length = items[i].size();
        auto model = models.find(length);
        if (model == models.end()) {
            model = models
                        .emplace(length, TrigramModel(index.EntriesOfLength(length),
                                                      static_cast<int>(length)))
                        .first;
        }
        measured[i].item = items[i];
        measured[i].bigramFrequency = model->second.MeanBigramFrequency(items[i]);
    }
    // Each thread claims the next unclaimed index, so every item is searched exactly once whatever
    // the thread count. The worker count is at least 1 and never more than the number of items.
    std::atomic<std::size_t> next{0};
    const int workers = std::clamp(threads, 1, std::max(static_cast<int>(items.size()), 1));
    RunOnThreads(workers, [&](int) {
        for (std::size_t i; (i = next.fetch_add(1)) < items.size();) {
            measured[i].found = index.FindOthers(items[i]);
        }
    });
    return measured;
}

// Items with no value for the measure (no nearest entry, or no OLD20) are dropped. The two groups
// may therefore hold fewer figures than items.
std::vector<double> Figures(const std::vector<StimulusMeasures>& measured, std::size_t measure) {
    std::vector<double> figures;
    for (const StimulusMeasures& m : measured) {
        if (const auto figure = MeasureOf(m, measure)) {
            figures.push_back(*figure);
        }
    }
    return figures;
}

} // namespace

std::optional<double> MeasureOf(const StimulusMeasures& m, std::size_t measure) {
    switch (measure) {
    case 0:
        return static_cast<double>(m.item.size());
    case 1:
        return static_cast<double>(VowelCount(m.item));
    case 2:
        // OLD20 needs at least one closest entry. N and distance need a nearest entry, and nearest
        // < 0 marks it as absent.
        return m.found.closestCount > 0 ? std::optional<double>(m.found.Old20()) : std::nullopt;
    case 3:
        return m.found.nearest >= 0 ? std::optional<double>(m.found.n) : std::nullopt;
    case 4:
        return m.found.nearest >= 0 ? std::optional<double>(m.found.distance) : std::nullopt;
    default:
        break;
    }
    return m.bigramFrequency;
}

std::optional<bool> StimulusEvaluation::Biased() const {
    // A verdict needs both interval ends and at least LeastItemsASide items on each side. An
    // interval of 0.55 to 0.75 lies wholly above one half and counts as biased; 0.40 to 0.60 does
    // not.
    if (!ld1nn.low || !ld1nn.high || std::min(words.size(), nonwords.size()) < LeastItemsASide) {
        return std::nullopt;
    }
    return *ld1nn.low > 0.5 || *ld1nn.high < 0.5;
}

StimulusEvaluation EvaluateStimuli(const std::vector<std::string>& words,
                                   const std::vector<std::string>& nonwords,
                                   const NeighbourIndex& index, const EvaluationSettings& settings,
                                   RandomSource& random) {
    StimulusEvaluation evaluation;
    // The stimuli are the words followed by the non-words. The flags in word mark the first
    // words.size() of them, matching the order that Ld1nnResult reports.
    std::vector<std::string> stimuli = words;
    stimuli.insert(stimuli.end(), nonwords.begin(), nonwords.end());
    std::vector<bool> word(stimuli.size(), false);
    std::fill(word.begin(), word.begin() + static_cast<long>(words.size()), true);
    const int count = static_cast<int>(stimuli.size());
    const auto orderOf = [&](int o) {
        return o == 0 && settings.interleaved ? InterleavedOrder(static_cast<int>(words.size()),
                                                                 static_cast<int>(nonwords.size()))
                                              : RandomOrder(count, random);
    };
    // The first order's resamples are drawn from the generator after its order, and depend on
    // its labels alone: their draws are taken ahead on a thread of their own while the
    // stimuli are measured against the list.
    const std::vector<int> first = orderOf(0);
    Ld1nnDraws draws;
    std::map<std::size_t, TrigramModel> models;
    const int threads = std::max(settings.threads, 1);
    // Part 1 plans the draws while part 0 measures with the remaining threads (at least one). Only
    // part 1 touches random here, so the draw sequence stays the same whatever the thread count.
    RunParts(2, std::min(threads, 2), [&](int part) {
        if (part == 1) {
            draws = PlanDraws(word, first, settings.ld1nn.resamples, random);
            return;
        }
        const int measuring = std::max(threads - 1, 1);
        evaluation.words = Measure(words, index, measuring, models);
        evaluation.nonwords = Measure(nonwords, index, measuring, models);
    });
    for (std::size_t m = 0; m < std::size(MeasureNames); ++m) {
        evaluation.table.push_back(
            {MeasureNames[m],
             CompareGroups(Figures(evaluation.words, m), Figures(evaluation.nonwords, m))});
    }

    // At least one order is evaluated. Order 0 reuses the order already drawn and the planned
    // draws. An order without an AUC adds nothing to orderAucs, so orderAucs may hold fewer values
    // than there are orders.
    for (int o = 0; o < std::max(settings.orders, 1); ++o) {
        if (o == 0) {
            evaluation.ld1nn = EvaluateOrder(stimuli, word, first, settings.ld1nn, draws, random);
            if (evaluation.ld1nn.auc) {
                evaluation.orderAucs.push_back(*evaluation.ld1nn.auc);
            }
            continue;
        }
        // Further orders: their AUC alone.
        if (const auto auc = OrderAuc(stimuli, word, orderOf(o), settings.ld1nn)) {
            evaluation.orderAucs.push_back(*auc);
        }
    }
    evaluation.orderSummary = Summarise(evaluation.orderAucs);
    return evaluation;
}
