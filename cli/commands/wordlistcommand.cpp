// SPDX-License-Identifier: GPL-3.0-or-later
// wordlist: which word list the program and the tool read, and the user's changes to it.
// Without options it describes the list on standard output; --remove, --removed, --restore
// and --reset act through the word list store, as the window's menu item does, and tell
// what they did on standard error. Nothing is asked.
#include "cli/commands/commands.h"
#include "cli/io/failure.h"
#include "cli/io/output.h"
#include "cli/io/stderrmessagesink.h"
#include "cli/io/textcodec.h"
#include "cli/io/usageerror.h"
#include "cli/io/wordlistoption.h"
#include "cli/io/yorule.h"
#include "dictionary/dictionaryerror.h"
#include "dictionary/wordlistversion.h"
#include "text/cp1251.h"
#include "text/cyrillic.h"
#include "text/filename.h"
#include "text/translation.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

using Owner = ProgramFiles::WordListOwner;

// Every path in this command's messages and output goes through here, as the bytes FileNameBytes
// gives for it.
std::string Name(const std::filesystem::path& file) {
    return FileNameBytes(file);
}

// A Windows-1251 word for a message, which is UTF-8.
std::string Shown(std::string_view word) {
    return FromCp1251(word).toStdString();
}

// Each message to the user goes to standard error, one line with the tool's name in front, so that
// standard output carries only the description or the removed words and can be piped.
void Tell(const std::string& line) {
    std::fprintf(stderr, "murmeli-cli: %s\n", line.c_str());
}

// The words of the command line in Windows-1251, upper-cased as the statistic compares.
std::vector<std::string> Words(const Arguments& arguments, const TextCodec& codec,
                               const char* option) {
    // Only --remove and --restore call this, and each of them needs a word to act on.
    if (arguments.Positionals().empty()) {
        throw UsageError(Args(Tr("wordlist", "%1 needs at least one WORD"), {option}));
    }
    std::vector<std::string> words;
    for (const std::string& arg : arguments.Positionals()) {
        // An empty argument is refused, not skipped, so that the user sees it instead of a silent
        // no-op.
        if (arg.empty()) {
            throw UsageError(Args(Tr("wordlist", "%1: an empty WORD matches no entry"), {option}));
        }
        words.push_back(UpperCaseCyr(codec.Decode(arg)));
    }
    // FoldYoWords is given the words before they are returned, and TellYo tells under the rule
    // that reads ё as е, so Remove and Restore work on what this reports.
    TellYo("wordlist", FoldYoWords(words), YoRule::AsYe, "word", "words");
    return words;
}

