// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The neighbour index of the held word list, kept in the index cache beside the list.
//
// The list's own cache file (IndexCache) holds its entries and their hash index; the
// neighbour file of the same key, beside it, holds every length of the neighbour index as
// the index keeps it, so that a later run maps it and searches it in place instead of
// indexing the list again. The mapping is watched as the list's is (CacheFile::MapWhole): a
// file cut short while a run reads it ends the run with a message; one written over in
// place cannot make the search walk past a length's entries or take a slot past the list.
// MakeNeighbourIndex is what the commands call: it takes the kept index when the store's held list
// has a cache file, else indexes the list (and keeps that index for the next run).

#include "dictionary/dictionarystore.h"
#include "dictionary/entrytable.h"
#include "dictionary/indexcache.h"
#include "neighbours/neighbourindex.h"

#include <filesystem>
#include <memory>
#include <optional>

// The neighbour index of the store's held list, each length indexed when a search first
// needs it. With a cache: mapped from there when it holds the list's index, else every
// length is indexed at once and written there. The index reads the held list: it is good
// until the next load or deletion.
std::unique_ptr<NeighbourIndex> MakeNeighbourIndex(const DictionaryStore& store);

// The neighbour index of key's list, kept in cache's folder in a file of its own beside the
// list's (taken only as the user's alone, IndexCache::OpenFile): its lengths as the file
// holds them, each checked (its checksum, its slots against the table's entries, its skips
// within its entries) when a search first needs it; a length that fails is indexed from
// table instead and the file is removed, so that the next run writes it anew. std::nullopt when
// there is no such file or its header does not hold for key.
std::optional<NeighbourIndex::KeptBuckets>
LoadNeighbours(const IndexCache& cache, const CacheKey& key, const EntryTable& table);
// Writes every length of index (indexing those it lacks) as key's neighbour file.
bool SaveNeighbours(const IndexCache& cache, const CacheKey& key, const NeighbourIndex& index);
// The neighbour file of key: the list's cache file with the extension ".neighbours".
std::filesystem::path NeighboursFileFor(const IndexCache& cache, const CacheKey& key);
