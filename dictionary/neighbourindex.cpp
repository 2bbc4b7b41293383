#include "dictionary/neighbourindex.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <climits>
#include <exception>
#include <functional>
#include <mutex>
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

// The number of bits set, without the processor's own instruction (which the baseline
// x86-64 lacks).
int Bits(std::uint32_t x) {
    x = x - ((x >> 1) & 0x5555'5555u);
    x = (x & 0x3333'3333u) + ((x >> 2) & 0x3333'3333u);
    x = (x + (x >> 4)) & 0x0F0F'0F0Fu;
    x += x >> 8;
    x += x >> 16;
    return static_cast<int>(x & 0x3Fu);
}

// What one search has met so far: the nearest entry, N, and the closest distances in a
// heap with the largest on top. Once the heap is full its top is the limit: an entry
// farther away changes neither the mean, nor the nearest entry, nor N (the top is at
// least 1, as only one distinct entry equals the word).
class Tally {
public:
    int Limit() const { return limit_; }

    void Take(int distance, int slot) {
        if (distance < best_ || (distance == best_ && slot < bestSlot_)) {
            best_ = distance;
            bestSlot_ = slot;
        }
        n_ += distance == 1 ? 1 : 0;
        if (count_ < NeighbourIndex::Closest) {
            closest_[static_cast<std::size_t>(count_++)] = distance;
            std::push_heap(closest_.begin(), closest_.begin() + count_);
        } else if (distance < closest_[0]) {
            std::pop_heap(closest_.begin(), closest_.end());
            closest_.back() = distance;
            std::push_heap(closest_.begin(), closest_.end());
        }
        if (count_ == NeighbourIndex::Closest) {
            limit_ = closest_[0];
        }
    }

    Neighbours Result() const {
        Neighbours result;
        result.n = n_;
        if (count_ > 0) {
            result.nearest = bestSlot_;
            result.distance = best_;
            result.closestCount = count_;
            for (int i = 0; i < count_; ++i) {
                result.closestSum += closest_[static_cast<std::size_t>(i)];
            }
        }
        return result;
    }

private:
    std::array<int, NeighbourIndex::Closest> closest_{};
    int count_ = 0;
    int limit_ = INT_MAX;
    int best_ = INT_MAX;
    int bestSlot_ = INT_MAX;
    int n_ = 0;
};

} // namespace

std::uint32_t LetterMask(std::string_view text) {
    std::uint32_t mask = 0;
    for (const char c : text) {
        mask |= std::uint32_t{1} << (static_cast<unsigned char>(c) & 31u);
    }
    return mask;
}

