// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/entrytable.h"

#include "dictionary/linescan.h"
#include "dictionary/workers.h"
#include "text/cyrillic.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

namespace {

constexpr char CtrlZ = '\x1A';

// A stretch of the text read on its own, from the start of a line.
struct Part {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t firstEntry = 0; // where its entries go in the table of line starts
    std::size_t count = 0;      // entries read
    bool endOfText = false;     // a Ctrl-Z at the start of a line ended the reading
    bool padded = false;        // a line holds more than its entry and its line end
};

// Reads at most limit lines of part. Each entry is upper-cased where it stands and the
// start of the line after it goes to starts[firstEntry + k + 1]. Bytes of lines not read
// are not touched. The part must end with an LF unless it runs to the end of the text.
//
// Lines are taken 64 bytes at a time while the bytes hold nothing but entry bytes and
// line ends (LF, or CR LF): the block is upper-cased as a whole and each LF in it ends an
// entry. A block with a Ctrl-Z or a lone CR in it, or one that could pass the limit, is
// left to the plain reading of one line at a time, which moves the entry's bytes up over
// the dropped ones and writes CRs after it.
template <typename Offset>
void ReadPart(char* data, Part& part, std::size_t limit, Offset* starts) {
    const LineScan scan = LineScan::Chosen();
    const std::size_t end = part.end;
    Offset* const lineStarts = starts + part.firstEntry;
    std::size_t count = 0;
    std::size_t line = part.begin; // where the line being read starts
    std::size_t pos = line;        // the bytes of that line before pos are upper-cased
    while (count < limit && line < end) {
        // Whole clean blocks.
        while (end - pos >= 64) {
            const BlockMarks marks = scan.Marks(data + pos);
            // A CR is part of a line end only right before an LF (a CR that ends the text
            // stands before the end, which counts as one).
            const std::uint64_t nextIsLf = pos + 64 == end || data[pos + 64] == '\n' ? 1 : 0;
            const std::uint64_t loneCrs = marks.crs & ~((marks.lfs >> 1) | (nextIsLf << 63));
            // (A block holds at most 64 line ends.)
            if ((marks.ctrlZs | loneCrs) != 0 || limit - count <= 64) {
                break;
            }
            scan.UpCaseBlock(data + pos);
            for (std::uint64_t bits = marks.lfs; bits != 0; bits &= bits - 1) {
                line = pos + static_cast<std::size_t>(std::countr_zero(bits)) + 1;
                lineStarts[++count] = static_cast<Offset>(line);
            }
            pos += 64;
        }
        if (line >= end) {
            break;
        }
        // One line, a byte at a time.
        if (data[line] == CtrlZ) {
            part.endOfText = true;
            break;
        }
        const void* const found = std::memchr(data + line, '\n', end - line);
        const std::size_t lineEnd =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : end;
        std::size_t write = line;
        for (std::size_t read = line; read < lineEnd; ++read) {
            const char c = data[read];
            if (c == CtrlZ) {
                break; // the entry ends; the rest of the line is skipped
            }
            if (c != '\r') {
                data[write++] = UpCaseCyr(c);
            }
        }
        std::memset(data + write, '\r', lineEnd - write); // swallowed by the line end
        part.padded = part.padded || lineEnd - write > 1;
        line = lineEnd + 1;
        lineStarts[++count] = static_cast<Offset>(line);
        pos = line;
    }
    part.count = count;
}

// Gives starts room for count positions, starting with 0: the memory it holds when that is
// large enough and not more than twice as large, otherwise fresh (zeroed) memory.
template <typename Offset> void SizeStarts(PageBuffer<Offset>& starts, std::size_t count) {
    if (starts.size() >= count && starts.size() / 2 <= count) {
        starts[0] = 0;
    } else {
        starts = PageBuffer<Offset>(count);
    }
}

} // namespace

EntryTable::Memory EntryTable::Release() {
    Memory memory{std::move(bytes_), std::move(starts32_)};
    *this = EntryTable();
    return memory;
}

EntryTable EntryTable::Read(PageBuffer<char> text, std::size_t size, int maxEntries) {
    return ReadIn(Halves::WhenTheyPay, std::move(text), size, maxEntries, {});
}

EntryTable EntryTable::ReadReusing(PageBuffer<char> text, std::size_t size, int maxEntries,
                                   PageBuffer<std::uint32_t> spareStarts) {
    return ReadIn(Halves::WhenTheyPay, std::move(text), size, maxEntries, std::move(spareStarts));
}

EntryTable EntryTable::ReadIn(Halves halves, PageBuffer<char> text, std::size_t size,
                              int maxEntries, PageBuffer<std::uint32_t> spareStarts) {
    EntryTable table;
    table.bytes_ = std::move(text);
    const std::size_t limit = static_cast<std::size_t>(std::max(maxEntries, 0));
    // The line after a last line without an LF starts one past the end of the text.
    table.wide_ = size >= std::numeric_limits<std::uint32_t>::max();
    table.threads_ = TwoThreadsPay(size);
    table.lookUps_ = std::make_unique<LookUps>();
    const bool inHalves = table.threads_ || halves == Halves::Always;
    if (table.wide_) {
        ReadLines(table, table.starts64_, size, limit, inHalves, table.threads_);
    } else {
        table.starts32_ = std::move(spareStarts);
        ReadLines(table, table.starts32_, size, limit, inHalves, table.threads_);
    }
    table.ViewOwnBuffers(size);
    return table;
}

void EntryTable::ViewOwnBuffers(std::size_t size) {
    text_ = bytes_.data();
    textSize_ = size;
    lineStarts32_ = starts32_.data();
    lineStarts64_ = starts64_.data();
}

