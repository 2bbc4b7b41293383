// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The held word list: entries in slot order, kept in the file's own bytes, with an index
// for look-ups that is built when look-ups need it.
//
// The text of the file stays where it was read. Each line's entry is upper-cased in place
// and stays at its line's start, so that a table of line starts is all that is needed to
// find an entry: an entry ends where its line end (LF, CR LF, or the end of the text)
// begins. A line whose entry is shorter than the line (a lone CR inside it, or a Ctrl-Z
// that cuts it) has its entry moved up to close the gaps and CRs written after it, which
// the line end swallows.
//
// Reading makes one pass over the bytes that upper-cases 64 bytes at a time and notes
// where each line starts. A large list is read as two halves of the text on two threads
// (after counting their LFs, which places the second half's lines in the table), when the
// machine has a core to spare and the limit cannot cut the reading short; otherwise in one
// pass.
//
// Find answers exactly what a scan of the slots from 0 upward for the first equal entry
// answers. Its first few calls are such a scan, over the lines of the word's length: a
// text of a few words costs a few scans and no index. After those, Find has the table's
// EntryIndex built once (on two threads when they pay) and looks up there.
//
// The tests reach the reading in two halves with short lists through EntryTableTesting
// (entrytabletesting.h).

#include "dictionary/entryindex.h"
#include "dictionary/pagebuffer.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

class EntryTable {
public:
    // An empty table.
    EntryTable() = default;

    // Takes the whole text of a word list (size bytes of text) and reads at most
    // maxEntries lines from it: a line ends at LF or CR LF; a lone CR is dropped; Ctrl-Z
    // at the start of a line ends the list, inside a line it ends the entry and the rest
    // of the line is skipped; an empty line is an empty entry; a last line without a line
    // end counts; every entry is upper-cased with UpCaseCyr. When maxEntries stops the
    // reading, the bytes after the last line read are kept as the unread rest, unchanged.
    // A large list is read in two halves on two threads when the machine has a core to
    // spare, otherwise in one pass; the entries and the answers of Find are the same
    // either way.
    static EntryTable Read(PageBuffer<char> text, std::size_t size, int maxEntries);

    // The memory of the text and of the line starts, for a list read anew to use again
    // instead of fresh pages (which the system must clear first). Leaves the table empty.
    struct Memory {
        PageBuffer<char> text;
        PageBuffer<std::uint32_t> starts;
    };
    Memory Release();

    int Count() const { return count_; }
    // Entry of a slot from 0 to Count() - 1.
    std::string_view operator[](int slot) const {
        const auto i = static_cast<std::size_t>(slot);
        const char* const data = text_;
        // Within the text whatever the line starts say: a mapped cache file's may be
        // written over while a run reads them.
        std::size_t end = std::min(LineStart(i + 1) - 1, textSize_); // the LF, or the end
        const std::size_t begin = std::min(LineStart(i), end);
        while (end > begin && data[end - 1] == '\r') {
            --end;
        }
        return {data + begin, end - begin};
    }
    // The first slot whose entry equals word byte for byte, or -1. Safe to call from
    // several threads at once.
    int Find(std::string_view word) const;
    bool Contains(std::string_view word) const { return Find(word) >= 0; }

    // The file's bytes after the last line read; empty unless maxEntries cut the reading
    // short (a Ctrl-Z that ends the list ends the text: nothing after it counts).
    std::string_view UnreadRest() const {
        return restSize_ == 0 ? std::string_view()
                              : std::string_view(text_ + restBegin_, restSize_);
    }

    // How many calls of Find scan the entries before the index is built: together they
    // cost about what building the index does.
    static constexpr int FindsBeforeIndex = 4;

    // Leaves out every entry for which leaveOut(entry) is true and keeps the others in
    // their order; returns how many were left out. In place: the entries after the first
    // one left out move up over it, each followed by an LF (an entry is never longer than
    // its line, so nothing not yet read is written over). The unread rest stays as it was.
    template <typename Predicate> int LeaveOut(const Predicate& leaveOut) {
        const int before = count_;
        count_ = wide_ ? Compact(starts64_, leaveOut) : Compact(starts32_, leaveOut);
        if (count_ != before) {
            lookUps_ = std::make_unique<LookUps>(); // nothing found so far holds any more
        }
        return before - count_;
    }

    // The parts of a table, as a cache file keeps them: the text the entries stand in, the
    // line starts (32-bit, or 64-bit when wide; Count() + 1 of them), whether some line holds
    // CRs after its entry, and where the unread rest lies in the text.
    struct Parts {
        const char* text = nullptr;
        std::size_t textSize = 0;
        int count = 0;
        bool wide = false;
        bool padded = false;
        std::size_t restBegin = 0;
        std::size_t restSize = 0;
        const std::uint32_t* starts32 = nullptr;
        const std::uint64_t* starts64 = nullptr;
    };
    Parts View() const;
    // A table over parts that owner keeps alive (a mapped cache file), with the index of
    // those parts (EntryIndex::Adopt): nothing is copied or built.
    static EntryTable Over(const Parts& parts, std::shared_ptr<const void> owner,
                           const EntryIndex::Parts& index);
    // The index of the entries, built first (once) when it is not yet.
    const EntryIndex& BuiltIndex() const;
    // Whether the index is built already.
    bool IndexBuilt() const { return lookUps_ != nullptr && lookUps_->index.Built(); }

private:
    friend class DictionaryStore;    // reads its list anew with ReadReusing
    friend struct EntryTableTesting; // reads short lists in two halves

