// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pseudo-word facts found the slow, obvious way, to hold the trigram model, the chained and
// matched words and their measures against: the word list's lines split one by one,
// upper-cased, kept once, and every trigram, bigram and letter counted in maps. The links
// of a length's chains are trigrams from four letters on, bigrams for three and letters
// for two.

#include "text/cyrillic.h"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class PseudowordReference {
public:
    // listText: the word list's bytes (Windows-1251, LF or CR LF line ends).
    explicit PseudowordReference(std::string_view listText) {
        std::size_t start = 0;
        while (start < listText.size()) {
            std::size_t end = listText.find('\n', start);
            if (end == std::string_view::npos) {
                end = listText.size();
            }
            std::string line(listText.substr(start, end - start));
            start = end + 1;
            while (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            const std::string entry = UpperCaseCyr(line);
            entries_.insert(entry);
            if (!entry.empty() && IsWordOfLetters(entry) && taken_.insert(entry).second) {
                for (std::size_t p = 0; p + 3 <= entry.size(); ++p) {
                    ++trigrams_[Key(entry.size(), p, entry.substr(p, 3))];
                }
                for (std::size_t p = 0; p + 2 <= entry.size(); ++p) {
                    ++bigrams_[Key(entry.size(), p, entry.substr(p, 2))];
                }
                for (std::size_t p = 0; p < entry.size(); ++p) {
                    ++letters_[Key(entry.size(), p, entry.substr(p, 1))];
                }
            }
        }
    }

    static bool IsWordOfLetters(std::string_view word) {
        for (const char c : word) {
            const auto code = static_cast<unsigned char>(c);
            if (!IsCyrLetter(c) && code != 0xA8 && code != 0xB8) {
                return false;
            }
        }
        return true;
    }

    // Whether the word is an entry of the list (upper-cased, empty lines included).
    bool IsEntry(const std::string& word) const { return entries_.count(word) > 0; }

    int TrigramCount(std::size_t length, std::size_t position, std::string_view trigram) const {
        const auto it = trigrams_.find(Key(length, position, std::string(trigram)));
        return it == trigrams_.end() ? 0 : it->second;
    }
    int BigramCount(std::size_t length, std::size_t position, std::string_view bigram) const {
        const auto it = bigrams_.find(Key(length, position, std::string(bigram)));
        return it == bigrams_.end() ? 0 : it->second;
    }

    // The letters of a link of the chains of words of length letters.
    static std::size_t Order(std::size_t length) { return length >= 4 ? 3 : length - 1; }

    // How often the link gram (of Order(length) letters) starts at position.
    int LinkCount(std::size_t length, std::size_t position, std::string_view gram) const {
        const std::map<Key, int>& counts = gram.size() == 3   ? trigrams_
                                           : gram.size() == 2 ? bigrams_
                                                              : letters_;
        const auto it = counts.find(Key(length, position, std::string(gram)));
        return it == counts.end() ? 0 : it->second;
    }

    // Whether every link of word occurs at its position among the entries of its length.
    bool Legal(const std::string& word) const {
        if (word.size() < 2) {
            return false;
        }
        const std::size_t order = Order(word.size());
        for (std::size_t p = 0; p + order <= word.size(); ++p) {
            if (LinkCount(word.size(), p, word.substr(p, order)) == 0) {
                return false;
            }
        }
        return true;
    }

    double MeanBigramFrequency(const std::string& word) const {
        double sum = 0;
        for (std::size_t p = 0; p + 2 <= word.size(); ++p) {
            sum += std::log10(1.0 + BigramCount(word.size(), p, word.substr(p, 2)));
        }
        return word.size() < 2 ? 0 : sum / static_cast<double>(word.size() - 1);
    }

    // The distinct entries of letters alone of one length.
    std::vector<std::string> Taken(std::size_t length) const {
        std::vector<std::string> taken;
        for (const std::string& entry : taken_) {
            if (entry.size() == length) {
                taken.push_back(entry);
            }
        }
        return taken;
    }

    // Every word of one length that the chains can make, found by extending the legal
    // beginnings letter by letter over all letters of the taken entries.
    std::set<std::string> AllChains(std::size_t length) const {
        std::set<char> letters;
        for (const std::string& entry : Taken(length)) {
            letters.insert(entry.begin(), entry.end());
        }
        std::set<std::string> words;
        std::vector<std::string> open;
        const std::size_t order = Order(length);
        const std::map<Key, int>& starts = order == 3   ? trigrams_
                                           : order == 2 ? bigrams_
                                                        : letters_;
        for (const auto& [key, count] : starts) {
            if (key.length == length && key.position == 0) {
                open.push_back(key.gram);
            }
        }
        while (!open.empty()) {
            const std::string word = open.back();
            open.pop_back();
            if (word.size() == length) {
                words.insert(word);
                continue;
            }
            for (const char c : letters) {
                const std::string next = word + c;
                if (LinkCount(length, next.size() - order, next.substr(next.size() - order)) > 0) {
                    open.push_back(next);
                }
            }
        }
        return words;
    }

private:
    struct Key {
        Key(std::size_t l, std::size_t p, std::string g) : length(l), position(p), gram(g) {}
        std::size_t length;
        std::size_t position;
        std::string gram;
        bool operator<(const Key& o) const {
            return length != o.length       ? length < o.length
                   : position != o.position ? position < o.position
                                            : gram < o.gram;
        }
    };
    std::set<std::string> entries_;
    std::set<std::string> taken_;
    std::map<Key, int> trigrams_;
    std::map<Key, int> bigrams_;
    std::map<Key, int> letters_;
};