template <typename Offset>
void EntryTable::ReadLines(EntryTable& table, PageBuffer<Offset>& starts, std::size_t size,
                           std::size_t limit, bool halves, bool twoThreads) {
    char* const data = table.bytes_.data();
    const int threads = twoThreads ? 2 : 1;

    // Two halves, the first ending with the first LF from the middle on.
    std::size_t split = size;
    if (halves && size > 1) {
        const void* lf = std::memchr(data + size / 2, '\n', size - size / 2);
        split = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1 : size;
    }
    if (split < size) {
        // Every line but a last one without a line end ends at an LF: the halves hold at
        // most their LFs, plus one.
        std::size_t lineEnds[2] = {};
        RunParts(2, threads, [&](int p) {
            lineEnds[p] = LineScan::Chosen().CountLineEnds(data + (p == 0 ? 0 : split),
                                                           data + (p == 0 ? split : size));
        });
        const std::size_t most = lineEnds[0] + lineEnds[1] + 1;
        if (most <= limit) {
            // The limit cannot cut the reading short: both halves are read at once, the
            // second one's entries into the tables right after the first one's (which
            // holds exactly its LFs unless a Ctrl-Z ends the list in it).
            SizeStarts(starts, most + 1);
            Part parts[2];
            parts[0].end = split;
            parts[1].begin = split;
            parts[1].end = size;
            parts[1].firstEntry = lineEnds[0];
            RunParts(2, threads, [&](int p) { ReadPart(data, parts[p], limit, starts.data()); });
            std::size_t count = parts[0].count;
            if (!parts[0].endOfText) {
                count += parts[1].count;
            }
            table.padded_ = parts[0].padded || parts[1].padded;
            table.count_ = static_cast<int>(count);
            return; // no limit cut it short, so nothing is left unread
        }
    }

    // One pass. The tables are sized from the byte count (every line takes a byte at
    // least): their pages are only mapped, and only those the entries fill are used.
    const std::size_t most = std::min(size + 1, limit);
    SizeStarts(starts, most + 1);
    Part whole;
    whole.end = size;
    ReadPart(data, whole, limit, starts.data());
    table.padded_ = whole.padded;
    // Where the line after the last one read starts.
    const auto firstUnread = static_cast<std::size_t>(starts[whole.count]);
    if (!whole.endOfText && firstUnread < size) {
        table.restBegin_ = firstUnread;
        table.restSize_ = size - firstUnread;
    }
    table.count_ = static_cast<int>(whole.count);
}

EntryTable::Parts EntryTable::View() const {
    return {text_,      textSize_, count_,        wide_,        padded_,
            restBegin_, restSize_, lineStarts32_, lineStarts64_};
}

EntryTable EntryTable::Over(const Parts& parts, std::shared_ptr<const void> owner,
                            const EntryIndex::Parts& index) {
    EntryTable table;
    table.text_ = parts.text;
    table.textSize_ = parts.textSize;
    table.count_ = parts.count;
    table.wide_ = parts.wide;
    table.padded_ = parts.padded;
    table.restBegin_ = parts.restBegin;
    table.restSize_ = parts.restSize;
    table.lineStarts32_ = parts.starts32;
    table.lineStarts64_ = parts.starts64;
    table.threads_ = TwoThreadsPay(parts.textSize);
    table.mapping_ = std::move(owner);
    table.lookUps_ = std::make_unique<LookUps>();
    table.lookUps_->index.Adopt(index);
    return table;
}

const EntryIndex& EntryTable::BuiltIndex() const {
    EntryIndex& index = lookUps_->index;
    if (!index.Built()) {
        // Every byte up to the last line's end (its LF, or the end of the text).
        index.Build(*this, std::string_view(text_, LineStart(count_) - 1), threads_);
    }
    return index;
}

int EntryTable::Find(std::string_view word) const {
    if (count_ == 0) {
        return -1;
    }
    LookUps& lookUps = *lookUps_;
    if (!lookUps.index.Built()) {
        if (lookUps.scans.fetch_add(1, std::memory_order_relaxed) < FindsBeforeIndex) {
            return ScanFind(word);
        }
        // Every byte up to the last line's end (its LF, or the end of the text).
        lookUps.index.Build(*this, std::string_view(text_, LineStart(count_) - 1), threads_);
    }
    return lookUps.index.Find(*this, word);
}

int EntryTable::ScanFind(std::string_view word) const {
    const LineScan scan = LineScan::Chosen();
    const char* const data = text_;
    const std::size_t n = word.size();
    const auto count = static_cast<std::size_t>(count_);
    std::size_t i = 0;
    if (!wide_ && !padded_ && n < (std::size_t{1} << 30)) {
        // Every line is its entry and an LF or a CR LF: only lines of n + 1 or n + 2 bytes
        // (the next line's start less this one's) can hold the word. Eight lines at a time.
        const std::uint32_t* const starts = lineStarts32_;
        for (; i + 8 <= count; i += 8) {
            if (scan.LengthMatches(starts + i, static_cast<std::uint32_t>(n)) == 0) {
                continue;
            }
            for (std::size_t k = i; k < i + 8; ++k) {
                if ((*this)[static_cast<int>(k)] == word) {
                    return static_cast<int>(k);
                }
            }
        }
    }
    // An entry is as long as its line without the line end, or shorter by the CRs that an
    // entry moved up left before it: only lines of the word's length, or longer with a CR
    // right after the word's length, are compared.
    std::size_t begin = LineStart(i);
    for (; i < count; ++i) {
        const std::size_t next = LineStart(i + 1);
        const std::size_t line = next - 1 - begin; // the line's length without its LF
        if ((line == n || (line > n && data[begin + n] == '\r')) &&
            (*this)[static_cast<int>(i)] == word) {
            return static_cast<int>(i);
        }
        begin = next;
    }
    return -1;
}