    // Read, with the line starts in spareStarts, memory of an earlier table (see Release),
    // when it is large enough and not much larger.
    static EntryTable ReadReusing(PageBuffer<char> text, std::size_t size, int maxEntries,
                                  PageBuffer<std::uint32_t> spareStarts);

    // WhenTheyPay reads a large list in two halves on two threads when the machine has a
    // core to spare, and otherwise in one pass; Always takes the two halves in any case (on
    // one thread unless two pay), which lets the tests reach that way with short lists.
    enum class Halves { WhenTheyPay, Always };
    static EntryTable ReadIn(Halves halves, PageBuffer<char> text, std::size_t size, int maxEntries,
                             PageBuffer<std::uint32_t> spareStarts);

    // Where line i starts, for i from 0 to Count(); line Count() "starts" one past the
    // LF of the last line read (one past the end of the text when that line has no LF).
    // Texts below 4 GiB keep 32-bit positions, larger ones 64-bit.
    std::size_t LineStart(std::size_t i) const {
        return wide_ ? static_cast<std::size_t>(lineStarts64_[i])
                     : static_cast<std::size_t>(lineStarts32_[i]);
    }

    template <typename Offset>
    static void ReadLines(EntryTable& table, PageBuffer<Offset>& starts, std::size_t size,
                          std::size_t limit, bool halves, bool twoThreads);
    int ScanFind(std::string_view word) const;
    // Points the views below at the table's own buffers.
    void ViewOwnBuffers(std::size_t size);

    // LeaveOut on the line starts of either width; returns the entries kept. The lines
    // between two entries left out move up together, as they are (CRs and all), by the
    // bytes left out before them, and so do their line starts.
    template <typename Offset, typename Predicate>
    int Compact(PageBuffer<Offset>& starts, const Predicate& leaveOut) {
        std::vector<std::size_t> gone; // usually a few
        for (int slot = 0; slot < count_; ++slot) {
            if (leaveOut((*this)[slot])) {
                gone.push_back(static_cast<std::size_t>(slot));
            }
        }
        const auto count = static_cast<std::size_t>(count_);
        if (gone.empty()) {
            return count_;
        }
        gone.push_back(count);
        char* const data = bytes_.data();
        std::size_t write = LineStart(gone[0]); // where the next kept line goes
        for (std::size_t g = 0; g + 1 < gone.size(); ++g) {
            // Lines first to last - 1 are kept and become lines first - g - 1 onward. A start
            // is written at a slot at or below the line's own, after that line's start
            // was read, so every start read is still the one the reading put there.
            const std::size_t first = gone[g] + 1;
            const std::size_t last = gone[g + 1];
            if (first >= last) {
                continue;
            }
            const auto from = static_cast<std::size_t>(starts[first]);
            const auto to = static_cast<std::size_t>(starts[last]); // one past the run's LF
            const std::size_t shift = from - write;
            // The run without its last LF, which a last line of the text may lack; then
            // the LF.
            std::memmove(data + write, data + from, to - 1 - from);
            data[to - 1 - shift] = '\n';
            for (std::size_t i = first; i < last; ++i) {
                starts[i - g] =
                    static_cast<Offset>(static_cast<std::size_t>(starts[i + 1]) - shift);
            }
            write = to - shift;
        }
        return count_ - static_cast<int>(gone.size() - 1);
    }

    PageBuffer<char> bytes_;
    bool wide_ = false;
    PageBuffer<std::uint32_t> starts32_;
    PageBuffer<std::uint64_t> starts64_;
    int count_ = 0;
    bool padded_ = false; // some line holds CRs between its entry and its line end
    std::size_t restBegin_ = 0;
    std::size_t restSize_ = 0;
    bool threads_ = false; // whether a second thread pays for this list
    // What the entries are read from: the buffers above, or a mapped cache file that
    // mapping_ keeps.
    const char* text_ = nullptr;
    std::size_t textSize_ = 0;
    const std::uint32_t* lineStarts32_ = nullptr;
    const std::uint64_t* lineStarts64_ = nullptr;
    std::shared_ptr<const void> mapping_;

    // What the look-ups share, from any thread: how many have scanned, and the index that
    // the first one after FindsBeforeIndex builds for all later ones.
    struct LookUps {
        std::atomic<int> scans{0};
        EntryIndex index;
    };
    std::unique_ptr<LookUps> lookUps_;
};
