// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Levenshtein distance from one word to many texts by Myers' bit-parallel algorithm.
//
// The word is the pattern: for every byte value, the positions of the word that hold it as
// bits, one 64-bit block per 64 positions. Distance works through a text column by column,
// keeping only the vertical differences of each column as bits (Hyyrö's formulation for
// whole strings), and answers the distance between the whole word and the whole text.
//
// The columns of the last text are kept, so that a text that begins as the last one did
// starts where they part. Each column also bounds the final distance from below: a path
// through column j at row i still costs at least |(m - i) - (size - j)|, and as the
// distance changes by at most 1 from row to row, the least of D[i][j] + that is D[i*][j]
// at the row i* = j + m - size (when it exists). When the bound passes the limit the text
// is given up, and so is every later text of the same size that shares those columns.
// Distances are over bytes, each insertion, deletion or substitution costing 1.

#include <cstdint>
#include <string_view>
#include <vector>

class MyersPattern {
public:
    // What Distance answers for a text sure to lie farther than the limit.
    static constexpr int Beyond = -1;

    // longest: the longest text to come.
    MyersPattern(std::string_view word, std::size_t longest);

    // The distance to text, of size bytes, or Beyond when it is sure to exceed limit (at or
    // below limit it is always the distance). The first kept bytes of text are those of the
    // last text, and kept is at most the last Worked(). Byte j of the text is text[j * stride].
    int Distance(const char* text, std::size_t size, std::size_t kept, int limit,
                 std::size_t stride = 1);

    // The columns the last Distance worked out: all of the text's, or up to the one whose
    // bound passed the limit.
    std::size_t Worked() const { return worked_; }

private:
    int OneBlock(const char* text, std::size_t size, std::size_t kept, int limit, long shift,
                 std::size_t first, std::size_t stride);
    int ManyBlocks(const char* text, std::size_t size, std::size_t kept, int limit, long shift,
                   std::size_t first, std::size_t stride);
    // Carries the bound from column j to column j + 1 (change: its step along the bound's
    // row, which exists from column first on) and keeps it; true when it passes limit, after
    // noting the columns worked.
    bool BoundPasses(std::size_t j, std::size_t first, int change, int& bound, int limit);

    int length_;
    std::size_t blocks_;
    std::vector<std::uint64_t> peq_;
    // Column j of the last text: block b of its vertical differences at j * blocks_ + b,
    // the distance of the whole word to its first j bytes, and the bound.
    std::vector<std::uint64_t> pv_;
    std::vector<std::uint64_t> mv_;
    std::vector<int> score_;
    std::vector<int> bound_;
    std::size_t worked_ = 0;
};