// Writes in two parts: the list's file and kind go out before LoadWordList runs, so they reach
// standard output even when loading throws; the counts, the encoding and where a removal goes
// follow once the list is read.
void Describe(DictionaryStore& store, bool given) {
    const std::filesystem::path list = store.FilePath();
    // A list given with --dictionary is treated as a writable list beside the program: a removal
    // rewrites it and its removed-words file is not applied to it.
    const Owner owner = given ? Owner::Program : store.Owner();
    std::string text = "list: " + Name(list) + " (" + WordListVersion(list) + ")\n";
    text += "kind: ";
    // Any owner other than User or Program falls to the last branch, the shared list that is never
    // written.
    text += given                  ? "given with --dictionary; a removal rewrites it"
            : owner == Owner::User ? "the user's own copy; a removal rewrites it"
            : owner == Owner::Program
                ? "beside the program, in a folder the user may write; a removal rewrites it"
                : "shared (installed), never written; removed words are left out of it";
    text += "\n";
    WriteOutput(text);

    LoadWordList(store);
    text = "entries: " + std::to_string(store.DictionaryCount()) + " held";
    // The left-out count is shown only when some entries were actually left out, so a list with no
    // removals gets one short line.
    if (store.LeftOutCount() > 0) {
        text += ", " + std::to_string(store.LeftOutCount()) + " left out as removed";
    }
    text += "\n";
    if (DecodedFromUtf8(store.Encoding())) {
        text += "encoding: UTF-8, read as its Windows-1251 twin; a removal does not rewrite it\n";
    } else if (store.Encoding() == HeldEncoding::Cp1251LooksUtf8) {
        text += "encoding: read as Windows-1251, though it looks like UTF-8\n";
    }
    const std::filesystem::path removedFile = store.RemovedWordsPath();
    // An empty path means there is no removed-words file and the line is left out; for a list that
    // is not shared, its removed words are counted but do not hide entries, since a removal there
    // rewrites the list itself.
    if (!removedFile.empty()) {
        const std::size_t removed = store.RemovedWords().size();
        text += "removed words: " + std::to_string(removed) + " in " + Name(removedFile);
        text += owner == Owner::Shared ? "\n" : ", not applied to this list\n";
    }
    // For the shared list the removal lands in the removed-words file; for every other kind the
    // list file itself is rewritten.
    text += "a removal goes to: " +
            (owner == Owner::Shared ? Name(removedFile) : Name(list) + " (rewritten)") + "\n";
    // The user's own copy hides the shared list; the hint names the backup that Reset makes, the
    // own copy's name with ".bak" added.
    if (owner == Owner::User) {
        text += "shared list: " + Name(store.SharedFilePath()) +
                ", not read while the user's own copy is there\n"
                "to read the shared list again: murmeli-cli wordlist --reset --own-copy "
                "(moves the own copy aside to " +
                Name(list) + ".bak)\n";
    }
    WriteOutput(text);
}

void Remove(DictionaryStore& store, const std::vector<std::string>& words) {
    // The list is loaded first, so that the owner below and the words matched come from the file
    // as it stands now.
    LoadWordList(store);
    const bool shared = store.Owner() == Owner::Shared;
    const std::string where =
        shared ? Name(store.RemovedWordsPath()) : Name(store.FilePath()) + ", rewritten";
    // As rm does: every word that can go goes (in one write of the file, under its lock, so
    // that another window or tool removing words at the same time changes nothing of it),
    // a word that is not there is named, and then the command fails. A list that spells
    // words with ё loses them too when they are asked for with е.
    std::vector<std::string> missing;
    for (const WordRemoval& removal :
         store.Remove(words, YoSpellings::Too, Unmatched::WriteNothing)) {
        const std::string& word = removal.word;
        switch (removal.outcome) {
        case WordRemoval::Outcome::Removed:
            Tell(Args(Tr("wordlist", "removed %1 (%n entry(s)): %2", nullptr, removal.entries),
                      {Shown(word), where}));
            break;
        case WordRemoval::Outcome::RemovedAlready:
            Tell(Args(Tr("wordlist", "%1 was removed already"), {Shown(word)}));
            break;
        case WordRemoval::Outcome::RemovedMeanwhile:
            // Gone from the file since it was read, by another window or tool.
            Tell(Args(Tr("wordlist", "%1 was removed meanwhile"), {Shown(word)}));
            break;
        case WordRemoval::Outcome::NotInList:
            // Each missing word is named once in the failure, even when it comes back more than
            // once among the results.
            if (std::find(missing.begin(), missing.end(), word) == missing.end()) {
                missing.push_back(word);
            }
            break;
        }
    }
    // The failure comes only after every removal has been told, so the words that did go are
    // reported although the command still fails.
    if (!missing.empty()) {
        std::string named;
        for (const std::string& word : missing) {
            // Words are joined with ", " and the first has none before it; two missing words take
            // the plural message, one takes the singular.
            named += (named.empty() ? "" : ", ") + Shown(word);
        }
        throw Failure(
            Args(missing.size() == 1
                     ? Tr("wordlist", "%1 is not in the word list %2; nothing removed")
                     : Tr("wordlist", "%1 are not in the word list %2; nothing removed for them"),
                 {named, Name(store.FilePath())}));
    }
}

