// SPDX-License-Identifier: GPL-3.0-or-later
#include "generate/templatelist.h"
#include "generate/trigrammodel.h"
#include "measure/pseudowords.h"
#include "neighbours/neighbourindex.h"
#include "support/neighbourreference.h"
#include "support/pseudowordreference.h"
#include "support/tablefrombytes.h"
#include "support/texts.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Five- and six-letter words that share most of their trigrams, a repeat once
// upper-cased, a word with a hyphen and one with a Latin letter (neither of which the
// model takes), a word with ё, and three strings whose trigrams chain into a pseudo-word
// of another pattern of vowels and consonants (МОАША) than the rest of their length.
const std::string SmallList =
    W("кошка\nмошка\nложка\nножка\nкошки\nмошки\nложки\nножки\nточка\nкочка\nпочка\nдочка\n"
      "бочка\nточки\nпочки\nдочки\nбочки\nпушка\nмушка\nкашка\nчашка\nбашка\nпашка\n"
      "тушка\nдушка\nКОШКА\nко-ка\nкоsка\nёлочка\nелочка\nкорова\nкорона\nворона\nворота\n"
      "карета\nкорета\nпалата\nзарота\nкоала\nкоаша\nмоала\n");

// Two- and three-letter words, with a repeat, a hyphen and ё: their chains of letter pairs
// and single letters make words that are none of them (КОМ, ДОТ, ДН).
const std::string ShortList = W("кот\nкит\nрот\nром\nдом\nсок\nКОТ\nк-т\nда\nно\nон\nто\nёж\n");

// Builds the entry table, the neighbour index over it and the plain reference from one text.
// Members are initialized in declaration order, so list is complete before index is built from it.
struct Fixture {
    explicit Fixture(const std::string& text) : list(TableOf(text)), index(list), reference(text) {}
    // Trains a TrigramModel on the index's entries of exactly this length, passing the length on
    // as well.
    TrigramModel Model(int length) const {
        return TrigramModel(index.EntriesOfLength(static_cast<std::size_t>(length)), length);
    }
    EntryTable list;
    NeighbourIndex index;
    PseudowordReference reference;
};

TEST(TrigramModel, CountsAndChainsAgreeWithThePlainCount) {
    const Fixture small(SmallList);
    const Fixture shortWords(ShortList);
    struct Case {
        const Fixture& f;
        int length;
        int order; // the letters of a link
    };
    // Order is expected to be 3 for the five- and six-letter words, 2 for the three-letter ones
    // and 1 for the two-letter ones.
    for (const Case& c :
         {Case{small, 5, 3}, Case{small, 6, 3}, Case{shortWords, 3, 2}, Case{shortWords, 2, 1}}) {
        const Fixture& f = c.f;
        const int length = c.length;
        SCOPED_TRACE(length);
        const TrigramModel model = f.Model(length);
        EXPECT_EQ(model.Order(), c.order);
        EXPECT_TRUE(model.CanDraw());
        // EntryCount must equal the number of words the reference takes at this length. This
        // leaves out words such as the hyphenated and Latin-letter ones, which the model does not
        // take.
        const std::vector<std::string> taken = f.reference.Taken(static_cast<std::size_t>(length));
        EXPECT_EQ(model.EntryCount(), static_cast<int>(taken.size()));
        // Every trigram and bigram of every taken entry, and of words that are none.
        std::vector<std::string> words = taken;
        // Two words from outside the list are added, one letter repeated and cut to the length,
        // and a hyphenated word, so the model and reference must agree on them too.
        words.push_back(W("ШШШШШШ").substr(0, static_cast<std::size_t>(length)));
        words.push_back(W("ко-ка"));
        for (const std::string& word : words) {
            // Writing the bound as p + 3 <= size avoids unsigned wraparound, so a two-letter word
            // checks no trigram at all.
            for (std::size_t p = 0; p + 3 <= word.size(); ++p) {
                EXPECT_EQ(
                    model.TrigramCount(static_cast<int>(p), word[p], word[p + 1], word[p + 2]),
                    f.reference.TrigramCount(static_cast<std::size_t>(length), p,
                                             word.substr(p, 3)))
                    << Utf8(word) << " at " << p;
            }
            EXPECT_DOUBLE_EQ(model.MeanBigramFrequency(word), f.reference.MeanBigramFrequency(word))
                << Utf8(word);
        }
        // The chains, counted through the tables, are the words the plain search builds.
        const std::set<std::string> chains =
            f.reference.AllChains(static_cast<std::size_t>(length));
        // PathCount must equal the number of distinct chains that the plain search builds.
        EXPECT_EQ(model.PathCount(), static_cast<double>(chains.size()));
        std::map<std::string, int> ofPattern; // the chains of each pattern of letter classes
        for (const std::string& word : chains) {
            EXPECT_TRUE(model.Legal(word)) << Utf8(word);
            ++ofPattern[LetterClasses(word)];
        }
        ofPattern[std::string(static_cast<std::size_t>(length), 'V')] += 0; // none, most likely
        // Each pattern's PathCount must match the tally, including the all-vowel pattern inserted
        // with zero.
        for (const auto& [pattern, count] : ofPattern) {
            EXPECT_EQ(model.PathCount(pattern), static_cast<double>(count)) << pattern;
        }
    }
}

