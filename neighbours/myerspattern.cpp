// SPDX-License-Identifier: GPL-3.0-or-later
#include "neighbours/myerspattern.h"

namespace {

// Every text's column 0 starts with each vertical difference at +1, as D[i][0] = i.
constexpr std::uint64_t AllOnes = ~std::uint64_t{0};
constexpr std::uint64_t HighBit = std::uint64_t{1} << 63;

int Bit(std::uint64_t bits, std::size_t at) {
    return static_cast<int>((bits >> at) & 1);
}

// The step of the bound along row at from one column to the next: across (the horizontal
// differences ph, mh of the row), then down (the vertical ones pv, mv of the new column).
int RowStep(std::uint64_t ph, std::uint64_t mh, std::uint64_t pv, std::uint64_t mv,
            std::size_t at) {
    // By the time this is called, ph and mh are shifted so that bit at is the horizontal
    // difference on row at, and bit at of pv and mv is D[at + 1] - D[at] in the new column. The
    // sum is therefore D[at + 1][j + 1] - D[at][j], the bound's diagonal step.
    return Bit(ph, at) - Bit(mh, at) + Bit(pv, at) - Bit(mv, at);
}

} // namespace

// score_ starts at length_, the distance from the whole word to an empty text.
MyersPattern::MyersPattern(std::string_view word, std::size_t longest)
    : length_(static_cast<int>(word.size())), blocks_((word.size() + 63) / 64),
      peq_(blocks_ * 256, 0), pv_((longest + 1) * blocks_, AllOnes),
      mv_((longest + 1) * blocks_, 0), score_(longest + 1, length_), bound_(longest + 1) {
    for (std::size_t i = 0; i < word.size(); ++i) {
        // For "aba", peq_['a'] gets bits 0 and 2 and peq_['b'] gets bit 1.
        peq_[(i / 64) * 256 + static_cast<unsigned char>(word[i])] |= std::uint64_t{1} << (i % 64);
    }
}

int MyersPattern::Distance(const char* text, std::size_t size, std::size_t kept, int limit,
                           std::size_t stride) {
    // An empty word lies size bytes from any text, whatever the limit.
    if (length_ == 0) {
        worked_ = size;
        return static_cast<int>(size);
    }
    // The bound's row at column j is j + shift; it exists from column first on.
    const long shift = static_cast<long>(length_) - static_cast<long>(size);
    const std::size_t first = shift >= 0 ? 0 : static_cast<std::size_t>(-shift);
    // With shift >= 0 the bound starts at column 0 on row shift, where D[shift][0] = shift.
    if (kept == 0 && shift >= 0) {
        bound_[0] = static_cast<int>(shift);
    }
    // The shared columns alone already pass the limit, so nothing more is worked, and Worked stays
    // at kept for the next text.
    if (kept >= first && bound_[kept] > limit) {
        worked_ = kept;
        return Beyond;
    }
    return blocks_ == 1 ? OneBlock(text, size, kept, limit, shift, first, stride)
                        : ManyBlocks(text, size, kept, limit, shift, first, stride);
}

inline bool MyersPattern::BoundPasses(std::size_t j, std::size_t first, int change, int& bound,
                                      int limit) {
    if (j >= first) {
        bound += change;
    } else if (j + 1 == first) {
        bound = static_cast<int>(first); // row 0
    }
    bound_[j + 1] = bound;
    // Setting worked_ to j + 1 keeps the columns up to the one that passed, so a later text that
    // shares them is given up at once.
    if (j + 1 >= first && bound > limit) {
        worked_ = j + 1;
        return true;
    }
    return false;
}

