/*
 * Turns a letter-chain model into new pseudo-words in two ways. ChainPseudoWords draws chains of
 * the model's length and keeps each one that is neither a list entry nor a repeat. MatchTemplate
 * draws chains that follow a template's vowel-consonant pattern and change enough of its letters,
 * then measures them all at once through the neighbour index. It keeps those whose Old20 lies
 * within the tolerance of the template's and ranks them by how close their mean bigram frequency
 * comes, then their Old20. Both stop after a fixed number of tries, so a crowded model yields
 * fewer words rather than running on.
 */
#include "generate/pseudowords.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// Tries of the chain for every word asked, and at least so many in all: far more than a
// model with room to spare ever needs (its tries mostly succeed), few enough to end in
// well under a second when the room runs out.
constexpr long long TriesPerWord = 1000;
constexpr long long LeastTries = 100000;

// Matching measures some candidates for every word asked and keeps the best.
constexpr int CandidatesPerWord = 5;
constexpr long long TriesPerCandidate = 200;
constexpr long long LeastMatchTries = 2000;

} // namespace

ChainedWords ChainPseudoWords(const TrigramModel& model, const EntryTable& list, int count,
                              RandomSource& random) {
    ChainedWords result;
    if (!model.CanDraw() || count <= 0) {
        return result;
    }
    // PathCount counts every word the chain can spell, and every entry the model learned from is
    // one of them, so the difference estimates how many new words the chain holds.
    result.capacity = model.PathCount() - model.EntryCount();
    const double reachable = std::min<double>(count, result.capacity);
    std::unordered_set<std::string> kept;
    std::string word;
    // For example, 50 words asked get max(50 000, 100 000) = 100 000 tries, and 500 words asked
    // get 500 000.
    const long long tries = std::max(TriesPerWord * count, LeastTries);
    for (long long t = 0; t < tries && static_cast<double>(result.words.size()) < reachable; ++t) {
        // A draw is dropped when it fails, when it is a list entry or when it was already kept;
        // only a word that passes the list check is added to kept.
        if (!model.Draw(random, word) || list.Contains(word) || !kept.insert(word).second) {
            continue;
        }
        result.words.push_back(word);
    }
    return result;
}

int LettersToChange(int length, double share) {
    // The small subtraction stops a product that should be whole, but lands a hair above it in
    // floating point, from asking one letter more. For example, 7 letters at share 0.5 give 3.5,
    // rounded up to 4.
    const int letters = static_cast<int>(std::ceil(length * share - 1e-9));
    return std::clamp(letters, 1, std::max(length, 1));
}

int ChangedLetters(std::string_view word, std::string_view other) {
    int changed = 0;
    for (std::size_t i = 0; i < word.size() && i < other.size(); ++i) {
        changed += word[i] != other[i] ? 1 : 0;
    }
    // The differing positions of the common part, plus every letter one word has beyond the other:
    // КОТ against КИТЫ gives 1 + 1 = 2.
    return changed + static_cast<int>(std::max(word.size(), other.size()) -
                                      std::min(word.size(), other.size()));
}

TemplateMatch MatchTemplate(const std::string& templateWord, const TrigramModel& model,
                            const EntryTable& list, const NeighbourIndex& index,
                            const MatchSettings& settings, RandomSource& random) {
    TemplateMatch match;
    match.templateWord.word = templateWord;
    match.templateWord.found = index.Find(templateWord);
    match.templateWord.bigramFrequency = model.MeanBigramFrequency(templateWord);
    if (!model.CanDraw() || model.Length() != static_cast<int>(templateWord.size()) ||
        settings.count <= 0) {
        return match;
    }

    // The candidates: chains of the template's pattern that change enough letters.
    const std::string classes = LetterClasses(templateWord);
    const int least = LettersToChange(static_cast<int>(templateWord.size()), settings.changedShare);
    const std::size_t wanted = static_cast<std::size_t>(settings.count) * CandidatesPerWord;
    // For example, 3 words asked want 15 candidates and get max(200 × 15, 2000) = 3000 tries.
    const long long tries =
        std::max(TriesPerCandidate * static_cast<long long>(wanted), LeastMatchTries);
    std::vector<std::string> candidates;
    std::unordered_set<std::string> kept;
    std::string word;
    for (long long t = 0; t < tries && candidates.size() < wanted; ++t) {
        if (!model.Draw(random, word, classes) || ChangedLetters(word, templateWord) < least ||
            list.Contains(word) || !kept.insert(word).second) {
            continue;
        }
        candidates.push_back(word);
    }

    // Measured, kept within the tolerance, the closest first.
    const std::vector<Neighbours> found = index.FindAll(candidates, settings.threads);
    const MeasuredWord& target = match.templateWord;
    const double templateOld20 = target.found.Old20();
    struct Ranked {
        std::size_t candidate;
        double bigramGap;
        double old20Gap;
        double bigramFrequency;
    };
    std::vector<Ranked> ranked;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const double old20Gap = std::fabs(found[i].Old20() - templateOld20);
        // The small slack keeps a gap equal to the tolerance from being lost to rounding.
        if (old20Gap > settings.old20Tolerance + 1e-9) {
            continue;
        }
        const double frequency = model.MeanBigramFrequency(candidates[i]);
        ranked.push_back({i, std::fabs(frequency - target.bigramFrequency), old20Gap, frequency});
    }
    // The sort is stable, so candidates that are equally close keep the order they were drawn in.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& x, const Ranked& y) {
        return x.bigramGap != y.bigramGap ? x.bigramGap < y.bigramGap : x.old20Gap < y.old20Gap;
    });
    if (ranked.size() > static_cast<std::size_t>(settings.count)) {
        ranked.resize(static_cast<std::size_t>(settings.count));
    }
    for (const Ranked& r : ranked) {
        MatchedWord matched;
        matched.measured.word = candidates[r.candidate];
        matched.measured.found = found[r.candidate];
        matched.measured.bigramFrequency = r.bigramFrequency;
        matched.changed = ChangedLetters(matched.measured.word, templateWord);
        match.words.push_back(std::move(matched));
    }
    return match;
}
