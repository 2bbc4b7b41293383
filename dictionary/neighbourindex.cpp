#include "dictionary/neighbourindex.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <climits>
#include <system_error>
#include <thread>

namespace {

constexpr std::uint64_t AllOnes = ~std::uint64_t{0};
constexpr std::uint64_t HighBit = std::uint64_t{1} << 63;

// The word as the pattern of Myers' algorithm: for every byte value, the positions of the
// word that hold it as bits, one 64-bit block per 64 positions. Distance gives the
// Levenshtein distance between the word and a text column by column, keeping only the
// vertical differences of each column as bits (Hyyrö's formulation for whole strings).
class Pattern {
public:
    explicit Pattern(std::string_view word)
        : length_(static_cast<int>(word.size())), blocks_((word.size() + 63) / 64),
          peq_(blocks_ * 256, 0), pv_(blocks_), mv_(blocks_) {
        for (std::size_t i = 0; i < word.size(); ++i) {
            peq_[(i / 64) * 256 + static_cast<unsigned char>(word[i])] |= std::uint64_t{1}
                                                                          << (i % 64);
        }
    }

    int Distance(const char* text, std::size_t size) {
        if (length_ == 0) {
            return static_cast<int>(size);
        }
        return blocks_ == 1 ? OneBlock(text, size) : ManyBlocks(text, size);
    }

private:
    int OneBlock(const char* text, std::size_t size) const {
        const std::uint64_t last = std::uint64_t{1} << (length_ - 1);
        std::uint64_t pv = AllOnes; // column 0: every row one more than the one above
        std::uint64_t mv = 0;
        int score = length_;
        for (std::size_t j = 0; j < size; ++j) {
            const std::uint64_t eq = peq_[static_cast<unsigned char>(text[j])];
            const std::uint64_t xv = eq | mv;
            const std::uint64_t xh = (((eq & pv) + pv) ^ pv) | eq;
            std::uint64_t ph = mv | ~(xh | pv);
            std::uint64_t mh = pv & xh;
            score += (ph & last) != 0 ? 1 : 0;
            score -= (mh & last) != 0 ? 1 : 0;
            ph = (ph << 1) | 1; // row 0 grows by one a column
            mh <<= 1;
            pv = mh | ~(xv | ph);
            mv = ph & xv;
        }
        return score;
    }

    int ManyBlocks(const char* text, std::size_t size) {
        std::fill(pv_.begin(), pv_.end(), AllOnes);
        std::fill(mv_.begin(), mv_.end(), 0);
        const std::uint64_t last = std::uint64_t{1} << ((length_ - 1) % 64);
        int score = length_;
        for (std::size_t j = 0; j < size; ++j) {
            const std::uint64_t* peq = peq_.data() + static_cast<unsigned char>(text[j]);
            int carry = 1; // the horizontal difference on row 0
            for (std::size_t b = 0; b < blocks_; ++b) {
                std::uint64_t& pv = pv_[b];
                std::uint64_t& mv = mv_[b];
                std::uint64_t eq = peq[b * 256];
                const std::uint64_t high = b + 1 == blocks_ ? last : HighBit;
                const std::uint64_t xv = eq | mv;
                if (carry < 0) {
                    eq |= 1;
                }
                const std::uint64_t xh = (((eq & pv) + pv) ^ pv) | eq;
                std::uint64_t ph = mv | ~(xh | pv);
                std::uint64_t mh = pv & xh;
                const int out = (ph & high) != 0 ? 1 : (mh & high) != 0 ? -1 : 0;
                ph <<= 1;
                mh <<= 1;
                if (carry < 0) {
                    mh |= 1;
                } else if (carry > 0) {
                    ph |= 1;
                }
                pv = mh | ~(xv | ph);
                mv = ph & xv;
                carry = out;
            }
            score += carry;
        }
        return score;
    }

    int length_;
    std::size_t blocks_;
    std::vector<std::uint64_t> peq_;
    std::vector<std::uint64_t> pv_;
    std::vector<std::uint64_t> mv_;
};

} // namespace

std::uint32_t LetterMask(std::string_view text) {
    std::uint32_t mask = 0;
    for (const char c : text) {
        mask |= std::uint32_t{1} << (static_cast<unsigned char>(c) & 31u);
    }
    return mask;
}

