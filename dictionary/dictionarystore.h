// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The word list: the file "dic.txt" in the program's folder and the entries held from it.
//
// Which file that is, beside the program or the user's copy, ProgramFiles says. Nothing
// is read at start-up: a user of the list calls LoadDictionary when
// DictionaryCount() is 0 and then reads Dictionary()[0 .. DictionaryCount() - 1] or asks
// Dictionary().Contains(word). The load reads the whole file at once and holds at most
// 1,000,001 entries (with the "Dictionary is too big." box when the last slot is filled).
// A list far larger than the limit needs is read only up to the limit's lines; the rest
// stays on disk, and a deletion copies it from there into the new file.
// Remove writes the file anew without the words (where ProgramFiles says the program
// writes), once for all of them, and loads it again; from a shared list, which is never
// written, it adds the words to the user's removed words instead ("removed.txt",
// Windows-1251, one upper-cased word a line with CR LF, replaced atomically), which every
// load of the shared list leaves out. It deletes from the list as it is on disk: when
// the file is no longer the one that was read (another window deleted a word, an editor
// saved it, it was replaced, or a user's copy now stands in its place), the list is read
// again first, so that no change made meanwhile is undone. Every change of "dic.txt" or
// "removed.txt" is one read-modify-write under the file's lock (FileLock), so that any
// number of windows and tools removing words at once each see the others' removals and
// none is lost. The lines a load did not hold (too long, past the limit, after a Ctrl-Z
// line that ends the list) stay in the file where they stood. File errors are thrown as
// DictionaryError, which names the file.

#include "dictionary/entrytable.h"
#include "dictionary/fileidentity.h"
#include "dictionary/filelock.h"
#include "dictionary/indexcache.h"
#include "dictionary/listreading.h"
#include "dictionary/longlines.h"
#include "dictionary/removedwords.h"
#include "dictionary/wordremoval.h"
#include "output/messages.h"
#include "text/programfiles.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <vector>

class DictionaryStore {
public:
    static constexpr int Capacity = 1'000'001;

    // files: where "dic.txt" is read and written. messages: where the limit box goes.
    // capacity: the most entries held; the program always holds Capacity, a smaller limit
    // lets the fuzz test reach the limit with a short list.
    DictionaryStore(ProgramFiles files, MessageSink& messages, int capacity = Capacity);
    // "dic.txt" in one folder, read and written there.
    DictionaryStore(const QString& folder, MessageSink& messages, int capacity = Capacity);
    // A word list in a file of any name (the command-line tool's --dictionary).
    static DictionaryStore ForFile(const std::filesystem::path& file, MessageSink& messages);
    static DictionaryStore ForFile(const QString& file, MessageSink& messages);

    // The file that a load reads now.
    std::filesystem::path FilePath() const { return files_.ReadPath(name_); }
    // Whose that list is: a removal rewrites the program's and the user's own, and goes to
    // the removed words for a shared one. A list of any name is the program's.
    ProgramFiles::WordListOwner Owner() const;
    // The file of the user's removed words; empty for a list of any name or in one folder.
    std::filesystem::path RemovedWordsPath() const { return files_.RemovedWordsPath(); }
    // Where the program looks for the list when the user has no copy of their own.
    std::filesystem::path SharedFilePath() const { return files_.SharedWordListPath(); }

    // The held entries, in the order of the file's lines, upper-cased.
    const EntryTable& Dictionary() const { return dictionary_; }
    // The number of entries held; 0 means nothing is held.
    int DictionaryCount() const { return dictionary_.Count(); }
    // How many entries of the file the last load left out as removed words.
    int LeftOutCount() const { return leftOut_; }

    // How the loads take the file's bytes (listreading.h); the window's way at first.
    void SetReading(ListReading reading) { reading_ = reading; }
    const ListReading& Reading() const { return reading_; }
    // What the last load made of the bytes.
    HeldEncoding Encoding() const { return held_; }
    // How many held entries the last load read with е for ё (ListReading::yoAsYe).
    int YoEntries() const { return yoEntries_; }

    // Replaces the held list with the content of "dic.txt", less the user's removed words
    // when it is the shared list. On a failure nothing is held and a DictionaryError is
    // thrown, a ReadError naming the file and the reason (the system's, or that no line of
    // it can be used), or of the removed words when they cannot be read.
    void LoadDictionary();

    // Removes the words (each upper-cased) from the list in one go: one read of the file
    // under its lock, one write, one load after it; returns each word's outcome in the
    // order asked (wordremoval.h). A word given twice is removed the first time; the second
    // then finds it gone, as a removal that followed the first would. With
    // Unmatched::WriteNothing a call in which no word is held takes no lock, writes nothing
    // and does not load the list again; with Unmatched::Rewrite the program's list is
    // written anew all the same. With YoSpellings::Too a word with е also takes out the
    // entries that spell it with ё.
    // Loads first when nothing is held or when the file has changed since it was read
    // (its device, inode, size or modification time, or which file a load reads); a
    // failure then ends it, nothing is written. The file is read again under its lock when
    // it changed since that load. The file is replaced atomically: on a failure to write,
    // "dic.txt" and the held list stay as they were, no word of the call is removed, and a
    // DictionaryError is thrown. Lines past the limit that the load did not hold stay in the
    // file, after the held entries (a word is looked for among the held entries only). A
    // list decoded from UTF-8 is not rewritten (that would change its encoding): a DictionaryError
    // says so. A table read with ListReading::yoAsYe is no list to remove from (std::logic_error).
    // From a shared list the entries are not written away but left out: each key the held
    // list has is added to the removed words, and the list is loaded again.
    std::vector<WordRemoval> Remove(const std::vector<std::string>& words,
                                    YoSpellings spellings = YoSpellings::Exact,
                                    Unmatched unmatched = Unmatched::Rewrite);
    // Remove of one word, exactly as it is spelt; returns how many entries went.
    int DeleteFromDictionary(std::string_view text);

