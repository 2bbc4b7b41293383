// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The neighbour benchmarks' race: the same words looked up by the plain reference and by the
// index, one after the other on one thread, timed with the benchmark's own clock.

#include "neighbours/neighbourindex.h"
#include "support/neighbourreference.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

struct ReferenceTimes {
    double referenceSeconds = 0;
    double indexSeconds = 0;
};

// The seconds each took over words; nothing when their answers disagree. now() gives the
// time in seconds as a double.
template <typename Now>
std::optional<ReferenceTimes>
TimeReferenceAgainstIndex(const ReferenceNeighbours& reference, const NeighbourIndex& index,
                          const std::vector<std::string>& words, Now&& now) {
    std::vector<Neighbours> expected;
    std::vector<Neighbours> found;
    const double start = now();
    for (const std::string& word : words) {
        expected.push_back(reference.Find(word));
    }
    const double middle = now();
    for (const std::string& word : words) {
        found.push_back(index.Find(word));
    }
    const double end = now();
    if (found != expected) {
        return std::nullopt;
    }
    return ReferenceTimes{middle - start, end - middle};
}

// The steady clock in seconds, for TimeReferenceAgainstIndex.
inline double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
