// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/longlines.h"

#include "dictionary/linescan.h"
#include "text/bitcount.h"

#include <bit>
#include <cstring>

namespace {

constexpr char CtrlZ = '\x1A';

} // namespace

void LongLineFilter::EndLine(std::size_t heldEnd, std::uint64_t nextLineAt) {
    ++entries_;
    ++lineNumber_;
    lineDropped_ = 0;
    normalized_ = false;
    lineStart_ = heldEnd;
    lineAt_ = nextLineAt;
    if (entries_ >= limit_) {
        ended_ = true;
        restAt_ = nextLineAt;
    }
}

void LongLineFilter::Cut(std::size_t& held) {
    if (skipping_) {
        skipped_.pop_back(); // the line is not over: it is the rest's first line
        skipping_ = false;
    }
    ended_ = true;
    normalized_ = false;
    restAt_ = lineAt_;
    cutLine_ = lineNumber_;
    held = lineStart_;
}

std::size_t LongLineFilter::Take(char* data, std::size_t from, std::size_t size) {
    const LineScan scan = LineScan::Chosen();
    const std::uint64_t base = consumed_;
    consumed_ += size - from;
    const auto fileAt = [&](std::size_t pos) { return base + (pos - from); };
    // The same file positions as fileAt, for the steps past the blocks.
    const Piece piece{data, size, base - from};
    std::size_t r = from; // the next byte read
    std::size_t w = from; // the end of the held text
    while (r < size && !ended_) {
        if (skipping_ || entryEnded_) {
            DropToLineEnd(piece, r, w);
            continue;
        }

        // Whole 64-byte blocks of short lines, as they are.
        while (size - r >= 64) {
            const BlockMarks marks = scan.Marks(data + r);
            const std::size_t held = w - lineStart_;
            if (marks.ctrlZs != 0) {
                break;
            }
            if (marks.lfs == 0
                    ? held + 64 > MaxEntryBytes
                    : held + static_cast<std::size_t>(std::countr_zero(marks.lfs)) >
                              MaxEntryBytes ||
                          entries_ + static_cast<std::size_t>(BitCount(marks.lfs)) >= limit_) {
                break;
            }
            if (w != r) {
                std::memmove(data + w, data + r, 64);
            }
            if (marks.lfs != 0) {
                const int last = 63 - std::countl_zero(marks.lfs);
                const auto lines = static_cast<std::size_t>(BitCount(marks.lfs));
                entries_ += lines;
                lineNumber_ += lines;
                lineStart_ = w + static_cast<std::size_t>(last) + 1;
                lineAt_ = fileAt(r + static_cast<std::size_t>(last) + 1);
            }
            w += 64;
            r += 64;
        }
        if (r >= size) {
            break;
        }
        TakeLine(piece, r, w);
    }
    return w;
}

void LongLineFilter::DropToLineEnd(const Piece& piece, std::size_t& r, std::size_t& w) {
    const void* const lf = std::memchr(piece.data + r, '\n', piece.size - r);
    // The bytes of a line not held count towards the bound on dropped bytes; those that a
    // held line's entry leaves out, towards the bound on that one line.
    std::uint64_t& count = skipping_ ? dropped_ : lineDropped_;
    if (lf == nullptr) {
        count += piece.size - r;
        r = piece.size;
        if (OverBound()) {
            Cut(w);
        }
        return;
    }
    const auto end = static_cast<std::size_t>(static_cast<const char*>(lf) - piece.data);
    count += end + 1 - r;
    r = end + 1;
    if (skipping_) {
        skipping_ = false;
        skipped_.back().end = piece.FileAt(r);
        ++lineNumber_;
        lineAt_ = piece.FileAt(r);
    } else {
        entryEnded_ = false;
        piece.data[w++] = '\n';
        EndLine(w, piece.FileAt(r));
    }
}

void LongLineFilter::TakeLine(const Piece& piece, std::size_t& r, std::size_t& w) {
    char* const data = piece.data;
    if (w == lineStart_ && piece.FileAt(r) == lineAt_ && data[r] == CtrlZ) {
        // The end of the list: nothing after it is read, and it stays on disk from the
        // Ctrl-Z on.
        data[w++] = CtrlZ;
        ended_ = true;
        restAt_ = lineAt_;
        ctrlZLine_ = lineNumber_;
        return;
    }
    const void* const lf = std::memchr(data + r, '\n', piece.size - r);
    const std::size_t end =
        lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : piece.size;
    const std::size_t raw = (w - lineStart_) + (end - r);
    if (raw <= MaxEntryBytes) {
        const std::size_t n = end - r + (lf != nullptr ? 1 : 0);
        if (w != r) {
            std::memmove(data + w, data + r, n);
        }
        w += n;
        r += n;
        if (lf != nullptr) {
            EndLine(w, piece.FileAt(r));
        }
        return;
    }
    TakeLongLine(piece, r, w, end, lf != nullptr);
}

void LongLineFilter::TakeLongLine(const Piece& piece, std::size_t& r, std::size_t& w,
                                  std::size_t end, bool lineEnds) {
    char* const data = piece.data;
    const std::size_t raw = (w - lineStart_) + (end - r);
    // Its entry (no CRs, up to a Ctrl-Z) where the line starts, as long as it is short
    // enough.
    std::size_t q = lineStart_;
    bool over = false;
    bool ctrlZ = false;
    const auto put = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && !over && !ctrlZ; ++i) {
            const char c = data[i];
            if (c == CtrlZ) {
                ctrlZ = true;
            } else if (c != '\r') {
                over = q - lineStart_ == MaxEntryBytes;
                if (!over) {
                    data[q++] = c;
                }
            }
        }
    };
    put(lineStart_, w);
    put(r, end);
    if (over) {
        SkipLongLine(piece, r, w, end, lineEnds, raw);
        return;
    }
    lineDropped_ += raw - (q - lineStart_);
    w = q;
    if (lineEnds) {
        r = end + 1;
        data[w++] = '\n';
        EndLine(w, piece.FileAt(r));
        return;
    }
    r = piece.size;
    entryEnded_ = ctrlZ;
    normalized_ = true;
    if (OverBound()) {
        Cut(w);
    }
}

void LongLineFilter::SkipLongLine(const Piece& piece, std::size_t& r, std::size_t& w,
                                  std::size_t end, bool lineEnds, std::size_t raw) {
    // What its entry left out so far is now of a line not held.
    dropped_ += lineDropped_;
    lineDropped_ = 0;
    if (dropped_ > MaxDroppedBytes) {
        Cut(w);
        return;
    }
    skipped_.push_back({lineNumber_, lineAt_, 0, entries_});
    w = lineStart_;
    normalized_ = false;
    if (lineEnds) {
        dropped_ += raw + 1;
        r = end + 1;
        skipped_.back().end = piece.FileAt(r);
        ++lineNumber_;
        lineAt_ = piece.FileAt(r);
        return;
    }
    skipping_ = true;
    dropped_ += raw;
    r = piece.size;
    if (OverBound()) {
        Cut(w);
    }
}

void LongLineFilter::Finish() {
    if (skipping_) {
        skipping_ = false;
        skipped_.back().end = consumed_;
    }
}