int MyersPattern::OneBlock(const char* text, std::size_t size, std::size_t kept, int limit,
                           long shift, std::size_t first, std::size_t stride) {
    // A single block means length_ is from 1 to 64, so this shift stays in range.
    const std::uint64_t last = std::uint64_t{1} << (length_ - 1);
    std::uint64_t pv = pv_[kept];
    std::uint64_t mv = mv_[kept];
    int score = score_[kept];
    int bound = bound_[kept];
    for (std::size_t j = kept; j < size; ++j) {
        // stride lets the bytes of a chunked bucket be read in place, byte j at j * stride.
        const std::uint64_t eq = peq_[static_cast<unsigned char>(text[j * stride])];
        const std::uint64_t xv = eq | mv;
        const std::uint64_t xh = (((eq & pv) + pv) ^ pv) | eq;
        std::uint64_t ph = mv | ~(xh | pv);
        std::uint64_t mh = pv & xh;
        // score follows D[m][j] by adding the horizontal difference on the word's last row.
        score += (ph & last) != 0 ? 1 : 0;
        score -= (mh & last) != 0 ? 1 : 0;
        ph = (ph << 1) | 1; // row 0 grows by one a column
        mh <<= 1;
        pv = mh | ~(xv | ph);
        mv = ph & xv;
        pv_[j + 1] = pv;
        mv_[j + 1] = mv;
        score_[j + 1] = score;
        const int change =
            j >= first
                ? RowStep(ph, mh, pv, mv, static_cast<std::size_t>(static_cast<long>(j) + shift))
                : 0;
        if (BoundPasses(j, first, change, bound, limit)) {
            return Beyond;
        }
    }
    worked_ = size;
    return score;
}

int MyersPattern::ManyBlocks(const char* text, std::size_t size, std::size_t kept, int limit,
                             long shift, std::size_t first, std::size_t stride) {
    // For a word of length 70 there are two blocks, and the last row is bit 5 of block 1.
    const std::uint64_t last = std::uint64_t{1} << ((length_ - 1) % 64);
    int score = score_[kept];
    int bound = bound_[kept];
    for (std::size_t j = kept; j < size; ++j) {
        const std::uint64_t* peq = peq_.data() + static_cast<unsigned char>(text[j * stride]);
        const std::uint64_t* pvBefore = pv_.data() + j * blocks_;
        const std::uint64_t* mvBefore = mv_.data() + j * blocks_;
        std::uint64_t* pvAfter = pv_.data() + (j + 1) * blocks_;
        std::uint64_t* mvAfter = mv_.data() + (j + 1) * blocks_;
        const std::size_t row =
            j >= first ? static_cast<std::size_t>(static_cast<long>(j) + shift) : 0;
        int change = 0;
        int carry = 1; // the horizontal difference on row 0
        for (std::size_t b = 0; b < blocks_; ++b) {
            const std::uint64_t pv = pvBefore[b];
            const std::uint64_t mv = mvBefore[b];
            std::uint64_t eq = peq[b * 256];
            const std::uint64_t high = b + 1 == blocks_ ? last : HighBit;
            const std::uint64_t xv = eq | mv;
            // A -1 coming in from the block above is fed in as a match at the block's lowest bit.
            if (carry < 0) {
                eq |= 1;
            }
            const std::uint64_t xh = (((eq & pv) + pv) ^ pv) | eq;
            std::uint64_t ph = mv | ~(xh | pv);
            std::uint64_t mh = pv & xh;
            // This is the horizontal difference on the block's top row, passed on as the next
            // block's carry.
            const int out = (ph & high) != 0 ? 1 : (mh & high) != 0 ? -1 : 0;
            ph <<= 1;
            mh <<= 1;
            if (carry < 0) {
                mh |= 1;
            } else if (carry > 0) {
                ph |= 1;
            }
            pvAfter[b] = mh | ~(xv | ph);
            mvAfter[b] = ph & xv;
            // Only the block holding the bound's row gives its step; before column first the step
            // is unused, as BoundPasses adds nothing there.
            if (b == row / 64) {
                change = RowStep(ph, mh, pvAfter[b], mvAfter[b], row % 64);
            }
            carry = out;
        }
        // After the last block, carry is the horizontal difference on row m.
        score += carry;
        score_[j + 1] = score;
        if (BoundPasses(j, first, change, bound, limit)) {
            return Beyond;
        }
    }
    worked_ = size;
    return score;
}
