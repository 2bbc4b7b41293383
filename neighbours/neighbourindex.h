// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The orthographic neighbours of a word in the word list: the nearest entry, N and OLD20.
//
// Built once from the held list (or a length at a time, on demand): the distinct non-empty
// entries are grouped by length, in list order, each with its first slot (a table of the
// entries of that length alone tells a repeat from a first), the bag of its letters (each
// letter counted up to two, in 64 bits), how many leading bytes it shares with the entry
// before, and how far on the next entry lies that shares less. The bytes of a length are
// kept in chunks of 64 entries, byte j of the chunk's entries side by side, so that a
// sieve reads one letter place of 64 entries at a time.
//
// A search walks the lengths outward from the word's own length and stops when the length
// difference alone exceeds the distance still needed (ClosestTally: the 20 closest so far
// and the nearest entry). Inside a length the entries are sifted 64 at a time, a chunk
// ahead of the one worked on: the bag bounds of a chunk (the bag distance: letters of one
// string that the other holds fewer times must each be inserted, deleted or substituted,
// on top of the length difference) are worked out together into a mask of the entries they
// leave in (NearMask in bagsieve.h); where the processor
// has vector byte instructions (AVX2 or AVX-512 BITALG) the reach bounds take their place
// (letters of the entry with no equal letter of the word near their own place, LetterReach
// in reachsieve.h), which rule out nearly all that the bags do and far more, for less than
// both together.
// The entries left get the exact Levenshtein distance by Myers' bit-parallel
// algorithm (MyersPattern), the word as the pattern, the entry as the text, with the
// limit the tally gives. The columns of the distance table are kept from one entry to the
// next: neighbours in a sorted list share most of their beginning (three bytes in four of
// the shipped list), so only the columns past the shared beginning are worked out, and a
// beginning whose diagonal already costs more than can still matter is given up for every
// entry that shares it: those are passed over in one jump (each entry knows how far on the
// next one lies that shares less), without a look at their bags. Distances are over the
// bytes of the upper-cased forms, each insertion, deletion or substitution costing 1.
//
// Why length buckets and not a trie walked with one row per node: the rows of a trie grow
// with the word (100 letters), while a bit-parallel column costs the same up to 64; the
// length bound is exact per bucket, where a trie node only knows the range of lengths
// below it; and the sorted list gives the trie's sharing of beginnings for free, without
// the memory of its nodes.

#include "dictionary/entrytable.h"
#include "dictionary/workerpool.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a search answers for one word.
struct Neighbours {
    // The slot of the nearest entry (the first in list order among those at the least
    // distance) and that distance; -1 and -1 when the list holds no entry.
    int nearest = -1;
    int distance = -1;
    // Entries at distance 1 (one substitution, insertion or deletion away).
    int n = 0;
    // The distances to the closest entries (at most Closest of them; fewer only when the
    // list holds fewer distinct entries), summed, and how many there are.
    long long closestSum = 0;
    int closestCount = 0;

    // OLD20: the mean distance to the closest entries; meaningful when closestCount > 0.
    double Old20() const {
        return closestCount > 0 ? static_cast<double>(closestSum) / closestCount : 0.0;
    }
    bool operator==(const Neighbours&) const = default;
};

class NeighbourIndex {
public:
    static constexpr int Closest = 20;

    // An index of no entries.
    NeighbourIndex() = default;
    // Indexes the entries of list: every distinct non-empty entry once, with its first
    // slot. An empty entry (an empty line) is no word and is left out. The index keeps its
    // own copy of the bytes, so the list may change or go afterwards. The work is shared
    // out among up to threads threads (at least one).
    explicit NeighbourIndex(const EntryTable& list, int threads = 1);
    // The same index, each length indexed only when a search first needs it (a text of
    // short words never needs the long entries). The list must stay as it is, and held,
    // as long as the index is used. Safe to search from several threads at once.
    struct OnDemand {};
    NeighbourIndex(const EntryTable& list, OnDemand);

    // The entries of one length as an index keeps them, wherever they lie: in the index's
    // own memory or in a mapped cache file. size entries; bytes in chunks of BagChunk
    // entries (see Bucket).
    struct BucketView {
        const char* bytes = nullptr;
        const std::uint64_t* bags = nullptr;
        const std::int32_t* slots = nullptr;
        const std::uint8_t* shared = nullptr;
        const std::uint16_t* skip = nullptr;
        std::size_t size = 0;
    };
    // Where a kept index's lengths come from: longest + 1 lengths, and for each the view of
    // its entries once they are found whole and sound (nullopt otherwise: that length is
    // then indexed from the list). owner keeps the memory of the views.
    struct KeptBuckets {
        std::size_t longest = 0;
        std::function<std::optional<BucketView>(std::size_t length)> take;
        std::shared_ptr<const void> owner;
    };
    // The on-demand index of list, each length taken from kept where it is sound.
    NeighbourIndex(const EntryTable& list, KeptBuckets kept);

