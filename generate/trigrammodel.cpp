// SPDX-License-Identifier: GPL-3.0-or-later
#include "generate/trigrammodel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr unsigned char UpperYo = 0xA8; // Ё
constexpr unsigned char LowerYo = 0xB8; // ё

// Letter codes of the dense scratch tables: А..я 0..63, Ё 64, ё 65; 255 for no letter.
// The list's entries are upper-cased, so the lower-case codes stay unused in practice.
constexpr int Letters = 66;
constexpr unsigned char NoLetter = 255;

// Built at compile time: bytes 192..255 take codes 0..63 in order, Ё and ё take 64 and 65, and
// every other byte takes NoLetter.
constexpr std::array<unsigned char, 256> MakeCodes() {
    std::array<unsigned char, 256> codes{};
    for (int b = 0; b < 256; ++b) {
        codes[static_cast<std::size_t>(b)] = NoLetter;
    }
    for (int b = 192; b < 256; ++b) {
        codes[static_cast<std::size_t>(b)] = static_cast<unsigned char>(b - 192);
    }
    codes[UpperYo] = 64;
    codes[LowerYo] = 65;
    return codes;
}
constexpr std::array<unsigned char, 256> Codes = MakeCodes();

// The inverse of Codes for codes 0..65: code 0 gives byte 192, code 64 gives Ё and code 65 gives
// ё.
constexpr char LetterOf(int code) {
    return code < 64 ? static_cast<char>(192 + code)
                     : static_cast<char>(code == 64 ? UpperYo : LowerYo);
}

unsigned char Byte(char c) {
    return static_cast<unsigned char>(c);
}

// First byte high, second byte low, so comparing two pairs as numbers orders them by the first
// byte, then the second; the tables' sorts and binary searches rely on this.
std::uint16_t Pair(char a, char b) {
    return static_cast<std::uint16_t>((Byte(a) << 8) | Byte(b));
}

// An entry with any byte outside the 66 letters is left out of the model.
bool AllLetters(std::string_view word) {
    return std::all_of(word.begin(), word.end(), [](char c) { return Codes[Byte(c)] != NoLetter; });
}

// Counts keyed by a dense code, remembering which keys were touched so that only they
// are read back and cleared.
class DenseCounts {
public:
    // The table holds every possible key, up to 66 × 66 × 66 = 287 496 for trigrams, and is reused
    // for each position; clearing only the touched keys keeps each position's work in proportion
    // to the entries, not to the table.
    explicit DenseCounts(std::size_t size) : counts_(size, 0) {}

    // A key is noted only on its first count, so touched_ holds each key once.
    void Add(std::size_t key) {
        if (counts_[key]++ == 0) {
            touched_.push_back(static_cast<std::uint32_t>(key));
        }
    }
    // Every touched key with its count, in key order; then all counts are 0 again.
    template <typename Take> void Drain(Take take) {
        std::sort(touched_.begin(), touched_.end());
        for (const std::uint32_t key : touched_) {
            take(key, counts_[key]);
            counts_[key] = 0;
        }
        touched_.clear();
    }

private:
    std::vector<std::uint32_t> counts_;
    std::vector<std::uint32_t> touched_;
};

} // namespace

// Only these 20 bytes count as vowels ('V'); every other byte, letter or not, is a consonant
// ('C').
char LetterClass(char letter) {
    switch (Byte(letter)) {
    case 0xC0: // А
    case 0xC5: // Е
    case 0xC8: // И
    case 0xCE: // О
    case 0xD3: // У
    case 0xDB: // Ы
    case 0xDD: // Э
    case 0xDE: // Ю
    case 0xDF: // Я
    case 0xE0: // а
    case 0xE5: // е
    case 0xE8: // и
    case 0xEE: // о
    case 0xF3: // у
    case 0xFB: // ы
    case 0xFD: // э
    case 0xFE: // ю
    case 0xFF: // я
    case UpperYo:
    case LowerYo:
        return 'V';
    default:
        return 'C';
    }
}

