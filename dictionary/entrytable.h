#pragma once
// The held word list: entries in slot order, kept compactly, with an index for look-ups.
//
// All entries share one byte buffer (the file's own bytes, rewritten in place while the
// lines are read) and a table of where each entry ends; a hash index maps an entry's
// bytes to its first slot. Find answers exactly what a scan of the slots from 0 upward for
// the first equal entry answers, without the scan.
//
// Reading counts the LFs (which sizes the tables once), then makes one pass over the bytes
// that finds the line ends, upper-cases and hashes each entry as it goes. The index has two
// halves, one bit of the hash picking the half; each half takes its entries in slot order,
// so the first of equal entries wins. A large list is read as two halves of the text on two
// threads (if the limit cannot cut it short) and the index halves are filled by two
// threads, when the machine has a core to spare; otherwise the same steps run one after
// the other.

#include "dictionary/pagebuffer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

class EntryTable {
public:
    // An empty table.
    EntryTable() = default;

    // Takes the whole text of a word list (size bytes of text) and reads at most
    // maxEntries lines from it: a line ends at LF or CR LF; a lone CR is dropped; Ctrl-Z
    // at the start of a line ends the list, inside a line it ends the entry and the rest
    // of the line is skipped; an empty line is an empty entry; a last line without a line
    // end counts; every entry is upper-cased with UpCaseCyr. When maxEntries stops the
    // reading, the bytes after the last line read are kept as the unread rest.
    //
    // halves: WhenTheyPay reads a large list in two halves on two threads when the machine
    // has a core to spare, and otherwise in one pass; Always takes the two halves in any
    // case (on one thread unless they pay), which lets the tests reach that way with short
    // lists. The entries and the index are the same either way.
    enum class Halves { WhenTheyPay, Always };
    static EntryTable Read(PageBuffer<char> text, std::size_t size, int maxEntries,
                           Halves halves = Halves::WhenTheyPay);

    int Count() const { return count_; }
    // Entry of a slot from 0 to Count() - 1.
    std::string_view operator[](int slot) const {
        const auto i = static_cast<std::size_t>(slot);
        const std::size_t begin = EntryEnd(i);
        return {bytes_.data() + begin, EntryEnd(i + 1) - begin};
    }
    // The first slot whose entry equals word byte for byte, or -1.
    int Find(std::string_view word) const;
    bool Contains(std::string_view word) const { return Find(word) >= 0; }

    // The entries back to back, without line ends (every byte of every entry, in order).
    std::string_view AllEntryBytes() const {
        return count_ == 0
                   ? std::string_view()
                   : std::string_view(bytes_.data(), EntryEnd(static_cast<std::size_t>(count_)));
    }
    // The file's bytes after the last line read; empty unless maxEntries cut the reading
    // short (a Ctrl-Z that ends the list ends the text: nothing after it counts).
    std::string_view UnreadRest() const {
        return restSize_ == 0 ? std::string_view()
                              : std::string_view(bytes_.data() + restBegin_, restSize_);
    }

private:
    // Where entry i - 1 ends and entry i begins (0 for i = 0). Texts below 4 GiB keep
    // 32-bit positions, larger ones 64-bit.
    std::size_t EntryEnd(std::size_t i) const {
        return wide_ ? static_cast<std::size_t>(ends64_[i]) : static_cast<std::size_t>(ends32_[i]);
    }

    template <typename Offset>
    static void ReadLines(EntryTable& table, PageBuffer<Offset>& ends,
                          PageBuffer<std::uint64_t>& hashes, std::size_t size, std::size_t limit,
                          bool halves, bool threads);
    void BuildIndex(const PageBuffer<std::uint64_t>& hashes, bool threads);
    int Entry(std::uint32_t slot) const { return static_cast<int>(slot & entryMask_) - 1; }

    PageBuffer<char> bytes_;
    bool wide_ = false;
    PageBuffer<std::uint32_t> ends32_; // entry i is bytes [ends[i], ends[i + 1])
    PageBuffer<std::uint64_t> ends64_;
    int count_ = 0;
    std::size_t restBegin_ = 0;
    std::size_t restSize_ = 0;

    // Open addressing with linear probing, in two halves of a power of two each: hash bit
    // 32 picks the half. A slot holds slot number + 1 in its low entryBits_ bits (0: free)
    // and the top bits of the hash above them, so that most unequal entries are passed
    // over without reading their bytes.
    PageBuffer<std::uint32_t> index_;
    std::size_t halfMask_ = 0;
    int entryBits_ = 0;
    std::uint32_t entryMask_ = 0;
};
