// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the neighbour index against the plain reference: the input up to its first NUL is
// a word list (at most 64 lines, of any bytes), each further NUL-separated piece a word (at
// most 8 of them, of any length). For every word the index, built on one thread, on two,
// and on demand, must answer exactly what the reference answers: the nearest entry, its
// distance, N and the closest distances.

#include "fuzz/fuzzsupport.h"
#include "neighbours/neighbourindex.h"
#include "support/neighbourreference.h"
#include "support/tablefrombytes.h"

#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t end = input.find('\0');
    const std::string_view listText = input.substr(0, end);
    std::vector<std::string> words;
    if (end != std::string_view::npos) {
        std::string_view rest = input.substr(end + 1);
        while (words.size() < 8) {
            const std::size_t cut = rest.find('\0');
            words.emplace_back(rest.substr(0, cut));
            if (cut == std::string_view::npos) {
                break;
            }
            rest = rest.substr(cut + 1);
        }
    }

    const EntryTable table = TableOf(listText, 64);
    const ReferenceNeighbours reference(table);
    const NeighbourIndex alone(table);
    const NeighbourIndex shared(table, 2);
    const NeighbourIndex onDemand(table, NeighbourIndex::OnDemand{});
    const std::vector<Neighbours> together = shared.FindAll(words, 2);
    const std::vector<Neighbours> asNeeded = onDemand.FindAll(words, 2);
    FUZZ_CHECK(together.size() == words.size() && asNeeded.size() == words.size());
    FUZZ_CHECK(alone.EntryCount() == shared.EntryCount());
    FUZZ_CHECK(alone.EntryCount() == onDemand.EntryCount());
    for (std::size_t k = 0; k < words.size(); ++k) {
        const Neighbours expected = reference.Find(words[k]);
        FUZZ_CHECK(alone.Find(words[k]) == expected);
        FUZZ_CHECK(together[k] == expected);
        FUZZ_CHECK(asNeeded[k] == expected);
        FUZZ_CHECK(expected.closestCount <= NeighbourIndex::Closest);
    }
    return 0;
}