// One class per byte: КОТ gives CVC.
std::string LetterClasses(std::string_view word) {
    std::string classes(word.size(), 'C');
    std::transform(word.begin(), word.end(), classes.begin(), LetterClass);
    return classes;
}

int VowelCount(std::string_view word) {
    return static_cast<int>(
        std::count_if(word.begin(), word.end(), [](char c) { return LetterClass(c) == 'V'; }));
}

// The entries are one run of records of length bytes each; a tail shorter than a record is
// ignored. The order is how many letters a link holds: clamp(length - 1, 1, 3), so length 1 or 2
// gives 1, length 3 gives 2 and length 4 or more gives 3.
TrigramModel::TrigramModel(std::string_view entries, int length)
    : length_(length), order_(std::clamp(length - 1, 1, 3)) {
    // A length of 0 or less leaves the model with no entries and no tables.
    if (length <= 0) {
        return;
    }
    const auto size = static_cast<std::size_t>(length);
    // The pointers refer into entries and are used only while the constructor runs.
    std::vector<const char*> taken;
    taken.reserve(entries.size() / size);
    for (std::size_t at = 0; at + size <= entries.size(); at += size) {
        if (AllLetters(entries.substr(at, size))) {
            taken.push_back(entries.data() + at);
        }
    }
    entryCount_ = static_cast<int>(taken.size());
    if (taken.empty()) {
        return;
    }

    // bigrams_[p] counts, for each pair of letters at positions p and p + 1, how many entries have
    // it; a word of length letters has length - 1 such positions.
    if (length >= 2) {
        DenseCounts counts(Letters * Letters);
        bigrams_.resize(size - 1);
        // The counting goes position by position, so one scratch table serves every position.
        for (std::size_t p = 0; p + 1 < size; ++p) {
            for (const char* entry : taken) {
                counts.Add(std::size_t{Codes[Byte(entry[p])]} * Letters +
                           Codes[Byte(entry[p + 1])]);
            }
            counts.Drain([&](std::uint32_t key, std::uint32_t count) {
                bigrams_[p].push_back(
                    {Pair(LetterOf(static_cast<int>(key / Letters)), LetterOf(key % Letters)),
                     count});
            });
            // Letter order of the codes is byte order but for Ё and ё: sort by the bytes.
            std::sort(bigrams_[p].begin(), bigrams_[p].end(),
                      [](const Bigram& x, const Bigram& y) { return x.pair < y.pair; });
        }
    }
    if (length >= 3) {
        // trigrams_[p] likewise counts the letter triples at p, p + 1 and p + 2, over length - 2
        // positions.
        DenseCounts counts(Letters * Letters * Letters);
        trigrams_.resize(size - 2);
        for (std::size_t p = 0; p + 2 < size; ++p) {
            for (const char* entry : taken) {
                counts.Add(
                    (std::size_t{Codes[Byte(entry[p])]} * Letters + Codes[Byte(entry[p + 1])]) *
                        Letters +
                    Codes[Byte(entry[p + 2])]);
            }
            // Unpacks the key built above as three base-66 digits. For example, codes 1, 2 and 3
            // give key (1 × 66 + 2) × 66 + 3 = 4491, and 4491 / 4356 = 1, 4491 / 66 % 66 = 2, 4491
            // % 66 = 3.
            counts.Drain([&](std::uint32_t key, std::uint32_t count) {
                const int a = static_cast<int>(key / (Letters * Letters));
                const int b = static_cast<int>(key / Letters % Letters);
                const int c = static_cast<int>(key % Letters);
                trigrams_[p].push_back({Pair(LetterOf(a), LetterOf(b)), LetterOf(c), count});
            });
            // Sorted by the first two letters as a pair, then by the third letter's byte, so the
            // triples sharing a context stand together for lower_bound.
            std::sort(trigrams_[p].begin(), trigrams_[p].end(),
                      [](const Trigram& x, const Trigram& y) {
                          return x.context != y.context ? x.context < y.context
                                                        : Byte(x.letter) < Byte(y.letter);
                      });
        }
    }
    // At order 3 no links_ are built here. At order 2 each bigram becomes a link whose context is
    // its first letter's byte, held in the low half as ContextAt gives it.
    if (order_ == 2) {
        // The bigrams as links: the first letter the context, sorted as the pairs are.
        links_.resize(bigrams_.size());
        for (std::size_t p = 0; p < bigrams_.size(); ++p) {
            for (const Bigram& g : bigrams_[p]) {
                links_[p].push_back({static_cast<std::uint16_t>(g.pair >> 8),
                                     static_cast<char>(g.pair & 0xFF), g.count});
            }
        }
    } else if (order_ == 1) {
        // Order 1: each position's letters alone, with context 0, over all length positions;
        // sorted by byte, so each table is one run of context 0 ordered as the other tables are.
        DenseCounts counts(Letters);
        links_.resize(size);
        for (std::size_t p = 0; p < size; ++p) {
            for (const char* entry : taken) {
                counts.Add(Codes[Byte(entry[p])]);
            }
            counts.Drain([&](std::uint32_t key, std::uint32_t count) {
                links_[p].push_back({0, LetterOf(static_cast<int>(key)), count});
            });
            std::sort(links_[p].begin(), links_[p].end(), [](const Trigram& x, const Trigram& y) {
                return Byte(x.letter) < Byte(y.letter);
            });
        }
    }
}

