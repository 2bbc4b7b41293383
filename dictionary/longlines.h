// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The word list's bound on the bytes it holds, applied while the file is read.
//
// The file comes in pieces; each piece goes through Take, which keeps in the held text
// only what the entry table can use and returns where the held text now ends:
//   - a line whose entry (its bytes without CRs, up to a Ctrl-Z) is longer than
//     MaxEntryBytes is not held: it is dropped as it comes, and noted (its line number
//     and where it stands in the file) so that a deletion can copy it unchanged;
//   - a line longer than that whose entry is not (many CRs, or a Ctrl-Z early in a long
//     line) is held as its entry and an LF;
//   - the reading ends after the limit's lines (the rest of the file is where RestAt
//     says), at a Ctrl-Z that starts a line (nothing after it counts; RestAt is the
//     Ctrl-Z, CtrlZLine its line), or once the bytes of lines not held pass
//     MaxDroppedBytes, or the bytes that one held line's entry leaves out do (the line
//     that ran past the bound and what follows it are not read, and stay on disk).
// So the held text is at most limit * (MaxEntryBytes + 1) bytes plus one unfinished line,
// and the bytes read at most that plus MaxDroppedBytes and one piece, whatever the file.
// Every other line is left byte for byte as it was, for the entry table to read.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class LongLineFilter {
public:
    // The longest entry held: the generators hold a word in at most 255 characters, so no
    // word the program makes or can be asked about is longer.
    static constexpr std::size_t MaxEntryBytes = 255;
    // The most bytes of over-long lines dropped before the reading stops, and the most
    // that one held line's entry may leave out (CRs, the rest after a Ctrl-Z).
    static constexpr std::uint64_t MaxDroppedBytes = std::uint64_t{64} << 20;

    // A line that was not held: its number (from 1), its bytes [begin, end) in the file
    // (its line end included), and how many entries were held before it.
    struct SkippedLine {
        std::uint64_t number = 0;
        std::uint64_t begin = 0;
        std::uint64_t end = 0;
        std::size_t entriesBefore = 0;
    };

    explicit LongLineFilter(std::size_t limit) : limit_(limit) {}

    // data[from, size) has just been read, the file's next bytes; data[0, from) is the held
    // text so far (what the last call returned). Returns the end of the held text.
    std::size_t Take(char* data, std::size_t from, std::size_t size);
    // The file has ended: a last line that was being dropped is noted.
    void Finish();
    // Whether the held text must end with an LF that the file lacks: its last line is held
    // as its entry, which may be empty, and without one the entry table would not see it.
    bool NeedsLineEnd() const { return normalized_; }

    // Whether the reading must stop here (see above).
    bool Ended() const { return ended_; }
    // Where the file's bytes that were not read start, when the limit, a Ctrl-Z line or
    // the bound on dropped bytes stopped the reading.
    std::optional<std::uint64_t> RestAt() const { return restAt_; }
    // The line that ran past the bound on dropped bytes, or 0.
    std::uint64_t CutLine() const { return cutLine_; }
    // The line (from 1) whose Ctrl-Z ended the list, or 0.
    std::uint64_t CtrlZLine() const { return ctrlZLine_; }
    const std::vector<SkippedLine>& Skipped() const { return skipped_; }

private:
    // The piece being taken: data[0, size), and where data[0] would stand in the file
    // (modulo 2^64: data[0, from) is held text, not the file's).
    struct Piece {
        char* data;
        std::size_t size;
        std::uint64_t shift;
        std::uint64_t FileAt(std::size_t pos) const { return shift + pos; }
    };

    void EndLine(std::size_t heldEnd, std::uint64_t nextLineAt);
    bool OverBound() const { return dropped_ > MaxDroppedBytes || lineDropped_ > MaxDroppedBytes; }
    void Cut(std::size_t& held);
    // The steps of Take past its blocks of short lines, each reading on from r and holding
    // up to w. Drops the rest of a line that is over-long or whose entry has ended.
    void DropToLineEnd(const Piece& piece, std::size_t& r, std::size_t& w);
    // Takes one line, or as much of it as has come.
    void TakeLine(const Piece& piece, std::size_t& r, std::size_t& w);
    // Takes a line longer than an entry, [r, end) of the piece; lineEnds: end is its LF.
    void TakeLongLine(const Piece& piece, std::size_t& r, std::size_t& w, std::size_t end,
                      bool lineEnds);
    // Drops a line whose entry is over-long (raw: its bytes so far), noting it.
    void SkipLongLine(const Piece& piece, std::size_t& r, std::size_t& w, std::size_t end,
                      bool lineEnds, std::size_t raw);

    std::size_t limit_;
    std::size_t entries_ = 0;       // lines held, each ended by its LF
    std::size_t lineStart_ = 0;     // where the line being read starts in the held text
    std::uint64_t lineNumber_ = 1;  // of the line being read
    std::uint64_t lineAt_ = 0;      // where it starts in the file
    std::uint64_t consumed_ = 0;    // the file's bytes taken so far
    std::uint64_t dropped_ = 0;     // bytes of lines not held
    std::uint64_t lineDropped_ = 0; // bytes the held line being read leaves out
    bool skipping_ = false;         // the line being read is over-long: nothing of it held
    bool entryEnded_ = false;       // its entry ended at a Ctrl-Z: the rest of it is dropped
    bool normalized_ = false;       // what is held of it is its entry: its CRs and all dropped
    bool ended_ = false;
    std::optional<std::uint64_t> restAt_;
    std::uint64_t cutLine_ = 0;
    std::uint64_t ctrlZLine_ = 0;
    std::vector<SkippedLine> skipped_;
};
