// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The distinct words of a text met so far, each with whether the word list holds it.
//
// A text of hundreds of megabytes holds millions of words but few distinct ones: each
// distinct word is looked up in the word list once, and every later occurrence costs one
// probe of this small table (open addressing, the words' bytes back to back in one string).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class DistinctWords {
public:
    struct Answer {
        bool added; // the word was not met before
        bool held;  // the word list holds it
    };

    // Looks the word up; a new word is added, with held = holds(word).
    template <typename Holds> Answer Add(std::string_view word, Holds&& holds) {
        if (2 * (count_ + 1) > slots_.size()) {
            Grow();
        }
        const std::uint64_t hash = std::hash<std::string_view>{}(word);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t pos = hash & mask;; pos = (pos + 1) & mask) {
            Slot& slot = slots_[pos];
            if (slot.size == 0) {
                const bool held = holds(word);
                slot = {hash, bytes_.size(), static_cast<std::uint32_t>(word.size()) + 1, held};
                bytes_.append(word);
                ++count_;
                return {true, held};
            }
            if (slot.hash == hash && slot.size - 1 == word.size() &&
                std::string_view(bytes_).substr(slot.offset, word.size()) == word) {
                return {false, slot.held};
            }
        }
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::size_t offset = 0; // of the word's bytes in bytes_
        std::uint32_t size = 0; // the word's length + 1; 0: free
        bool held = false;
    };

    void Grow();

    std::vector<Slot> slots_;
    std::string bytes_;
    std::size_t count_ = 0;
};
