// SPDX-License-Identifier: GPL-3.0-or-later
#include "neighbours/neighbourindex.h"

#include "dictionary/workers.h"
#include "neighbours/bagsieve.h"
#include "neighbours/closesttally.h"
#include "neighbours/myerspattern.h"
#include "neighbours/reachsieve.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <climits>
#include <cstdint>
#include <functional>
#include <mutex>

namespace {

// The least of least and the bytes of [from, to).
std::size_t Least(const std::uint8_t* from, const std::uint8_t* to, std::size_t least) {
    std::uint8_t byte = UINT8_MAX;
    for (; from < to; ++from) {
        byte = std::min(byte, *from);
    }
    return std::min<std::size_t>(least, byte);
}

// Where byte 0 of entry e lies among the chunked bytes of a length; byte j lies j * BagChunk
// on.
std::size_t EntryPlace(std::size_t e, std::size_t length) {
    return e / BagChunk * BagChunk * length + e % BagChunk;
}

// Whether entry e of the chunked bytes of its length holds the same bytes as text.
bool SameEntry(const std::vector<char>& bytes, std::size_t e, std::string_view text) {
    const char* first = bytes.data() + EntryPlace(e, text.size());
    for (std::size_t j = 0; j < text.size(); ++j) {
        if (first[j * BagChunk] != text[j]) {
            return false;
        }
    }
    return true;
}

// Whether an entry is in a table of the entries met (see NeighbourIndex::Fill), looked for
// from place on among the places whose tag is tag; place ends at a free place when not.
inline bool Met(const std::vector<std::uint64_t>& table, std::size_t& place, std::uint64_t tag,
                const std::vector<char>& bytes, std::string_view entry) {
    for (; table[place] != 0; place = (place + 1) & (table.size() - 1)) {
        if ((table[place] & ~std::uint64_t{0xFFFF'FFFF}) == tag &&
            SameEntry(bytes, (table[place] & 0xFFFF'FFFF) - 1, entry)) {
            return true;
        }
    }
    return false;
}

// What one search works with, the same for every length it scans.
struct SearchWork {
    int m; // the word's length
    bool others;
    bool byReach;
    std::uint64_t wordBag;
    int wordLetters;
    MyersPattern& pattern;
    LetterReach& reach;
    ClosestTally& tally;
    int slots; // the list's entries: a slot from 0 to slots - 1 names one
};

// The entries of the chunk of a bucket from start that a sieve does not rule out under
// needed, as the bits of a mask: the reach bounds where they sift, else the bag bounds.
inline std::uint64_t Sift(const SearchWork& work, const NeighbourIndex::BucketView& bucket,
                          int length, const BagBound& bound, std::size_t start, int needed) {
    const std::size_t count = std::min(BagChunk, bucket.size - start);
    if (work.byReach) {
        work.reach.Set(static_cast<std::size_t>(length), needed);
        if (work.reach.Sifts()) {
            const std::uint64_t all = ~std::uint64_t{0} >> (BagChunk - count);
            return all &
                   ~work.reach.FarMask(bucket.bytes + start * static_cast<std::size_t>(length));
        }
    }
    return NearMask(bound, bucket.bags + start, count, needed);
}

// Where in a bucket the entries start whose slot lies past the nearest entry's slot, for
// the nearest slot it was found for.
struct PastNearest {
    int of = -1;
    std::size_t at = 0;
};

// How far entry at of a bucket may lie and still count. Where the slot matters, that
// depends on whether it lies past the nearest entry's: the slots rise with the entries, so
// that is where the entry lies, without a load from far away.
inline int LimitAt(const ClosestTally& tally, const NeighbourIndex::BucketView& bucket,
                   std::size_t at, PastNearest& past) {
    if (!tally.SlotCounts()) {
        return tally.Needed();
    }
    if (past.of != tally.NearestSlot()) {
        past.of = tally.NearestSlot();
        past.at = static_cast<std::size_t>(
            std::upper_bound(bucket.slots, bucket.slots + bucket.size, past.of) - bucket.slots);
    }
    return tally.NeededPastNearest(at >= past.at);
}

// The first entry after at that does not begin as entry at does up to columns: every
// entry between shares at least as much with the one before it.
inline std::size_t PastSameBeginning(const NeighbourIndex::BucketView& bucket, std::size_t at,
                                     std::size_t columns) {
    std::size_t next = at + 1;
    // At least one on at each step: a kept bucket is mapped from a file that another
    // program may write over while a run reads it.
    while (next < bucket.size && bucket.shared[next] >= columns) {
        next += std::max<std::size_t>(bucket.skip[next], 1);
    }
    return next;
}

// Measures the entries of one length against the word and takes those that come close
// enough into the tally.
void ScanLength(const SearchWork& work, const NeighbourIndex::BucketView& bucket, int length) {
    MyersPattern& pattern = work.pattern;
    ClosestTally& tally = work.tally;
    const char* bytes = bucket.bytes;
    std::size_t columns = 0; // the columns of the last entry that the next one shares
    bool gaveUp = false;     // whether the last entry worked on was given up
    const std::size_t size = bucket.size;
    // A sieve (the reach bounds or the bag bounds) first for a chunk of entries at a
    // time, then the distance of those it does not rule out. columns takes in the shared
    // beginnings of every entry passed, worked on or not, up to from.
    const BagBound bound{work.wordBag, work.wordLetters + std::max(length - work.m, 0),
                         std::max(work.m - length, 0)};
    const std::uint8_t* shared = bucket.shared;
    // The mask of a chunk is worked out a chunk ahead, so that its bags or bytes are in
    // the cache when its turn comes; a tally that tightens meanwhile only leaves in more
    // than needed, which the distance's own limit then rules out.
    std::size_t next = 0; // the first entry not passed over for a beginning given up
    PastNearest past;
    std::uint64_t coming = size > 0 ? Sift(work, bucket, length, bound, 0, tally.Needed()) : 0;
    for (std::size_t start = 0; start < size; start += BagChunk) {
        const std::size_t count = std::min(BagChunk, size - start);
        std::uint64_t near = coming;
        const std::size_t after = start + count;
        coming = after < size && next < after + BagChunk
                     ? Sift(work, bucket, length, bound, after, tally.Needed())
                     : 0;
        if (next >= after) {
            continue; // columns stays: every entry passed over shares as much
        }
        std::size_t from = std::max(start, next);
        near &= ~std::uint64_t{0} << (from - start);
        while (near != 0) {
            const std::size_t at = start + static_cast<std::size_t>(std::countr_zero(near));
            near &= near - 1;
            columns = Least(shared + from, shared + at + 1, columns);
            from = at + 1;
            if (gaveUp && columns == pattern.Worked()) {
                continue; // it begins as the last one given up, up to where it was
            }
            const int limit = LimitAt(tally, bucket, at, past);
            const int d =
                pattern.Distance(bytes + EntryPlace(at, static_cast<std::size_t>(length)),
                                 static_cast<std::size_t>(length), columns, limit, BagChunk);
            columns = pattern.Worked();
            gaveUp = d == MyersPattern::Beyond;
            if (gaveUp) {
                // Every entry on that begins as this one up to where it was given up is
                // passed over, without a look at its bag.
                next = PastSameBeginning(bucket, at, columns);
                from = std::min(next, start + count);
                near = from - start < BagChunk ? near & ~std::uint64_t{0} << (from - start) : 0;
            } else if (d <= limit && (d > 0 || !work.others)) {
                const int slot = bucket.slots[at];
                // Within the list, whatever a kept bucket's file holds by now.
                if (slot >= 0 && slot < work.slots && d <= tally.NeededFor(slot)) {
                    tally.Take(d, slot);
                }
            }
        }
        columns = Least(shared + from, shared + start + count, columns);
    }
}

} // namespace

std::uint64_t LetterBag(std::string_view text) {
    std::uint64_t bag = 0;
    for (const char c : text) {
        const std::uint64_t bit = std::uint64_t{1} << (static_cast<unsigned char>(c) & 31u);
        bag |= (bag & bit) << 32 | bit;
    }
    return bag;
}

NeighbourIndex::NeighbourIndex(const EntryTable& list, int threads) {
    Count(list);
    std::vector<std::size_t> lengths;
    for (std::size_t length = 1; length < counts_.size(); ++length) {
        if (counts_[length] > 0) {
            lengths.push_back(length);
        }
    }
    // A repeated entry has the length of its first, so the lengths are shared out among the
    // workers (the most entries first, each to the one with the fewest so far) and each
    // fills its buckets alone.
    const int workers = std::clamp(threads, 1, std::max(static_cast<int>(lengths.size()), 1));
    std::vector<int> owner(counts_.size(), -1);
    std::vector<std::size_t> load(static_cast<std::size_t>(workers));
    std::sort(lengths.begin(), lengths.end(),
              [&](std::size_t a, std::size_t b) { return counts_[a] > counts_[b]; });
    for (const std::size_t length : lengths) {
        const auto least = std::min_element(load.begin(), load.end()) - load.begin();
        owner[length] = static_cast<int>(least);
        load[static_cast<std::size_t>(least)] += counts_[length];
    }
    RunOnThreads(workers, [&](int worker) { Fill(list, owner, worker); });
}

NeighbourIndex::NeighbourIndex(const EntryTable& list, OnDemand) : list_(&list) {
    Count(list);
    ready_ = std::make_unique<std::once_flag[]>(counts_.size());
}

NeighbourIndex::NeighbourIndex(const EntryTable& list, KeptBuckets kept) : list_(&list) {
    kept_ = std::move(kept);
    // The lengths are the kept index's; a length found unsound is counted from the list
    // when it is indexed from there.
    counts_.resize(kept_.longest + 1);
    buckets_.resize(counts_.size());
    views_.resize(counts_.size());
    ready_ = std::make_unique<std::once_flag[]>(counts_.size());
}

void NeighbourIndex::Count(const EntryTable& list) {
    for (int slot = 0; slot < list.Count(); ++slot) {
        const std::size_t length = list[slot].size();
        if (length > 0) {
            if (counts_.size() <= length) {
                counts_.resize(length + 1);
            }
            ++counts_[length];
        }
    }
    buckets_.resize(counts_.size());
    views_.resize(counts_.size());
}

int NeighbourIndex::EntryCount() const {
    std::size_t count = 0;
    for (std::size_t length = 1; length < buckets_.size(); ++length) {
        count += BucketOf(length).size;
    }
    return static_cast<int>(count);
}

std::string NeighbourIndex::EntriesOfLength(std::size_t length) const {
    if (length == 0 || length >= buckets_.size()) {
        return {};
    }
    const BucketView& bucket = BucketOf(length);
    std::string entries(bucket.size * length, '\0');
    for (std::size_t e = 0; e < bucket.size; ++e) {
        const char* first = bucket.bytes + EntryPlace(e, length);
        for (std::size_t j = 0; j < length; ++j) {
            entries[e * length + j] = first[j * BagChunk];
        }
    }
    return entries;
}

const NeighbourIndex::BucketView& NeighbourIndex::BucketOf(std::size_t length) const {
    if (list_ != nullptr) {
        std::call_once(ready_[length], [&] {
            if (kept_.take) {
                if (const std::optional<BucketView> view = kept_.take(length)) {
                    views_[length] = *view;
                    return;
                }
                // Unsound: this length from the list, as an index without a cache has it.
                for (int slot = 0; slot < list_->Count(); ++slot) {
                    counts_[length] += (*list_)[slot].size() == length ? 1 : 0;
                }
            }
            std::vector<int> owner(counts_.size(), -1);
            owner[length] = 0;
            Fill(*list_, owner, 0);
        });
    }
    return views_[length];
}

void NeighbourIndex::Fill(const EntryTable& list, const std::vector<int>& owner, int worker) const {
    // Each length keeps its own table of the distinct entries met so far (open addressing
    // over their places in the bucket, plus one, beside the upper half of their hash; 0 for
    // a free place, and at most half the places taken), so that a repeat is told from a
    // first slot by the entries of its length alone, and an entry's bytes are compared only
    // where the hashes agree. The places of a batch of entries are fetched ahead, so that
    // the waits for memory overlap.
    std::vector<std::vector<std::uint64_t>> met(owner.size());
    for (std::size_t length = 1; length < owner.size(); ++length) {
        if (owner[length] == worker) {
            Reserve(buckets_[length], counts_[length], length);
            met[length].assign(std::bit_ceil(2 * counts_[length]), 0);
        }
    }
    constexpr int Batch = 32;
    std::array<std::size_t, Batch> places{};
    std::array<std::uint64_t, Batch> tags{};
    std::array<int, Batch> slots{};
    for (int first = 0; first < list.Count(); first += Batch) {
        int size = 0;
        for (int slot = first; slot < std::min(first + Batch, list.Count()); ++slot) {
            const std::string_view entry = list[slot];
            // (A kept index of a damaged file may know fewer lengths than the list has.)
            if (!entry.empty() && entry.size() < owner.size() && owner[entry.size()] == worker) {
                const std::vector<std::uint64_t>& table = met[entry.size()];
                const std::size_t hash = std::hash<std::string_view>{}(entry);
                const std::size_t place = hash & (table.size() - 1);
                places[static_cast<std::size_t>(size)] = place;
                tags[static_cast<std::size_t>(size)] = static_cast<std::uint64_t>(hash) >> 32 << 32;
                slots[static_cast<std::size_t>(size++)] = slot;
                __builtin_prefetch(table.data() + place);
            }
        }
        for (int k = 0; k < size; ++k) {
            const int slot = slots[static_cast<std::size_t>(k)];
            const std::string_view entry = list[slot];
            Bucket& bucket = buckets_[entry.size()];
            std::vector<std::uint64_t>& table = met[entry.size()];
            std::size_t place = places[static_cast<std::size_t>(k)];
            const std::uint64_t tag = tags[static_cast<std::size_t>(k)];
            if (!Met(table, place, tag, bucket.bytes, entry)) {
                table[place] = tag | static_cast<std::uint32_t>(bucket.slots.size() + 1);
                Append(bucket, entry, slot);
            }
        }
    }
    for (std::size_t length = 1; length < owner.size(); ++length) {
        if (owner[length] == worker) {
            views_[length] = Seal(buckets_[length]);
        }
    }
}

void NeighbourIndex::Reserve(Bucket& bucket, std::size_t count, std::size_t length) {
    // Room for every entry of the length, repeats included; each chunk is taken (and
    // zeroed) when its first entry comes.
    bucket.bytes.reserve((count + BagChunk - 1) / BagChunk * BagChunk * length);
    bucket.bags.reserve(count);
    bucket.slots.reserve(count);
    bucket.shared.reserve(count);
}

inline void NeighbourIndex::Append(Bucket& bucket, std::string_view entry, int slot) {
    const std::size_t e = bucket.slots.size();
    if (e % BagChunk == 0) {
        bucket.bytes.resize(bucket.bytes.size() + BagChunk * entry.size());
    }
    char* first = bucket.bytes.data() + EntryPlace(e, entry.size());
    std::size_t shared = 0;
    if (e > 0) {
        const char* before = bucket.bytes.data() + EntryPlace(e - 1, entry.size());
        while (shared < entry.size() && shared < 255 &&
               before[shared * BagChunk] == entry[shared]) {
            ++shared;
        }
    }
    bucket.shared.push_back(static_cast<std::uint8_t>(shared));
    for (std::size_t j = 0; j < entry.size(); ++j) {
        first[j * BagChunk] = entry[j];
    }
    bucket.bags.push_back(LetterBag(entry));
    bucket.slots.push_back(slot);
}

NeighbourIndex::BucketView NeighbourIndex::Seal(Bucket& bucket) {
    const std::size_t size = bucket.slots.size();
    bucket.bytes.shrink_to_fit(); // repeats left room unused
    bucket.skip.resize(size);
    std::vector<std::size_t> later; // entries on, each sharing less than the one before
    for (std::size_t i = size; i-- > 0;) {
        while (!later.empty() && bucket.shared[later.back()] >= bucket.shared[i]) {
            later.pop_back();
        }
        const std::size_t next = later.empty() ? size : later.back();
        bucket.skip[i] = static_cast<std::uint16_t>(std::min<std::size_t>(next - i, 65535));
        later.push_back(i);
    }
    return {bucket.bytes.data(),  bucket.bags.data(), bucket.slots.data(),
            bucket.shared.data(), bucket.skip.data(), size};
}

Neighbours NeighbourIndex::Find(std::string_view word) const {
    return Search(word, false, LetterReach::Fast());
}

Neighbours NeighbourIndex::FindOthers(std::string_view word) const {
    return Search(word, true, LetterReach::Fast());
}

Neighbours NeighbourIndex::Search(std::string_view word, bool others, bool byReach) const {
    const int m = static_cast<int>(word.size());
    const int longest = static_cast<int>(buckets_.size()) - 1;
    const std::uint64_t wordBag = LetterBag(word);
    MyersPattern pattern(word, static_cast<std::size_t>(std::max(longest, 0)));
    LetterReach reach(word);
    ClosestTally tally;
    const SearchWork work{m,
                          others,
                          byReach,
                          wordBag,
                          BagSize(wordBag),
                          pattern,
                          reach,
                          tally,
                          list_ != nullptr ? list_->Count() : INT_MAX};

    // Lengths outward from the word's own: an entry's distance is at least the difference.
    for (int delta = 0; m - delta >= 1 || m + delta <= longest; ++delta) {
        if (delta > tally.Needed()) {
            break;
        }
        if (m - delta >= 1 && m - delta <= longest) {
            ScanLength(work, BucketOf(static_cast<std::size_t>(m - delta)), m - delta);
        }
        if (delta > 0 && m + delta <= longest && delta <= tally.Needed()) {
            ScanLength(work, BucketOf(static_cast<std::size_t>(m + delta)), m + delta);
        }
    }
    return tally.Result();
}

std::vector<Neighbours> NeighbourIndex::FindAll(const std::vector<std::string>& words, int threads,
                                                const Progress& progress) const {
    WorkerPool pool(std::clamp(threads, 1, std::max(static_cast<int>(words.size()), 1)));
    return FindAll(words, pool, progress);
}

std::vector<Neighbours> NeighbourIndex::FindAll(const std::vector<std::string>& words,
                                                WorkerPool& pool, const Progress& progress) const {
    std::vector<Neighbours> results(words.size());
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    const int workers = std::min(pool.Threads(), std::max(static_cast<int>(words.size()), 1));
    pool.Run(workers, [&](int worker) {
        for (std::size_t i; (i = next.fetch_add(1)) < words.size();) {
            results[i] = Find(words[i]);
            const std::size_t finished = done.fetch_add(1, std::memory_order_relaxed) + 1;
            if (worker == 0 && progress) {
                progress(finished);
            }
        }
    });
    if (progress) {
        progress(words.size());
    }
    return results;
}