namespace {

// Runs work(0) .. work(workers - 1), on threads of their own but for the first, which runs
// on the calling thread; waits for all. When no thread can be started, the calling thread
// runs the work of those missing too. The first error thrown by any is thrown again here,
// once all have ended.
template <typename Work> void RunOnThreads(int workers, const Work& work) {
    std::mutex guard;
    std::exception_ptr error;
    const auto run = [&](int worker) {
        try {
            work(worker);
        } catch (...) {
            const std::lock_guard lock(guard);
            if (!error) {
                error = std::current_exception();
            }
        }
    };
    std::vector<std::thread> running;
    int started = 1;
    for (; started < workers; ++started) {
        try {
            running.emplace_back(run, started);
        } catch (const std::system_error&) {
            break;
        }
    }
    run(0);
    for (int worker = started; worker < workers; ++worker) {
        run(worker);
    }
    for (std::thread& thread : running) {
        thread.join();
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

} // namespace

NeighbourIndex::NeighbourIndex(const EntryTable& list, int threads) {
    std::vector<std::size_t> counts; // non-empty entries per length, repeats included
    for (int slot = 0; slot < list.Count(); ++slot) {
        const std::size_t length = list[slot].size();
        if (length > 0) {
            if (counts.size() <= length) {
                counts.resize(length + 1);
            }
            ++counts[length];
        }
    }
    buckets_.resize(counts.size());
    std::vector<std::size_t> lengths;
    for (std::size_t length = 1; length < counts.size(); ++length) {
        buckets_[length].bytes.reserve(length * counts[length]);
        buckets_[length].masks.reserve(counts[length]);
        buckets_[length].slots.reserve(counts[length]);
        if (counts[length] > 0) {
            lengths.push_back(length);
        }
    }
    // A repeated entry has the length of its first, so the lengths are shared out among the
    // workers (the most entries first, each to the one with the fewest so far) and each
    // fills its buckets alone.
    const int workers = std::clamp(threads, 1, std::max(static_cast<int>(lengths.size()), 1));
    std::vector<int> owner(counts.size(), -1);
    std::vector<std::size_t> load(static_cast<std::size_t>(workers));
    std::sort(lengths.begin(), lengths.end(),
              [&](std::size_t a, std::size_t b) { return counts[a] > counts[b]; });
    for (const std::size_t length : lengths) {
        const auto least = std::min_element(load.begin(), load.end()) - load.begin();
        owner[length] = static_cast<int>(least);
        load[static_cast<std::size_t>(least)] += counts[length];
    }
    std::vector<int> taken(static_cast<std::size_t>(workers));
    RunOnThreads(workers, [&](int worker) {
        // A bit per hash value (some 16 bits per entry) tells most entries met for the
        // first time at once; only those whose bit is already set ask the list whether
        // they are their first slot. The bits of a batch of entries are fetched ahead, so
        // that the waits for memory overlap.
        std::vector<std::uint64_t> met(
            std::bit_ceil(load[static_cast<std::size_t>(worker)] / 4 + 1));
        const std::size_t wrap = met.size() * 64 - 1;
        constexpr int Batch = 32;
        std::array<std::size_t, Batch> bits{};
        std::array<int, Batch> slots{};
        int mine = 0;
        for (int first = 0; first < list.Count(); first += Batch) {
            int size = 0;
            for (int slot = first; slot < std::min(first + Batch, list.Count()); ++slot) {
                const std::string_view entry = list[slot];
                if (!entry.empty() && owner[entry.size()] == worker) {
                    bits[static_cast<std::size_t>(size)] =
                        std::hash<std::string_view>{}(entry)&wrap;
                    slots[static_cast<std::size_t>(size++)] = slot;
                    __builtin_prefetch(met.data() +
                                       (bits[static_cast<std::size_t>(size - 1)] / 64));
                }
            }
            for (int k = 0; k < size; ++k) {
                const int slot = slots[static_cast<std::size_t>(k)];
                const std::string_view entry = list[slot];
                const std::size_t bit = bits[static_cast<std::size_t>(k)];
                std::uint64_t& word = met[bit / 64];
                const std::uint64_t flag = std::uint64_t{1} << (bit % 64);
                if ((word & flag) != 0 && list.Find(entry) != slot) {
                    continue;
                }
                word |= flag;
                Bucket& bucket = buckets_[entry.size()];
                bucket.bytes.insert(bucket.bytes.end(), entry.begin(), entry.end());
                bucket.masks.push_back(LetterMask(entry));
                bucket.slots.push_back(slot);
                ++mine;
            }
        }
        taken[static_cast<std::size_t>(worker)] = mine;
    });
    for (const int count : taken) {
        entryCount_ += count;
    }
}

Neighbours NeighbourIndex::Find(std::string_view word) const {
    const int m = static_cast<int>(word.size());
    const int longest = static_cast<int>(buckets_.size()) - 1;
    const std::uint32_t wordMask = LetterMask(word);
    Pattern pattern(word);
    Tally tally;

    const auto scan = [&](int length) {
        const Bucket& bucket = buckets_[static_cast<std::size_t>(length)];
        const std::uint32_t* masks = bucket.masks.data();
        const char* bytes = bucket.bytes.data();
        const std::size_t size = bucket.masks.size();
        const int longer = std::max(m - length, 0);
        const int shorter = std::max(length - m, 0);
        // The bound first for a run of entries at a time (a loop the compiler turns into
        // vector instructions), then the distance of those not ruled out.
        constexpr std::size_t Run = 256;
        std::array<std::int32_t, Run> far{};
        for (std::size_t start = 0; start < size; start += Run) {
            const std::size_t count = std::min(Run, size - start);
            const int limit = tally.Limit();
            for (std::size_t i = 0; i < count; ++i) {
                // Bytes of one string that the other lacks must each be inserted, deleted
                // or substituted, on top of the length difference.
                const std::uint32_t mask = masks[start + i];
                const int lower =
                    std::max(Bits(mask & ~wordMask) + longer, Bits(wordMask & ~mask) + shorter);
                far[i] = lower > limit ? 1 : 0;
            }
            for (std::size_t i = 0; i < count; ++i) {
                if (far[i] != 0) {
                    continue;
                }
                const std::size_t at = start + i;
                const int d = pattern.Distance(bytes + at * static_cast<std::size_t>(length),
                                               static_cast<std::size_t>(length));
                if (d <= tally.Limit()) {
                    tally.Take(d, bucket.slots[at]);
                }
            }
        }
    };

    // Lengths outward from the word's own: an entry's distance is at least the difference.
    for (int delta = 0; m - delta >= 1 || m + delta <= longest; ++delta) {
        if (delta > tally.Limit()) {
            break;
        }
        if (m - delta >= 1 && m - delta <= longest) {
            scan(m - delta);
        }
        if (delta > 0 && m + delta <= longest && delta <= tally.Limit()) {
            scan(m + delta);
        }
    }
    return tally.Result();
}

std::vector<Neighbours> NeighbourIndex::FindAll(const std::vector<std::string>& words,
                                                int threads) const {
    std::vector<Neighbours> results(words.size());
    std::atomic<std::size_t> next{0};
    const int workers = std::clamp(threads, 1, std::max(static_cast<int>(words.size()), 1));
    RunOnThreads(workers, [&](int) {
        for (std::size_t i; (i = next.fetch_add(1)) < words.size();) {
            results[i] = Find(words[i]);
        }
    });
    return results;
}