    // The user's removed words, upper-cased, in the order they were removed, each once; none
    // when there is no such file. A file that cannot be read is a DictionaryError.
    std::vector<std::string> RemovedWords() const;
    // How many words the removed words hold, without keeping them (for the help and the
    // version lines): a line a word, as the program writes them.
    std::size_t RemovedWordCount() const;
    // Takes the upper-cased words out of the removed words and returns those that were
    // there; the file is replaced atomically (removed when nothing is left). A held list is
    // loaded again, so that it has them back.
    std::vector<std::string> RestoreWords(const std::vector<std::string>& words);
    // Forgets every removed word: removes the file; returns how many words it held. A held
    // list is loaded again. A file that cannot be read is a DictionaryError (see
    // MoveRemovedWordsAside).
    int ForgetRemovedWords();
    // Renames the removed words, whatever they are (unreadable, no regular file, too
    // large), to "removed.txt.bak" and returns that name; refused when it exists. A held
    // list is loaded again.
    std::filesystem::path MoveRemovedWordsAside();

    // Where loads keep the held list and its index for later runs (IndexCache): a load
    // maps them from there when they were written for the file as it is now, and writes
    // them there after reading the file. std::nullopt (as at first): no cache.
    void UseCache(std::optional<IndexCache> cache) { cache_ = std::move(cache); }

    // The cache that loads use; nullptr when there is none.
    const IndexCache* Cache() const { return cache_ ? &*cache_ : nullptr; }
    // The key of the held list's cache file: set when a list is held as its regular file
    // gives it (no removed words left out, read whole) and there is a cache, so that what
    // is kept for the list (such as its neighbour index) may be kept under the same key;
    // std::nullopt otherwise.
    std::optional<CacheKey> HeldListKey() const;

private:
    // Forgets which file the held list came from and what its load left out.
    void Forget();
    // Holds the list kept in the cache for the file, if there is one; false when not.
    bool LoadFromCache(const FileIdentity& identity);
    // What the reading makes of the bytes of text[0, size) (held from path; skipped: the
    // lines not held before them), decoding them in place when they are to be read as
    // UTF-8; returns the new size. UTF-8 asked for and not valid is a DictionaryError.
    std::size_t TakeEncoding(const std::filesystem::path& path, char* text, std::size_t size,
                             const LongLineFilter& filter);
    // The steps of every load once the entries are held: the window's warnings, and ё read
    // as е when the reading says so.
    void Finish(const std::filesystem::path& path);
    // Reads the held entries anew with ё and Ё as Е, when some entry holds one.
    void FoldYoEntries();
    // Whether the file that a load would read now is the one that was read last.
    bool FileUnchanged() const;
    // Leaves the removed words out of the held entries.
    void LeaveOut(const std::vector<std::string>& removed);
    // The outcomes of removing the words from the held list (read under the file's lock),
    // each word looked for as it would be after the removals of the words before it:
    // the keys to take out go to gone, in order. heldBefore: each word's spellings that the
    // list held when the removal began; removed: the removed words under the lock.
    std::vector<WordRemoval> PlanRemoval(const std::vector<std::string>& keys,
                                         const std::vector<std::vector<std::string>>& heldBefore,
                                         const std::vector<std::vector<std::string>>& spellings,
                                         const std::vector<std::string>& removed,
                                         std::vector<std::string>& gone) const;
    // Refuses to write back a list that was read as UTF-8.
    void RefuseUtf8() const;
    // Writes the held list anew without the entries that are one of keys.
    void WriteWithout(const std::vector<std::string>& keys);
    // Writes the removed words anew (removes the file when there are none, unless it is
    // the user's link: target, the file replaced, is then another).
    void WriteRemovedWords(const std::filesystem::path& target,
                           const std::vector<std::string>& words) const;
    // The file that writing the removed words replaces (links resolved); a DictionaryError
    // when it may not be written.
    std::filesystem::path RemovedWordsTarget() const;
    // Where the load's boxes go: nowhere while quiet.
    MessageSink& Messages();
    // LoadDictionary with no box shown (under a lock).
    void LoadQuietly();
    // The lock of a file, its failures as DictionaryError.
    static FileLock LockOf(const std::filesystem::path& target);
    // Shows the warning about lines of the removed words that cannot apply, once for a
    // state of the file.
    void WarnOfRemovedWords(const ::RemovedWords& removed);
    // What the cache of the list read from file is kept for.
    CacheKey CacheKeyOf(const FileIdentity& file, HeldEncoding encoding) const;

    ProgramFiles files_;
    std::filesystem::path name_ = "dic.txt";
    MessageSink& messages_;
    int capacity_ = Capacity;
    EntryTable dictionary_;
    std::optional<FileIdentity> read_;                 // of the file the held list was read from
    std::optional<FileIdentity> removedRead_;          // of the removed words it left out
    std::optional<FileIdentity> warnedRemoved_;        // removed words last warned about
    bool quiet_ = false;                               // LoadQuietly is under way
    std::optional<std::uint64_t> unreadFrom_;          // where the file's unread part starts
    std::vector<LongLineFilter::SkippedLine> skipped_; // lines of the file not held
    int leftOut_ = 0; // entries the last load left out as removed words
    std::optional<IndexCache> cache_;
    bool cacheable_ = false; // the held list is as its regular file gives it, with a cache
    ListReading reading_;
    HeldEncoding held_ = HeldEncoding::Cp1251;
    int yoEntries_ = 0;
};