void ListRemoved(const DictionaryStore& store, const TextCodec& codec) {
    // The removed words are read from the store without loading the list, since only they are
    // listed.
    const std::vector<std::string> words = store.RemovedWords();
    std::string text;
    for (const std::string& word : words) {
        text += word + "\n";
    }
    // The words go to standard output one per line in the command line's encoding, and the count
    // goes to standard error, so the list can be piped alone.
    WriteOutput(codec.Encode(text));
    const auto count = static_cast<int>(words.size());
    std::string told = Args(Tr("wordlist", "%n removed word(s) in %1", nullptr, count),
                            {Name(store.RemovedWordsPath())});
    // For a list that is not shared, removed words do not hide its entries, and the note says so
    // only when there are some.
    if (store.Owner() != Owner::Shared && !words.empty()) {
        told +=
            Args(Tr("wordlist", ", not applied to the list read, %1"), {Name(store.FilePath())});
    }
    Tell(told);
}

void Restore(DictionaryStore& store, const std::vector<std::string>& words) {
    // Removed words spelt with ё come back when asked for with е.
    const std::vector<std::string> removed = store.RemovedWords();
    std::vector<std::string> spellings;
    for (const std::string& word : words) {
        for (std::string& spelling : SpellingsOf(word, removed)) {
            spellings.push_back(std::move(spelling));
        }
    }
    // Only the spellings actually found among the removed words are handed over; RestoreWords
    // returns those that came back.
    const std::vector<std::string> restored = store.RestoreWords(spellings);
    for (const std::string& word : words) {
        // A word counts as restored when a restored entry equals it or its е spelling does, so
        // asking for ЕЛКА is answered by a restored ЁЛКА.
        if (std::any_of(restored.begin(), restored.end(),
                        [&](const std::string& r) { return r == word || YeSpelling(r) == word; })) {
            Tell(Args(Tr("wordlist", "restored %1: the shared list has it again"), {Shown(word)}));
        } else {
            // Unlike Remove, a word that was not removed is only told, and the command does not
            // fail for it.
            Tell(Args(Tr("wordlist", "%1 is not among the removed words; nothing restored"),
                      {Shown(word)}));
        }
    }
}

void Reset(DictionaryStore& store, bool ownCopy) {
    // The own copy is looked for in the folder of the removed-words file, under the word list's
    // standard name.
    const std::filesystem::path userFolder = store.RemovedWordsPath().parent_path();
    const std::filesystem::path own = userFolder / ProgramFiles::WordListName;
    std::error_code error;
    if (ownCopy) {
        std::filesystem::path backup = own;
        backup += ".bak";
        // exists with an error_code returns false when the check itself fails, so such a failure
        // is told as "no own copy" and the reset goes on.
        if (!std::filesystem::exists(own, error)) {
            Tell(Args(Tr("wordlist", "there is no own copy of the word list %1 to move aside"),
                      {Name(own)}));
        } else if (std::filesystem::exists(backup, error)) {
            throw Failure(
                Args(Tr("wordlist", "cannot move %1 aside: %2 exists already; move or remove it "
                                    "first"),
                     {Name(own), Name(backup)}));
        } else {
            // A failed rename becomes a Failure with the system's error text, and the removed
            // words are left as they were.
            std::filesystem::rename(own, backup, error);
            if (error) {
                throw Failure(Args(Tr("wordlist", "cannot move %1 aside to %2: %3"),
                                   {Name(own), Name(backup), SystemErrorText(error.value())}));
            }
            Tell(Args(Tr("wordlist", "moved the own copy %1 aside to %2; the list read now is %3"),
                      {Name(own), Name(backup), Name(store.FilePath())}));
        }
    }
    int forgotten = 0;
    bool movedAside = false;
    // ForgetRemovedWords returns how many words it forgot; a DictionaryError about any other file
    // than the removed-words file is rethrown unchanged.
    try {
        forgotten = store.ForgetRemovedWords();
    } catch (const DictionaryError& error) {
        if (error.File() != store.RemovedWordsPath()) {
            throw;
        }
        // Removed words that cannot be read (a folder, a link loop, a file over its bound)
        // are moved aside whole: nothing of them is lost, and the list reads again.
        const std::filesystem::path backup = store.MoveRemovedWordsAside();
        Tell(Args(Tr("wordlist",
                     "%1; moved it aside to %2: no words are removed from the shared list now"),
                  {error.Bytes(), Name(backup)}));
        movedAside = true;
    }
    // The count is told only when nothing was moved aside, since the moved-aside message already
    // says what happened.
    if (!movedAside) {
        Tell(forgotten == 0 ? Tr("wordlist", "there were no removed words to forget")
                            : Args(Tr("wordlist", "forgot %n removed word(s) (%1 deleted)", nullptr,
                                      forgotten),
                                   {Name(store.RemovedWordsPath())}));
    }
    // Without --own-copy the own copy stays and still hides the shared list, so the user is told
    // how to move it aside.
    if (!ownCopy && store.Owner() == Owner::User) {
        Tell(Args(Tr("wordlist", "the own copy %1 is still read; murmeli-cli wordlist --reset "
                                 "--own-copy moves it aside"),
                  {Name(own)}));
    }
}

} // namespace