TEST(TrigramModel, DrawsInProportionToTheCounts) {
    // АБВ starts three entries and ЖЗИ one: about three draws in four start with АБВ.
    const Fixture f(W("АБВГ\nАБВД\nАБВЕ\nЖЗИК\n"));
    const TrigramModel model = f.Model(4);
    RandomSource random(7);
    int first = 0;
    std::string word;
    // At three draws in four, 4000 draws expect about 3000 that start with the first trigram. The
    // window of 2850..3150 leaves room for the seeded spread.
    for (int i = 0; i < 4000; ++i) {
        ASSERT_TRUE(model.Draw(random, word));
        first += word.starts_with(W("АБВ")) ? 1 : 0;
    }
    EXPECT_GT(first, 2850);
    EXPECT_LT(first, 3150);
}

TEST(TrigramModel, EmptyAndShortModelsDrawNothing) {
    RandomSource random(1);
    std::string word;
    for (const TrigramModel& model : {TrigramModel(), TrigramModel("", 5),
                                      TrigramModel(W("ДОМА"), 1), TrigramModel(W("КО-КА"), 5)}) {
        // Each of these four models is expected to have nothing to draw: CanDraw and Draw both
        // fail, and there are no paths.
        EXPECT_FALSE(model.CanDraw());
        EXPECT_FALSE(model.Draw(random, word));
        EXPECT_EQ(model.PathCount(), 0);
    }
}

TEST(ChainPseudoWords, EveryWordIsLegalNewAndOnce) {
    const Fixture small(SmallList);
    const Fixture shortWords(ShortList);
    struct Case {
        const Fixture& f;
        int length;
    };
    for (const Case& c :
         {Case{small, 5}, Case{small, 6}, Case{shortWords, 3}, Case{shortWords, 2}}) {
        const Fixture& f = c.f;
        const int length = c.length;
        SCOPED_TRACE(length);
        const TrigramModel model = f.Model(length);
        // Exactly the chains that are no entry: asking for more gets all of them, and ends.
        std::set<std::string> expected;
        for (const std::string& chain : f.reference.AllChains(static_cast<std::size_t>(length))) {
            if (!f.reference.IsEntry(chain)) {
                expected.insert(chain);
            }
        }
        ASSERT_FALSE(expected.empty());
        RandomSource random(3);
        // Asking for 1000 words, far more than exist, must return exactly the non-entry chains,
        // each once. capacity must equal how many there are.
        const ChainedWords chained = ChainPseudoWords(model, f.list, 1000, random);
        EXPECT_EQ(chained.capacity, static_cast<double>(expected.size()));
        const std::set<std::string> got(chained.words.begin(), chained.words.end());
        EXPECT_EQ(got.size(), chained.words.size()) << "a word came twice";
        EXPECT_EQ(got, expected);

        // Fewer than there are: as many as asked, each legal, new, of the length.
        RandomSource again(3);
        // A second source with the same seed, so this smaller request starts from the same random
        // state as the first.
        const ChainedWords few = ChainPseudoWords(model, f.list, 2, again);
        ASSERT_EQ(few.words.size(), 2u);
        for (const std::string& word : few.words) {
            EXPECT_EQ(word.size(), static_cast<std::size_t>(length));
            EXPECT_TRUE(f.reference.Legal(word)) << Utf8(word);
            EXPECT_FALSE(f.reference.IsEntry(word)) << Utf8(word);
        }
    }
}

TEST(ChainPseudoWords, TheSameSeedGivesTheSameWords) {
    const Fixture f(SmallList);
    const TrigramModel model = f.Model(5);
    RandomSource a(11);
    RandomSource b(11);
    // Two sources seeded alike must yield the same three words in the same order.
    EXPECT_EQ(ChainPseudoWords(model, f.list, 3, a).words,
              ChainPseudoWords(model, f.list, 3, b).words);
}

