#pragma once
// The held word list: entries in slot order, kept compactly, with an index for look-ups.
//
// All entries share one byte buffer (the file's own bytes, rewritten in place while the
// lines are read) and a table of offsets; a hash index maps an entry's bytes to its
// first slot. Find answers exactly what a scan of the slots from 0 upward for the first
// equal entry answers, without the scan.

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
    static EntryTable Read(PageBuffer<char> text, std::size_t size, int maxEntries);

    int Count() const { return count_; }
    // Entry of a slot from 0 to Count() - 1.
    std::string_view operator[](int slot) const {
        const auto i = static_cast<std::size_t>(slot);
        return {bytes_.data() + offsets_[i], offsets_[i + 1] - offsets_[i]};
    }
    // The first slot whose entry equals word byte for byte, or -1.
    int Find(std::string_view word) const;
    bool Contains(std::string_view word) const { return Find(word) >= 0; }

    // The entries back to back, without line ends (every byte of every entry, in order).
    std::string_view AllEntryBytes() const {
        return count_ == 0 ? std::string_view() : std::string_view(bytes_.data(), offsets_[count_]);
    }
    // The file's bytes after the last line read; empty unless maxEntries cut the reading
    // short (a Ctrl-Z that ends the list ends the text: nothing after it counts).
    std::string_view UnreadRest() const {
        return restSize_ == 0 ? std::string_view()
                              : std::string_view(bytes_.data() + restBegin_, restSize_);
    }

private:
    struct Slot {
        std::uint32_t hash;  // high half of the entry's hash
        std::uint32_t entry; // slot number + 1; 0 = free
    };

    void BuildIndex();

    PageBuffer<char> bytes_;
    PageBuffer<std::size_t> offsets_; // entry i is bytes [offsets_[i], offsets_[i + 1])
    int count_ = 0;
    std::size_t restBegin_ = 0;
    std::size_t restSize_ = 0;
    PageBuffer<Slot> index_; // open addressing, linear probing, power-of-two size
};
