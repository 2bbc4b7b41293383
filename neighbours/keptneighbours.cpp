// SPDX-License-Identifier: GPL-3.0-or-later
#include "neighbours/keptneighbours.h"

#include "dictionary/cachefile.h"
#include "dictionary/workers.h"
#include "neighbours/bagsieve.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The neighbour file, laid out as every cache file is (dictionary/cachefile.h):
//   header       Header, with NeighbourMagic and one section per length from 0 to the
//                longest (length 0 holds no entries)
//   key          as in the list's file
//   the sections, each at a multiple of 64 bytes: the entries of one length, size of them,
//                as the index keeps them: size (8 bytes), then size bags (8 bytes each),
//                slots (4), skips (2), shared beginnings (1), and the bytes in chunks of
//                BagChunk entries (whole chunks, length bytes each entry).

namespace {

using CacheFile::Checksum;
using CacheFile::KeyBytes;
using CacheFile::Mapping;
using CacheFile::Section;
using CacheFile::SectionAlign;

constexpr char Zeros[SectionAlign] = {};

constexpr std::array<char, 8> NeighbourMagic = {'M', 'U', 'R', 'M', 'N', 'E', 'I', 'G'};

struct BucketPlaces {
    std::size_t bags, slots, skip, shared, bytes, end;
};

BucketPlaces PlacesOf(std::size_t size, std::size_t length) {
    BucketPlaces places{};
    places.bags = 8;
    places.slots = places.bags + 8 * size;
    places.skip = places.slots + 4 * size;
    places.shared = places.skip + 2 * size;
    places.bytes = places.shared + size;
    places.end = places.bytes + (size + BagChunk - 1) / BagChunk * BagChunk * length;
    return places;
}

} // namespace

std::filesystem::path NeighboursFileFor(const IndexCache& cache, const CacheKey& key) {
    std::filesystem::path file = cache.FileFor(key);
    file.replace_extension(".neighbours");
    return file;
}

bool SaveNeighbours(const IndexCache& cache, const CacheKey& key, const NeighbourIndex& index) {
    const std::size_t longest = index.LongestLength();
    std::vector<std::string> buckets(longest + 1);
    for (std::size_t length = 0; length <= longest; ++length) {
        const NeighbourIndex::BucketView view =
            length == 0 ? NeighbourIndex::BucketView{} : index.ViewOfLength(length);
        const BucketPlaces places = PlacesOf(view.size, length);
        std::string& bucket = buckets[length];
        bucket.resize(places.end);
        const std::uint64_t size = view.size;
        std::memcpy(bucket.data(), &size, 8);
        if (view.size > 0) {
            std::memcpy(bucket.data() + places.bags, view.bags, 8 * view.size);
            std::memcpy(bucket.data() + places.slots, view.slots, 4 * view.size);
            std::memcpy(bucket.data() + places.skip, view.skip, 2 * view.size);
            std::memcpy(bucket.data() + places.shared, view.shared, view.size);
            std::memcpy(bucket.data() + places.bytes, view.bytes, places.end - places.bytes);
        }
    }
    const std::vector<std::string_view> sections(buckets.begin(), buckets.end());
    const CacheFile::Frame frame =
        CacheFile::FrameOf(NeighbourMagic, KeyBytes(key), sections, 0, true);
    std::vector<std::string_view> parts{frame.head};
    std::uint64_t at = frame.head.size();
    for (std::size_t s = 0; s < sections.size(); ++s) {
        parts.emplace_back(Zeros, frame.offsets[s] - at);
        parts.push_back(sections[s]);
        at = frame.offsets[s] + sections[s].size();
    }
    parts.emplace_back(Zeros, frame.size - at);
    return cache.WriteFile(NeighboursFileFor(cache, key), parts);
}

