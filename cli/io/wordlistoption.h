// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The word list of match, experiment, adapt, pseudowords and wordlist: --dictionary PATH
// (taken byte for byte), or "dic.txt" found as the window finds it (text/programfiles.h):
// beside the program, else the user's own copy, else the shared list less the user's
// removed words.
// Loaded once by the command; a list that cannot be loaded ends the command with the
// core's DictionaryError, which names the file. The list and its index are kept in the
// user's cache folder for later runs (IndexCache) unless --no-cache is given or
// MURMELI_NO_CACHE is set.

#include "cli/io/arguments.h"
#include "dictionary/dictionarystore.h"

// Where the tool's files are: found as the window finds its own.
ProgramFiles ToolFiles();

// The store of the list the arguments name, with its cache; nothing is loaded yet.
DictionaryStore WordListStore(const Arguments& arguments, MessageSink& messages);

// Loads the list and warns on standard error when it holds no entry at all: every word
// would then count as not matched, which is rarely what was meant.
void LoadWordList(DictionaryStore& store);