// The context that the link at position p continues from: the letters at p and p + 1 at order 3,
// the letter at p at order 2, nothing at order 1. The link's own letter then stands at p + order -
// 1.
std::uint16_t TrigramModel::ContextAt(std::string_view word, std::size_t position) const {
    switch (order_) {
    case 3:
        return Pair(word[position], word[position + 1]);
    case 2:
        return Byte(word[position]);
    default:
        return 0;
    }
}

// Index into PathCount's 66 × 66 table for a context: both letters' codes at order 3, the one
// letter's code at order 2, always 0 at order 1.
std::size_t TrigramModel::StateOf(std::uint16_t context) const {
    switch (order_) {
    case 3:
        return std::size_t{Codes[context >> 8]} * Letters + Codes[context & 0xFF];
    case 2:
        return Codes[context & 0xFF];
    default:
        return 0;
    }
}

// The state reached once letter follows context. At order 3 it is the context's last letter with
// the new one, so context АБ followed by В leads to the state of БВ; at order 2 it is the new
// letter alone.
std::size_t TrigramModel::StateAfter(std::uint16_t context, char letter) const {
    switch (order_) {
    case 3:
        return std::size_t{Codes[context & 0xFF]} * Letters + Codes[Byte(letter)];
    case 2:
        return Codes[Byte(letter)];
    default:
        return 0;
    }
}

int TrigramModel::TrigramCount(int position, char a, char b, char c) const {
    if (position < 0 || static_cast<std::size_t>(position) >= trigrams_.size()) {
        return 0;
    }
    const auto& table = trigrams_[static_cast<std::size_t>(position)];
    const std::uint16_t context = Pair(a, b);
    auto it = std::lower_bound(table.begin(), table.end(), context,
                               [](const Trigram& t, std::uint16_t k) { return t.context < k; });
    // The scan stays inside the context's run, which holds at most 66 letters.
    for (; it != table.end() && it->context == context; ++it) {
        if (it->letter == c) {
            return static_cast<int>(it->count);
        }
    }
    return 0;
}

// Each pair stands once per position, because it comes from one distinct key, so one binary search
// answers.
int TrigramModel::BigramCount(int position, char a, char b) const {
    if (position < 0 || static_cast<std::size_t>(position) >= bigrams_.size()) {
        return 0;
    }
    const auto& table = bigrams_[static_cast<std::size_t>(position)];
    const std::uint16_t pair = Pair(a, b);
    const auto it = std::lower_bound(table.begin(), table.end(), pair,
                                     [](const Bigram& g, std::uint16_t k) { return g.pair < k; });
    return it != table.end() && it->pair == pair ? static_cast<int>(it->count) : 0;
}

