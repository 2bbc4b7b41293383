// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/pseudowords.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// Tries of the chain for every word asked, and at least so many in all: far more than a
// model with room to spare ever needs (its tries mostly succeed), few enough to end in
// well under a second when the room runs out.
constexpr long long TriesPerWord = 1000;
constexpr long long LeastTries = 100000;

// Matching measures candidates in rounds of twice the words still wanted (at least
// LeastRound), up to CandidatesPerWord for every word asked (at least LeastCandidates):
// the neighbour search is what a candidate costs.
constexpr std::size_t LeastRound = 8;
constexpr std::size_t CandidatesPerWord = 10;
constexpr std::size_t LeastCandidates = 100;
constexpr long long TriesPerCandidate = 200;
constexpr long long LeastMatchTries = 2000;

} // namespace

ChainedWords ChainPseudoWords(const TrigramModel& model, const EntryTable& list, int count,
                              RandomSource& random) {
    ChainedWords result;
    if (!model.CanDraw() || count <= 0) {
        return result;
    }
    result.capacity = model.PathCount() - model.EntryCount();
    const double reachable = std::min<double>(count, result.capacity);
    std::unordered_set<std::string> kept;
    std::string word;
    const long long tries = std::max(TriesPerWord * count, LeastTries);
    for (long long t = 0; t < tries && static_cast<double>(result.words.size()) < reachable; ++t) {
        if (!model.Draw(random, word) || list.Contains(word) || !kept.insert(word).second) {
            continue;
        }
        result.words.push_back(word);
    }
    return result;
}

int LettersToChange(int length, double share) {
    const int letters = static_cast<int>(std::ceil(length * share - 1e-9));
    return std::clamp(letters, 1, std::max(length, 1));
}

int ChangedLetters(std::string_view word, std::string_view other) {
    int changed = 0;
    for (std::size_t i = 0; i < word.size() && i < other.size(); ++i) {
        changed += word[i] != other[i] ? 1 : 0;
    }
    return changed + static_cast<int>(std::max(word.size(), other.size()) -
                                      std::min(word.size(), other.size()));
}

namespace {

// A candidate within the tolerance, with its gaps to the template.
struct Ranked {
    MeasuredWord measured;
    double bigramGap;
    double old20Gap;
};

// Draws up to round candidates: chains of the pattern classes that change at least least
// letters of templateWord, are no entry of list and were not drawn before (kept holds those
// drawn); each try spends one of triesLeft.
std::vector<std::string> DrawCandidates(const TrigramModel& model, const EntryTable& list,
                                        const std::string& templateWord, const std::string& classes,
                                        int least, std::size_t round, long long& triesLeft,
                                        std::unordered_set<std::string>& kept,
                                        RandomSource& random) {
    std::vector<std::string> candidates;
    std::string word;
    for (; triesLeft > 0 && candidates.size() < round; --triesLeft) {
        if (!model.Draw(random, word, classes) || ChangedLetters(word, templateWord) < least ||
            list.Contains(word) || !kept.insert(word).second) {
            continue;
        }
        candidates.push_back(word);
    }
    return candidates;
}

// Adds to ranked those of candidates (found: their neighbours) whose OLD20 lies within
// tolerance of the template's (target, whose OLD20 is targetOld20), with their gaps to it.
void RankWithinTolerance(const std::vector<std::string>& candidates,
                         const std::vector<Neighbours>& found, const TrigramModel& model,
                         const MeasuredWord& target, double targetOld20, double tolerance,
                         std::vector<Ranked>& ranked) {
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const double old20Gap = std::fabs(found[i].Old20() - targetOld20);
        if (old20Gap > tolerance + 1e-9) {
            continue;
        }
        const double frequency = model.MeanBigramFrequency(candidates[i]);
        ranked.push_back({{candidates[i], found[i], frequency},
                          std::fabs(frequency - target.bigramFrequency),
                          old20Gap});
    }
}

// Moves the count closest of ranked, the closest first (the draw order breaks ties), into
// match's words, each with the letters it changes of the template.
void TakeClosest(std::vector<Ranked>& ranked, std::size_t count, TemplateMatch& match) {
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& x, const Ranked& y) {
        return x.bigramGap != y.bigramGap ? x.bigramGap < y.bigramGap : x.old20Gap < y.old20Gap;
    });
    if (ranked.size() > count) {
        ranked.resize(count);
    }
    for (Ranked& r : ranked) {
        const int changed = ChangedLetters(r.measured.word, match.templateWord.word);
        match.words.push_back({std::move(r.measured), changed});
    }
}

} // namespace

TemplateMatch MatchTemplate(const std::string& templateWord, const TrigramModel& model,
                            const EntryTable& list, const NeighbourIndex& index,
                            const MatchSettings& settings, RandomSource& random) {
    TemplateMatch match;
    match.templateWord.word = templateWord;
    match.templateWord.found = index.FindOthers(templateWord);
    match.templateWord.bigramFrequency = model.MeanBigramFrequency(templateWord);
    if (!model.CanDraw() || model.Length() != static_cast<int>(templateWord.size()) ||
        settings.count <= 0) {
        return match;
    }

    // The candidates: chains of the template's pattern that change enough letters, drawn
    // and measured in rounds until enough of them lie within the tolerance (or the bounds
    // on candidates and tries are reached).
    const std::string classes = LetterClasses(templateWord);
    const int least = LettersToChange(static_cast<int>(templateWord.size()), settings.changedShare);
    const auto count = static_cast<std::size_t>(settings.count);
    const std::size_t mostCandidates = std::max(count * CandidatesPerWord, LeastCandidates);
    long long triesLeft =
        std::max(TriesPerCandidate * static_cast<long long>(mostCandidates), LeastMatchTries);
    const double templateOld20 = match.templateWord.found.Old20();
    std::vector<Ranked> ranked;
    std::unordered_set<std::string> kept;
    std::size_t drawn = 0;
    while (ranked.size() < count && drawn < mostCandidates && triesLeft > 0) {
        const std::size_t round =
            std::min(std::max(2 * (count - ranked.size()), LeastRound), mostCandidates - drawn);
        const std::vector<std::string> candidates = DrawCandidates(
            model, list, templateWord, classes, least, round, triesLeft, kept, random);
        drawn += candidates.size();
        RankWithinTolerance(candidates, index.FindAll(candidates, settings.threads), model,
                            match.templateWord, templateOld20, settings.old20Tolerance, ranked);
    }
    TakeClosest(ranked, count, match);
    return match;
}
