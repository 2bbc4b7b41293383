#pragma once
// The word list of match, experiment and adapt: --dictionary PATH, or "dic.txt" in the
// folder of the running program, as the window finds it. Loaded once by the command; a list that
// cannot be loaded ends the command with the core's DictionaryError, which names the file.

#include "cli/arguments.h"
#include "dictionary/dictionarystore.h"

// The folder of the running program's file (from /proc/self/exe).
QString ProgramFolder();

// The store of the list the arguments name; nothing is loaded yet.
DictionaryStore WordListStore(const Arguments& arguments, MessageSink& messages);