// The mean, over the word's length - 1 positions, of log10(1 + count), where count is how many
// entries share that pair at that position; an unseen pair adds 0. For example, counts 9 and 99 in
// a three-letter word give (1 + 2) / 2 = 1.5. A word of another length, or shorter than two
// letters, gets 0.
double TrigramModel::MeanBigramFrequency(std::string_view word) const {
    if (static_cast<int>(word.size()) != length_ || word.size() < 2) {
        return 0;
    }
    double sum = 0;
    for (std::size_t p = 0; p + 1 < word.size(); ++p) {
        sum += std::log10(1.0 + BigramCount(static_cast<int>(p), word[p], word[p + 1]));
    }
    return sum / static_cast<double>(word.size() - 1);
}

// True when every link of the word occurs at its position, that is, when each of Draw's steps
// could have chosen the word's letter.
bool TrigramModel::Legal(std::string_view word) const {
    if (static_cast<int>(word.size()) != length_ || !CanDraw()) {
        return false;
    }
    const auto& links = Links();
    for (std::size_t p = 0; p < links.size(); ++p) {
        const std::uint16_t context = ContextAt(word, p);
        const char letter = word[p + static_cast<std::size_t>(order_) - 1];
        const auto& table = links[p];
        auto it = std::lower_bound(table.begin(), table.end(), context,
                                   [](const Trigram& t, std::uint16_t k) { return t.context < k; });
        // Within the context's run, looks for the word's letter; leaving the run or the table
        // means that link was never seen.
        while (it != table.end() && it->context == context && it->letter != letter) {
            ++it;
        }
        if (it == table.end() || it->context != context) {
            return false;
        }
    }
    return true;
}

// Draws one word of the model's length, each link chosen in proportion to how many entries have it
// at that position. A non-empty classes string also requires each letter's class to match the
// pattern at its position, and a pattern shorter than the word leaves the later positions
// unfillable. On false, word may hold only the letters drawn so far, so the result must be checked
// first.
bool TrigramModel::Draw(RandomSource& random, std::string& word, std::string_view classes) const {
    word.clear();
    if (!CanDraw()) {
        return false;
    }
    const bool narrowed = !classes.empty();
    const auto fits = [&](std::size_t at, char letter) {
        return !narrowed || (at < classes.size() && LetterClass(letter) == classes[at]);
    };
    const auto order = static_cast<std::size_t>(order_);
    const auto& links = Links();

    // The start: a link of position 0, in proportion to its count.
    const auto& starts = links[0];
    // A start link's letters, the first of them at 3 - order.
    const auto startLetters = [](const Trigram& t) {
        // At order 3 all three letters stand in the link; at order 2 the context byte is in the
        // low half and the high half is 0; at order 1 only the letter counts. Taking the last
        // order slots skips the empty ones.
        return std::array<char, 3>{static_cast<char>(t.context >> 8),
                                   static_cast<char>(t.context & 0xFF), t.letter};
    };
    const auto startFits = [&](const Trigram& t) {
        const std::array<char, 3> letters = startLetters(t);
        for (std::size_t at = 0; at < order; ++at) {
            if (!fits(at, letters[3 - order + at])) {
                return false;
            }
        }
        return true;
    };
    // The weight of every start link that fits the pattern; a weight of 0 means no word can begin.
    std::uint64_t total = 0;
    for (const Trigram& t : starts) {
        total += startFits(t) ? t.count : 0;
    }
    if (total == 0) {
        return false;
    }
    // Weighted pick: with fitting counts 3 and 5 the total is 8, and a pick of 4 passes the first
    // link (4 ≥ 3, leaving 1) and lands in the second.
    auto pick = static_cast<std::uint64_t>(random.Random(static_cast<int>(total)));
    for (const Trigram& t : starts) {
        if (!startFits(t)) {
            continue;
        }
        if (pick < t.count) {
            const std::array<char, 3> letters = startLetters(t);
            // The start puts order letters into the word at once.
            word.append(letters.data() + 3 - order, order);
            break;
        }
        pick -= t.count;
    }

    // One letter at a time.
    for (std::size_t p = 1; p + order - 1 < static_cast<std::size_t>(length_); ++p) {
        const auto& table = links[p];
        // The context is read from letters already drawn; before this step the word ends at
        // position p + order - 2.
        const std::uint16_t context = ContextAt(word, p);
        const auto first =
            std::lower_bound(table.begin(), table.end(), context,
                             [](const Trigram& t, std::uint16_t k) { return t.context < k; });
        auto last = first;
        std::uint64_t sum = 0;
        // first..last is the run of links sharing the context; only fitting letters add weight.
        for (; last != table.end() && last->context == context; ++last) {
            sum += fits(p + order - 1, last->letter) ? last->count : 0;
        }
        // A dead end: no link continues this context with a fitting letter, so the draw fails.
        if (sum == 0) {
            return false;
        }
        auto at = static_cast<std::uint64_t>(random.Random(static_cast<int>(sum)));
        for (auto it = first; it != last; ++it) {
            if (!fits(p + order - 1, it->letter)) {
                continue;
            }
            if (at < it->count) {
                word += it->letter;
                break;
            }
            at -= it->count;
        }
    }
    return true;
}