TEST(ChainPseudoWords, AModelWithoutPseudoWordsEnds) {
    // Every chain of this model is an entry.
    const Fixture f(W("АБВГ\nАБВД\n"));
    RandomSource random(1);
    // The request asks for 5 words, but with no non-entry chain, both the words and the capacity
    // are expected to be empty.
    const ChainedWords chained = ChainPseudoWords(f.Model(4), f.list, 5, random);
    EXPECT_TRUE(chained.words.empty());
    EXPECT_EQ(chained.capacity, 0);
}

TEST(MatchTemplate, WordsKeepThePatternChangeEnoughAndComeClosestFirst) {
    const Fixture f(SmallList);
    const ReferenceNeighbours plain(f.list);
    struct Case {
        const char* name;
        std::string templateWord;
        double changed;
        double tolerance;
    };
    // changed is the share of letters that must differ, and tolerance bounds the OLD20 gap to the
    // template. A tolerance of 0.3 is narrow enough that the list may come back empty.
    const Case cases[] = {
        {"a word of the list", W("ТОЧКА"), 1.0 / 3, 10},
        {"a word not in the list", W("ЛОЧКИ"), 0.4, 10},
        {"a narrow tolerance", W("КОРОВА"), 1.0 / 3, 0.3},
        {"half the letters changed", W("ВОРОНА"), 0.5, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TrigramModel model = f.Model(static_cast<int>(c.templateWord.size()));
        MatchSettings settings;
        settings.count = 20; // all there are, so that a word of another pattern would show
        settings.changedShare = c.changed;
        settings.old20Tolerance = c.tolerance;
        RandomSource random(5);
        const TemplateMatch match =
            MatchTemplate(c.templateWord, model, f.list, f.index, settings, random);

        // The template against the other entries: its OLD20 leaves itself out.
        std::vector<int> distances;
        // Gathers the template's distances to each distinct, non-empty entry other than itself.
        // Find(list[slot]) == slot keeps only the first slot of a repeated entry.
        for (int slot = 0; slot < f.list.Count(); ++slot) {
            if (f.list.Find(f.list[slot]) == slot && f.list[slot] != c.templateWord &&
                !f.list[slot].empty()) {
                distances.push_back(PlainDistance(c.templateWord, f.list[slot]));
            }
        }
        std::sort(distances.begin(), distances.end());
        // The template's OLD20 is the mean of its NeighbourIndex::Closest smallest distances, or
        // of fewer when fewer entries remain.
        distances.resize(std::min<std::size_t>(distances.size(), NeighbourIndex::Closest));
        double sum = 0;
        for (const int d : distances) {
            sum += d;
        }
        const double templateOld20 = sum / static_cast<double>(distances.size());
        EXPECT_DOUBLE_EQ(match.templateWord.found.Old20(), templateOld20);
        EXPECT_DOUBLE_EQ(match.templateWord.bigramFrequency,
                         f.reference.MeanBigramFrequency(c.templateWord));

        ASSERT_LE(match.words.size(), 20u);
        // Only a wide tolerance guarantees at least one match. The narrow case may legitimately
        // return none.
        if (c.tolerance > 1) {
            EXPECT_FALSE(match.words.empty());
        }
        // This is the fewest letters that must change. For a six-letter template at 1/3, 6 * (1.0
        // / 3) can land a hair above 2, and subtracting 1e-9 keeps the ceiling at 2 rather than 3.
        const int least = static_cast<int>(std::ceil(c.templateWord.size() * c.changed - 1e-9));
        std::set<std::string> seen;
        // Matches must come in ascending bigram-frequency gap from the template. Starting at -1
        // lets the first match pass.
        double lastGap = -1;
        for (const MatchedWord& m : match.words) {
            const std::string& word = m.measured.word;
            SCOPED_TRACE(Utf8(word));
            EXPECT_TRUE(seen.insert(word).second);
            EXPECT_EQ(LetterClasses(word), LetterClasses(c.templateWord));
            EXPECT_EQ(VowelCount(word), VowelCount(c.templateWord));
            int changed = 0;
            for (std::size_t i = 0; i < word.size(); ++i) {
                changed += word[i] != c.templateWord[i] ? 1 : 0;
            }
            EXPECT_EQ(m.changed, changed);
            EXPECT_GE(changed, least);
            EXPECT_TRUE(f.reference.Legal(word));
            EXPECT_FALSE(f.reference.IsEntry(word));
            // Each match's measured neighbours must equal those of the plain search over the whole
            // list.
            EXPECT_EQ(m.measured.found, plain.Find(word));
            EXPECT_LE(std::fabs(m.measured.found.Old20() - templateOld20), c.tolerance + 1e-9);
            EXPECT_DOUBLE_EQ(m.measured.bigramFrequency, f.reference.MeanBigramFrequency(word));
            const double gap =
                std::fabs(m.measured.bigramFrequency - match.templateWord.bigramFrequency);
            EXPECT_GE(gap, lastGap);
            lastGap = gap;
        }
    }
}

// The list holds no seven-letter entries, so a seven-letter template is expected to yield no
// words.
TEST(MatchTemplate, ATemplateWithoutItsLengthInTheListGetsNothing) {
    const Fixture f(SmallList);
    MatchSettings settings;
    RandomSource random(1);
    const TemplateMatch match =
        MatchTemplate(W("КОШЕЧКА"), f.Model(7), f.list, f.index, settings, random);
    EXPECT_TRUE(match.words.empty());
}

TEST(NeighbourIndex, FindOthersLeavesOutTheWordItself) {
    const std::string text = W("КОТ\nКИТ\nКОД\nТОК\nКОТЫ\nОТ\nК\nкот\n\nДОМ\nСКОТИНА\nТО\n");
    const EntryTable list = TableOf(text);
    const NeighbourIndex index(list);
    // The reference over the list without the word's own lines.
    for (const char* utf8 : {"КОТ", "ТО", "СКОТИНА", "КАТ", ""}) {
        const std::string word = W(utf8);
        SCOPED_TRACE(utf8);
        std::string without;
        for (int slot = 0; slot < list.Count(); ++slot) {
            // Each slot equal to the word becomes an empty line, so the other entries keep their
            // places in the rebuilt table.
            without += (list[slot] == word ? std::string() : std::string(list[slot])) + "\n";
        }
        const EntryTable others = TableOf(without);
        Neighbours expected = ReferenceNeighbours(others).Find(word);
        // FindOthers over the full index must equal the plain search over the table without the
        // word's own lines.
        EXPECT_EQ(index.FindOthers(word), expected);
    }
}

TEST(TemplateList, ReadsLinesAndNamesTheFirstBadOne) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> words;
        int errorLine;
    };
    // errorLine counts from 1 and is 0 on success. A bad line yields no words at all. Words come
    // back upper-cased, while the first case expects ё to stay as it is.
    const Case cases[] = {
        {"CR LF, blanks and empty lines",
         W("кошка\r\n  Собака \t\r\n\r\n\nёлка"),
         {W("КОШКА"), W("СОБАКА"), W("ёЛКА")},
         0},
        {"nothing", "", {}, 0},
        {"a Latin letter", W("кошка\nкоsка\n"), {}, 2},
        {"a digit", W("\n\nко1ка"), {}, 3},
        {"two words on a line", W("кошка собака"), {}, 1},
        {"a NUL", std::string("\xea\xee\0\xea", 4), {}, 1},
        {"too long", std::string(MaxTemplateLength + 1, '\xe0'), {}, 1},
        {"a letter after the blanks that end a template", W("кошка\nкот  а\n"), {}, 2},
        {"a line's first bad byte names it: a digit before the 101st letter",
         std::string(50, '\xe0') + "1" + std::string(100, '\xe0'),
         {},
         1},
        {"just long enough",
         std::string(MaxTemplateLength, '\xe0'),
         {std::string(MaxTemplateLength, '\xc0')},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TemplateList list = ReadTemplateList(c.text);
        EXPECT_EQ(list.words, c.words);
        EXPECT_EQ(list.errorLine, c.errorLine);
        // An error message must be present exactly when errorLine is nonzero.
        EXPECT_EQ(list.error.empty(), c.errorLine == 0);
        // Read as it comes, in pieces of any size, the list is the same.
        for (const std::size_t size : {std::size_t{1}, std::size_t{3}, std::size_t{64}}) {
            TemplateReader reader;
            // Feeding stops once Take returns false, and the last piece may be shorter than size.
            // Finish must still give the same words, line and message as reading the whole text at
            // once.
            for (std::size_t at = 0; at < c.text.size() && reader.Take(c.text.substr(at, size));
                 at += size) {
            }
            const TemplateList pieces = reader.Finish();
            EXPECT_EQ(pieces.words, list.words) << size;
            EXPECT_EQ(pieces.errorLine, list.errorLine) << size;
            EXPECT_EQ(pieces.error, list.error) << size;
        }
    }
}

} // namespace
