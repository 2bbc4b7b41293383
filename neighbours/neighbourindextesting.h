// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For the tests of the neighbour index alone: the search with the sieve that a processor
// without the reach sieve's instructions takes.

#include "neighbours/neighbourindex.h"

struct NeighbourIndexTesting {
    // Find, sifting with the bags alone.
    static Neighbours FindByBags(const NeighbourIndex& index, std::string_view word) {
        return index.Search(word, false, false);
    }
};
