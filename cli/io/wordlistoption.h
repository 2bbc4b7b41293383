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
// --dictionary-encoding auto (the default), utf-8 or cp1251 says how the list's bytes are
// read (dictionary/listreading.h): auto reads a list that is valid UTF-8 and holds Cyrillic
// as UTF-8, and says so once on standard error.

#include "cli/io/arguments.h"
#include "dictionary/dictionarystore.h"

// Where the tool's files are: found as the window finds its own.
ProgramFiles ToolFiles();

// The names --dictionary-encoding takes: auto, two for UTF-8, then two for Windows-1251.
inline const std::vector<std::string_view> DictionaryEncodingNames = {"auto", "utf-8", "utf8",
                                                                      "cp1251", "windows-1251"};

// The store of the list the arguments name, with its cache; nothing is loaded yet.
// yoAsYe: the list's ё and Ё are read as Е (a command that reads the words it looks up so).
DictionaryStore WordListStore(const Arguments& arguments, MessageSink& messages,
                              bool yoAsYe = false);

// Loads the list; warns on standard error when it holds no entry at all (unless
// warnWhenEmpty is false): every word would then count as not matched, which is rarely
// what was meant. Says on standard error when the list was read as UTF-8 without being
// asked to, and how many of its entries were read with е for ё.
void LoadWordList(DictionaryStore& store, bool warnWhenEmpty = true);
