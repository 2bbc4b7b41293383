// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands of murmeli-cli. Each takes the arguments after its name, writes its
// result to standard output and returns; a wrong command line throws UsageError, a
// failure Failure or the core's DictionaryError.
//
// prose and verse call the core generators; match, experiment and adapt load the word
// list once and use the window's splitter, look-up, share and adaptation. None of them
// adds rules of its own to the generators or to the statistic. speak voices a text with
// eSpeak NG into a WAV file. pseudowords chains
// pseudo-words from the list's letter trigrams, alone or matched to template words, and
// measures them in the same neighbour index as match --neighbours. evaluate checks a
// stimulus set of words and non-words: the matching of their measures and LD1NN. wordlist
// tells which word list is read and removes, lists, restores and forgets the user's removed
// words.

#include <cstdint>
#include <string>
#include <vector>

class EntryTable;
class NeighbourIndex;

void RunProse(const std::vector<std::string>& args);
void RunVerse(const std::vector<std::string>& args);
void RunMatch(const std::vector<std::string>& args);
void RunExperiment(const std::vector<std::string>& args);
void RunAdapt(const std::vector<std::string>& args);
void RunSpeak(const std::vector<std::string>& args);
void RunPseudowords(const std::vector<std::string>& args);
void RunEvaluate(const std::vector<std::string>& args);
void RunWordlist(const std::vector<std::string>& args);
void RunSearch(const std::vector<std::string>& args);

// The verdict line of evaluate (UTF-8) for words and non-words (upper-cased; repeats are
// measured once) measured in index of list, with the default settings and seed.
std::string EvaluationVerdict(const std::vector<std::string>& words,
                              const std::vector<std::string>& nonwords, const EntryTable& list,
                              const NeighbourIndex& index, std::uint64_t seed);