NeighbourIndex::NeighbourIndex(const EntryTable& list) {
    std::vector<std::int32_t> firsts; // the first slot of each distinct non-empty entry
    std::vector<std::size_t> counts;  // entries per length
    for (int slot = 0; slot < list.Count(); ++slot) {
        const std::string_view entry = list[slot];
        if (entry.empty() || list.Find(entry) != slot) {
            continue;
        }
        firsts.push_back(slot);
        if (counts.size() <= entry.size()) {
            counts.resize(entry.size() + 1);
        }
        ++counts[entry.size()];
    }
    buckets_.resize(counts.size());
    for (std::size_t length = 1; length < counts.size(); ++length) {
        buckets_[length].bytes.reserve(length * counts[length]);
        buckets_[length].masks.reserve(counts[length]);
        buckets_[length].slots.reserve(counts[length]);
    }
    for (const std::int32_t slot : firsts) {
        const std::string_view entry = list[slot];
        Bucket& bucket = buckets_[entry.size()];
        bucket.bytes.insert(bucket.bytes.end(), entry.begin(), entry.end());
        bucket.masks.push_back(LetterMask(entry));
        bucket.slots.push_back(slot);
    }
    entryCount_ = static_cast<int>(firsts.size());
}

Neighbours NeighbourIndex::Find(std::string_view word) const {
    Neighbours result;
    const int m = static_cast<int>(word.size());
    const int longest = static_cast<int>(buckets_.size()) - 1;
    const std::uint32_t wordMask = LetterMask(word);
    Pattern pattern(word);

    // The closest distances so far, a heap with the largest on top. Once it is full, its top
    // bounds what can still matter: an entry farther away changes neither the mean, nor
    // the nearest entry, nor N (the top is at least 1, as only one entry equals the word).
    std::array<int, Closest> closest{};
    int count = 0;
    int best = INT_MAX;
    int bestSlot = INT_MAX;
    const auto bound = [&] { return count == Closest ? closest[0] : INT_MAX; };

    const auto scan = [&](int length) {
        const Bucket& bucket = buckets_[static_cast<std::size_t>(length)];
        const int longer = std::max(m - length, 0);
        const int shorter = std::max(length - m, 0);
        const char* bytes = bucket.bytes.data();
        const std::size_t size = bucket.slots.size();
        for (std::size_t i = 0; i < size; ++i, bytes += length) {
            // Bytes of one string that the other lacks must each be inserted, deleted or
            // substituted, on top of the length difference.
            const std::uint32_t mask = bucket.masks[i];
            const int lower = std::max(std::popcount(mask & ~wordMask) + longer,
                                       std::popcount(wordMask & ~mask) + shorter);
            if (lower > bound()) {
                continue;
            }
            const int d = pattern.Distance(bytes, static_cast<std::size_t>(length));
            const int slot = bucket.slots[i];
            if (d < best || (d == best && slot < bestSlot)) {
                best = d;
                bestSlot = slot;
            }
            if (d == 1) {
                ++result.n;
            }
            if (count < Closest) {
                closest[static_cast<std::size_t>(count++)] = d;
                std::push_heap(closest.begin(), closest.begin() + count);
            } else if (d < closest[0]) {
                std::pop_heap(closest.begin(), closest.end());
                closest[Closest - 1] = d;
                std::push_heap(closest.begin(), closest.end());
            }
        }
    };

    // Lengths outward from the word's own: an entry's distance is at least the difference.
    for (int delta = 0; m - delta >= 1 || m + delta <= longest; ++delta) {
        if (delta > bound()) {
            break;
        }
        if (m - delta >= 1 && m - delta <= longest) {
            scan(m - delta);
        }
        if (delta > 0 && m + delta <= longest && delta <= bound()) {
            scan(m + delta);
        }
    }

    if (count > 0) {
        result.nearest = bestSlot;
        result.distance = best;
        result.closestCount = count;
        for (int i = 0; i < count; ++i) {
            result.closestSum += closest[static_cast<std::size_t>(i)];
        }
    }
    return result;
}

std::vector<Neighbours> NeighbourIndex::FindAll(const std::vector<std::string>& words,
                                                int threads) const {
    std::vector<Neighbours> results(words.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < words.size();) {
            results[i] = Find(words[i]);
        }
    };
    auto helpers = static_cast<std::size_t>(std::max(threads, 1) - 1);
    if (helpers >= words.size()) {
        helpers = words.empty() ? 0 : words.size() - 1;
    }
    std::vector<std::thread> running;
    for (std::size_t k = 0; k < helpers; ++k) {
        try {
            running.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no more threads to be had: the ones running share the words
        }
    }
    work();
    for (std::thread& thread : running) {
        thread.join();
    }
    return results;
}