// Counts the distinct words Draw could produce under the pattern, working from the last link back
// to the first. Each path spells a different word, because a position's links are all different.
// The count is a double, as it can grow beyond any integer range.
double TrigramModel::PathCount(std::string_view classes) const {
    if (!CanDraw()) {
        return 0;
    }
    const auto fits = [&](std::size_t at, char letter) {
        return classes.empty() || (at < classes.size() && LetterClass(letter) == classes[at]);
    };
    const auto order = static_cast<std::size_t>(order_);
    // ways[state]: the completions of a word whose last link's context (with its letter:
    // the next context) is state; from the last link (one way: it ends the word) back to
    // the start.
    const auto& links = Links();
    // Before any link is applied, every state has one way: the word ends after the last link. The
    // 66 × 66 states cover the two-letter contexts of order 3; the lower orders use only the first
    // entries.
    std::vector<double> ways(Letters * Letters, 1.0);
    std::vector<double> before(Letters * Letters);
    // Runs p from the last link down to 1; position 0 is the start, summed below. With a single
    // link position the loop is skipped and each fitting start counts once.
    for (std::size_t p = links.size(); p-- > 1;) {
        std::fill(before.begin(), before.end(), 0.0);
        for (const Trigram& t : links[p]) {
            if (fits(p + order - 1, t.letter)) {
                // A context's ways add up over every fitting letter that can follow it at p, each
                // letter leading to its own next state.
                before[StateOf(t.context)] += ways[StateAfter(t.context, t.letter)];
            }
        }
        // before now holds the ways for the links at p - 1, and the old table is zeroed on the
        // next round.
        ways.swap(before);
    }
    double total = 0;
    for (const Trigram& t : links[0]) {
        const char letters[3] = {static_cast<char>(t.context >> 8),
                                 static_cast<char>(t.context & 0xFF), t.letter};
        bool start = true;
        for (std::size_t at = 0; at < order; ++at) {
            // Every letter the start link puts into the word must fit, as in Draw.
            start = start && fits(at, letters[3 - order + at]);
        }
        // At order 1 with two-letter words, for example, 3 letters seen first and 4 seen second
        // give before[0] = 4 and a total of 3 × 4 = 12.
        total += start ? ways[StateAfter(t.context, t.letter)] : 0;
    }
    return total;
}
