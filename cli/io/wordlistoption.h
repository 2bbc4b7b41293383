// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The word list of match, experiment and adapt: --dictionary PATH (taken byte for byte), or
// "dic.txt" found as the window finds it: the user's copy in the user's data folder when
// the program's folder cannot be written and the user has one, else beside the program.
// Loaded once by the command; a list that cannot be loaded ends the command with the
// core's DictionaryError, which names the file. The list and its index are kept in the
// user's cache folder for later runs (IndexCache) unless --no-cache is given or
// MURMELI_NO_CACHE is set.

#include "cli/io/arguments.h"
#include "dictionary/dictionarystore.h"

// The store of the list the arguments name, with its cache; nothing is loaded yet.
DictionaryStore WordListStore(const Arguments& arguments, MessageSink& messages);

// Loads the list and warns on standard error when it holds no entry at all: every word
// would then count as not matched, which is rarely what was meant.
void LoadWordList(DictionaryStore& store);