void RunWordlist(const std::vector<std::string>& args) {
    // The four actions and --own-copy take no value; --dictionary and both encoding options take
    // one; any number of positional words is accepted here and checked below.
    const Arguments arguments(args,
                              {{"--remove", false},
                               {"--removed", false},
                               {"--restore", false},
                               {"--reset", false},
                               {"--own-copy", false},
                               {"--dictionary"},
                               {"--dictionary-encoding"},
                               {"--encoding"}},
                              std::numeric_limits<std::size_t>::max());
    const TextCodec codec = TextCodec::FromArguments(arguments);
    const char* action = nullptr;
    // At most one action may be given: --remove with --reset fails with "--remove and --reset
    // cannot be given together".
    for (const char* name : {"--remove", "--removed", "--restore", "--reset"}) {
        if (arguments.Has(name)) {
            if (action != nullptr) {
                throw UsageError(
                    Args(Tr("wordlist", "%1 and %2 cannot be given together"), {action, name}));
            }
            action = name;
        }
    }
    // An empty choice means no action, which describes the list.
    const std::string_view chosen = action != nullptr ? action : "";
    if (chosen != "--remove" && chosen != "--restore" && !arguments.Positionals().empty()) {
        throw UsageError(
            Args(Tr("wordlist", "unexpected argument '%1' (words go with --remove or --restore)"),
                 {arguments.Positionals().front()}));
    }
    if (arguments.Has("--own-copy") && chosen != "--reset") {
        throw UsageError(Tr("wordlist", "--own-copy goes with --reset"));
    }
    const bool given = arguments.Has("--dictionary");
    // --remove stays allowed with --dictionary because a removal rewrites that list; the other
    // actions work on removed words it does not keep.
    if (given && (chosen == "--removed" || chosen == "--restore" || chosen == "--reset")) {
        throw UsageError(Args(Tr("wordlist", "%1: a list given with --dictionary keeps no removed "
                                             "words (a removal rewrites it)"),
                              {chosen}));
    }

    StderrMessageSink messages;
    // Every usage check above comes before the store is made, so a usage error stops the command
    // before WordListStore runs.
    DictionaryStore store = WordListStore(arguments, messages);
    if (chosen.empty()) {
        Describe(store, given);
    } else if (chosen == "--remove") {
        Remove(store, Words(arguments, codec, "--remove"));
    } else if (chosen == "--removed") {
        ListRemoved(store, codec);
    } else if (chosen == "--restore") {
        Restore(store, Words(arguments, codec, "--restore"));
    } else {
        Reset(store, arguments.Has("--own-copy"));
    }
}
