// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The figures of one word's neighbours as the reports write them: nothing where there is
// nothing to measure against (no entry in the list), so that a report writes "-", an
// empty field or null.

#include "dictionary/entrytable.h"
#include "neighbours/neighbourindex.h"

#include <optional>
#include <string_view>

inline std::optional<double> Old20Of(const Neighbours& found) {
    return found.closestCount > 0 ? std::optional<double>(found.Old20()) : std::nullopt;
}

inline std::optional<long long> DistanceOf(const Neighbours& found) {
    return found.nearest >= 0 ? std::optional<long long>(found.distance) : std::nullopt;
}

inline std::string_view NearestOf(const Neighbours& found, const EntryTable& list) {
    return found.nearest >= 0 ? list[found.nearest] : std::string_view();
}