namespace {

// file, when the cache takes it (IndexCache::OpenFile), mapped read-only and watched
// (CacheFile::MapWhole); nullptr else.
std::shared_ptr<Mapping> MapFile(const IndexCache& cache, const std::filesystem::path& file) {
    struct stat info {};
    const int fd = cache.OpenFile(file, info);
    if (fd < 0) {
        return nullptr;
    }
    std::shared_ptr<Mapping> mapping =
        info.st_size > 0
            ? CacheFile::MapWhole(fd, static_cast<std::size_t>(info.st_size), false, file)
            : nullptr;
    ::close(fd);
    return mapping;
}

// The table of sections of a neighbour file's bytes, when its header part holds for
// expectedKey (the key's bytes) and every section lies within the bytes; nullptr else.
std::shared_ptr<std::vector<Section>> SectionsOf(std::string_view bytes,
                                                 const std::string& expectedKey) {
    std::optional<std::vector<Section>> sections =
        CacheFile::SectionsOf(bytes, NeighbourMagic, expectedKey, 0, 1, 1u << 20);
    return sections ? std::make_shared<std::vector<Section>>(std::move(*sections)) : nullptr;
}

// The entries of one length that bucket holds, when it matches checksum, fits its size and
// keeps the rules a search reads it by against a table of count entries; std::nullopt else.
std::optional<NeighbourIndex::BucketView>
ViewOfBucket(std::string_view bucket, std::uint64_t checksum, std::size_t length, int count) {
    std::uint64_t size = 0;
    if (bucket.size() < 8 || Checksum(bucket) != checksum) {
        return std::nullopt;
    }
    std::memcpy(&size, bucket.data(), 8);
    if (size > static_cast<std::uint64_t>(count) || PlacesOf(size, length).end != bucket.size()) {
        return std::nullopt;
    }
    const BucketPlaces places = PlacesOf(size, length);
    NeighbourIndex::BucketView view;
    view.size = size;
    view.bags = reinterpret_cast<const std::uint64_t*>(bucket.data() + places.bags);
    view.slots = reinterpret_cast<const std::int32_t*>(bucket.data() + places.slots);
    view.skip = reinterpret_cast<const std::uint16_t*>(bucket.data() + places.skip);
    view.shared = reinterpret_cast<const std::uint8_t*>(bucket.data() + places.shared);
    view.bytes = bucket.data() + places.bytes;
    // Slots rise within the table's entries; every skip moves on, not past the end.
    bool sound = true;
    for (std::size_t e = 0; e < size; ++e) {
        sound &= (e == 0 ? view.slots[e] >= 0 : view.slots[e] > view.slots[e - 1]) &&
                 view.slots[e] < count && view.skip[e] >= 1 && e + view.skip[e] <= size;
    }
    if (!sound) {
        return std::nullopt;
    }
    return view;
}

} // namespace

std::optional<NeighbourIndex::KeptBuckets>
LoadNeighbours(const IndexCache& cache, const CacheKey& key, const EntryTable& table) {
    const std::filesystem::path file = NeighboursFileFor(cache, key);
    std::shared_ptr<Mapping> mapping = MapFile(cache, file);
    if (mapping == nullptr) {
        return std::nullopt;
    }
    const std::string_view bytes(static_cast<const char*>(mapping->address), mapping->size);
    const std::shared_ptr<std::vector<Section>> sections = SectionsOf(bytes, KeyBytes(key));
    if (sections == nullptr) {
        cache.RemoveFile(file);
        return std::nullopt;
    }

    NeighbourIndex::KeptBuckets kept;
    kept.longest = sections->size() - 1;
    kept.owner = mapping;
    const int count = table.Count();
    kept.take = [bytes, sections, count, cache,
                 file](std::size_t length) -> std::optional<NeighbourIndex::BucketView> {
        const Section& section = (*sections)[length];
        std::optional<NeighbourIndex::BucketView> view = ViewOfBucket(
            bytes.substr(section.offset, section.length), section.checksum, length, count);
        if (!view) {
            cache.RemoveFile(file);
        }
        return view;
    };
    return kept;
}

std::unique_ptr<NeighbourIndex> MakeNeighbourIndex(const DictionaryStore& store) {
    const IndexCache* cache = store.Cache();
    const std::optional<CacheKey> key = store.HeldListKey();
    if (cache == nullptr || !key) {
        return std::make_unique<NeighbourIndex>(store.Dictionary(), NeighbourIndex::OnDemand{});
    }
    if (std::optional<NeighbourIndex::KeptBuckets> kept =
            LoadNeighbours(*cache, *key, store.Dictionary())) {
        return std::make_unique<NeighbourIndex>(store.Dictionary(), std::move(*kept));
    }
    auto index = std::make_unique<NeighbourIndex>(store.Dictionary(), WorkerThreads());
    SaveNeighbours(*cache, *key, *index);
    return index;
}
