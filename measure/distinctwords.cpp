// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/distinctwords.h"

#include <utility>

// Doubles the table, from 1024 slots at first, so its size stays a power of two and hash & mask
// always picks a slot.
void DistinctWords::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : 2 * old.size(), Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.size == 0) {
            continue;
        }
        // Reuses each slot's stored hash, and bytes_ is untouched, so offsets stay valid after the
        // move.
        std::size_t pos = slot.hash & mask;
        while (slots_[pos].size != 0) {
            pos = (pos + 1) & mask;
        }
        slots_[pos] = slot;
    }
}
