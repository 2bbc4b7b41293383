// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the two readers of outside bytes that pseudowords adds: any bytes as a template
// file, and the same bytes as a word list for the trigram models.
//   templates: the words equal a plain line-by-line reading (lines at LF, spaces, tabs
//              and CRs around a word dropped, empty lines skipped, each word upper-cased)
//              when every line is 1 to 100 Russian letters; otherwise no word is kept and
//              the first bad line is named;
//   models:    for every length of the list from 1 to 12, a drawn word (when the model
//              can draw) has the length and a link (a trigram; a bigram or a letter for
//              three or two letters) seen at every position, its pattern of vowels and
//              consonants has from one chain to all of them, chained words are never
//              entries, and the chain count is at least the entries taken.

#include "fuzz/fuzzsupport.h"
#include "generate/templatelist.h"
#include "generate/trigrammodel.h"
#include "measure/pseudowords.h"
#include "neighbours/neighbourindex.h"
#include "support/tablefrombytes.h"

#include <set>

namespace {

bool IsTemplateLetter(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 192 || code == 0xA8 || code == 0xB8;
}

void CheckTemplates(std::string_view text) {
    const TemplateList list = ReadTemplateList(text);
    std::vector<std::string> plain;
    int badLine = 0;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size() && badLine == 0) {
        std::size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end;
        std::string line(text.substr(start, end - start));
        start = end + 1;
        ++number;
        while (!line.empty() &&
               (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
            line.pop_back();
        }
        std::size_t first = 0;
        while (first < line.size() &&
               (line[first] == ' ' || line[first] == '\t' || line[first] == '\r')) {
            ++first;
        }
        line.erase(0, first);
        if (line.empty()) {
            continue;
        }
        bool good = line.size() <= MaxTemplateLength;
        for (const char c : line) {
            good = good && IsTemplateLetter(c);
        }
        if (!good) {
            badLine = number;
            break;
        }
        plain.push_back(UpperCaseCyr(line));
    }
    FUZZ_CHECK(list.errorLine == badLine);
    FUZZ_CHECK(list.error.empty() == (badLine == 0));
    if (badLine == 0) {
        FUZZ_CHECK(list.words == plain);
    } else {
        FUZZ_CHECK(list.words.empty());
    }
}

void CheckModels(std::string_view text) {
    const EntryTable list = TableOf(text);
    const NeighbourIndex index(list);
    RandomSource random(text.size());
    std::string word;
    for (std::size_t length = 1; length <= std::min<std::size_t>(index.LongestLength(), 12);
         ++length) {
        const TrigramModel model(index.EntriesOfLength(length), static_cast<int>(length));
        FUZZ_CHECK(model.PathCount() >= (model.CanDraw() ? model.EntryCount() : 0));
        for (int i = 0; i < 4; ++i) {
            if (model.Draw(random, word)) {
                FUZZ_CHECK(word.size() == length);
                FUZZ_CHECK(model.Legal(word));
                // Its pattern has a chain at least, and no more than all patterns together.
                const double ofPattern = model.PathCount(LetterClasses(word));
                FUZZ_CHECK(ofPattern >= 1 && ofPattern <= model.PathCount());
            }
        }
        for (const std::string& chained : ChainPseudoWords(model, list, 3, random).words) {
            FUZZ_CHECK(chained.size() == length);
            FUZZ_CHECK(model.Legal(chained));
            FUZZ_CHECK(!list.Contains(chained));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckTemplates(text);
    CheckModels(text);
    return 0;
}