    // Every length's entries, for a cache to keep (indexes every length first).
    BucketView ViewOfLength(std::size_t length) const { return BucketOf(length); }

    // The number of distinct non-empty entries indexed (on demand: indexes them all).
    int EntryCount() const;

    // The neighbours of word (upper-cased as the entries are). A word of the list is its
    // own nearest entry at distance 0 and one of its own closest entries.
    Neighbours Find(std::string_view word) const;
    // The same among the other entries: an entry equal to word is left out, so that a word
    // of the list is measured as a word is against the rest of the lexicon (its nearest
    // other entry, and its OLD20 over the 20 closest other entries). A word that is no
    // entry gets what Find gives.
    Neighbours FindOthers(std::string_view word) const;

    // Find for every word, on up to threads threads (at least one). progress, when given,
    // is called on the calling thread alone, after each word that thread looked up, with the
    // number of words done so far by all of them, and once more when all are done.
    using Progress = std::function<void(std::size_t done)>;
    std::vector<Neighbours> FindAll(const std::vector<std::string>& words, int threads,
                                    const Progress& progress = {}) const;
    // The same on the threads of pool (up to its Threads()), kept for a run of many calls.
    std::vector<Neighbours> FindAll(const std::vector<std::string>& words, WorkerPool& pool,
                                    const Progress& progress = {}) const;

    // The longest entry length indexed (0 for no entries).
    std::size_t LongestLength() const { return buckets_.empty() ? 0 : buckets_.size() - 1; }
    // The distinct entries of one length, in list order, each length bytes long, back to
    // back (on demand: indexes that length first). Empty for a length no entry has.
    std::string EntriesOfLength(std::size_t length) const;

private:
    friend struct NeighbourIndexTesting;

    // The entries of one length, in list order.
    struct Bucket {
        // Their bytes in chunks of BagChunk entries (the last one padded with zeros): byte j
        // of entry e at (e / BagChunk) * BagChunk * length + j * BagChunk + e % BagChunk.
        std::vector<char> bytes;
        std::vector<std::uint64_t> bags; // LetterBag of each entry
        std::vector<std::int32_t> slots;
        // How many leading bytes each entry shares with the one before (at most 255).
        std::vector<std::uint8_t> shared;
        // How far on from each entry the next one lies that shares less with the one before
        // than it does (at most 65535): every entry between shares at least as much, so a
        // beginning given up at one is given up at all of them.
        std::vector<std::uint16_t> skip;
    };

    // byReach: sift with the reach bounds (on a processor that runs them), else the bags.
    Neighbours Search(std::string_view word, bool others, bool byReach) const;
    void Count(const EntryTable& list);
    const BucketView& BucketOf(std::size_t length) const;
    // Fills the buckets of the lengths whose owner is worker from list: each distinct
    // entry at its first slot, told from its repeats among the entries of its length alone.
    void Fill(const EntryTable& list, const std::vector<int>& owner, int worker) const;
    // Fill's steps: room for count entries of length bytes; a distinct entry added at the
    // end of its bucket; the skips of a filled bucket, and its view.
    static void Reserve(Bucket& bucket, std::size_t count, std::size_t length);
    static void Append(Bucket& bucket, std::string_view entry, int slot);
    static BucketView Seal(Bucket& bucket);

    // Non-empty entries per length, repeats included (of a kept index: counted for a length
    // only when it is indexed from the list).
    mutable std::vector<std::size_t> counts_;
    mutable std::vector<Bucket> buckets_;   // indexed by length; buckets_[0] stays empty
    mutable std::vector<BucketView> views_; // of buckets_, or of the kept buckets
    KeptBuckets kept_;
    // On demand: the list, and whether each length is indexed yet.
    const EntryTable* list_ = nullptr;
    std::unique_ptr<std::once_flag[]> ready_;
};

// The letters of text counted up to two, as a mask: bit (byte & 31) is set when text holds a
// byte with those low five bits, bit 32 + (byte & 31) when it holds two or more. The bits
// of a's bag that b's lacks count the bytes of a that b holds fewer of (up to two a letter;
// the bag distance): each must be deleted or substituted, so that count, plus the length b
// has over a, bounds the Levenshtein distance from below.
std::uint64_t LetterBag(std::string_view text);
