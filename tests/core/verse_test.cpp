// SPDX-License-Identifier: GPL-3.0-or-later
#include "generate/verse.h"
#include "text/cyrillic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

// Both sets hold single-byte characters, one byte per letter. The tests pass them to LetterSets as
// the generator's input and also use them to check that each character of a generated line came
// from one of the sets.
const std::string Vowels = "\xE0\xE5\xE8\xEE\xF3";                                 // аеиоу
const std::string Consonants = "\xE1\xE2\xE3\xE4\xEA\xEB\xEC\xED\xEF\xF0\xF1\xF2"; // бвгдклмнпрст

// A single character is looked up with find, which returns npos when the character is absent, so
// an empty set contains nothing.
bool Contains(const std::string& set, char c) {
    return set.find(c) != std::string::npos;
}

// Only the last character is checked, so a line ending in two marks keeps the first of them. An
// empty line comes back as it is, which lets rhyme endings be compared on letters alone.
std::string WithoutMark(const std::string& line) {
    if (!line.empty() && Contains(",;-.!?", line.back())) {
        return line.substr(0, line.size() - 1);
    }
    return line;
}

// With letters = 0 the size test always passes and substr(bare.size()) gives an empty string, so
// any two lines compare equal. The "neither" case below relies on that.
std::string Ending(const std::string& line, std::size_t letters) {
    const std::string bare = WithoutMark(line);
    return bare.size() >= letters ? bare.substr(bare.size() - letters) : bare;
}

// Rhyme structure of both stanza types with both stress types.
TEST(Verse, StanzasRhymeAndEndAsTheirTypeSays) {
    // linesPerStanza counts the blank line that closes each stanza, so a quatrain is 5 lines and a
    // couplet 3. rhymeLetters is how many trailing letters must match between rhyming lines.
    struct Case {
        Stanza stanza;
        Rhyme rhyme;
        std::size_t linesPerStanza, rhymeLetters;
    };
    const Case cases[] = {{Stanza::Quatrain, Rhyme::Masculine, 5, 2},
                          {Stanza::Quatrain, Rhyme::Feminine, 5, 4},
                          {Stanza::Couplet, Rhyme::Masculine, 3, 2},
                          {Stanza::Couplet, Rhyme::Feminine, 3, 4}};
    for (const auto& c : cases) {
        // Ten seeds per case, so the structure has to hold across several sequences of random
        // draws rather than one.
        for (std::uint64_t seed = 1; seed <= 10; ++seed) {
            VerseSettings settings;
            settings.stanza = c.stanza;
            settings.rhyme = c.rhyme;
            RandomSource random(seed);
            const auto lines = GenerateVerse(settings, random);
            // Every verse here has eight stanzas: 8 × 5 = 40 lines for quatrains and 8 × 3 = 24
            // for couplets.
            ASSERT_EQ(lines.size(), 8 * c.linesPerStanza);
            for (std::size_t s = 0; s < 8; ++s) {
                // last is the index of the stanza's final verse line: 5 − 2 = 3 in a quatrain, 3 −
                // 2 = 1 in a couplet. The blank line sits at last + 1.
                const auto* stanza = &lines[s * c.linesPerStanza];
                const std::size_t last = c.linesPerStanza - 2;
                EXPECT_TRUE(stanza[last + 1].empty());
                EXPECT_TRUE(Contains(".!?", stanza[last].back())) << stanza[last];
                for (std::size_t i = 0; i < last; ++i) {
                    // Every line before the last ends either in a pause mark or in a bare letter
                    // from the sets; only the last line carries a sentence end.
                    EXPECT_TRUE(Contains(",;-", stanza[i].back()) ||
                                Contains(Vowels + Consonants, stanza[i].back()));
                }
                if (c.linesPerStanza == 5) { // A B A B
                    EXPECT_EQ(Ending(stanza[0], c.rhymeLetters), Ending(stanza[2], c.rhymeLetters));
                    EXPECT_EQ(Ending(stanza[1], c.rhymeLetters), Ending(stanza[3], c.rhymeLetters));
                } else { // A A
                    EXPECT_EQ(Ending(stanza[0], c.rhymeLetters), Ending(stanza[1], c.rhymeLetters));
                }
                // Only the stanza's first line opens with a capital (А..Я).
                EXPECT_LT(static_cast<unsigned char>(stanza[0][0]), 224);
                for (std::size_t i = 1; i <= last; ++i) {
                    EXPECT_GE(static_cast<unsigned char>(stanza[i][0]), 224);
                }
            }
        }
    }
}

TEST(Verse, PauseMarkChancesPerLine) {
    // The second line of a quatrain carries a mark half the time, lines 1 and 3 one in ten.
    std::map<std::size_t, int> marked;
    int stanzas = 0;
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        RandomSource random(seed);
        const auto lines = GenerateVerse(VerseSettings{}, random);
        for (std::size_t s = 0; s < 8; ++s, ++stanzas) {
            for (std::size_t i = 0; i < 3; ++i) {
                marked[i] += Contains(",;-", lines[s * 5 + i].back()) ? 1 : 0;
            }
        }
    }
    // With 3200 stanzas the spread of a 0.1 rate is about sqrt(0.1 × 0.9 / 3200) ≈ 0.0053, so 0.02
    // is nearly four spreads. For the 0.5 rate the spread is about 0.0088, and 0.03 is over three.
    EXPECT_NEAR(double(marked[0]) / stanzas, 0.1, 0.02);
    EXPECT_NEAR(double(marked[1]) / stanzas, 0.5, 0.03);
    EXPECT_NEAR(double(marked[2]) / stanzas, 0.1, 0.02);
}

// Where the spaces of a verse line stand, as a pattern over S (syllable) and R (rhyme).
std::string Pattern(const std::string& line, const std::string& rhyme) {
    // The rhyme is cut off the tail and checked to be there. Each other non-space character opens
    // a two-character syllable. Example: "abcd efxy" with rhyme "xy" has body "abcd ef", which
    // gives S, S, a space and S, hence "SS SR".
    std::string body = line.substr(0, line.size() - rhyme.size());
    EXPECT_EQ(line.substr(line.size() - rhyme.size()), rhyme);
    std::string pattern;
    for (std::size_t i = 0; i < body.size();) {
        if (body[i] == ' ') {
            pattern += ' ';
            ++i;
        } else {
            pattern += 'S';
            i += 2;
        }
    }
    return pattern + "R";
}

// Each case expects one pattern for all 50 seeds, so for these syllable counts and word lengths
// the places of the spaces must not depend on the random draws.
TEST(VerseLine, FixedPatterns) {
    struct Case {
        int n, wordLength;
        const char* pattern;
    };
    const Case cases[] = {
        {4, 2, "SS S S R"}, {2, 2, "SS R"}, {2, 3, "SS R"}, {2, 4, "SS R"}, {1, 6, "SR"},
    };
    // The consonants go first and the vowels second. The rhyme "xy" lies in neither set, so it
    // cannot be confused with generated letters.
    const LetterSets sets(Consonants, Vowels);
    for (const auto& c : cases) {
        for (std::uint64_t seed = 1; seed <= 50; ++seed) {
            RandomSource random(seed);
            const std::string line = MakeVerseLine(c.n, "xy", sets, c.wordLength, random);
            EXPECT_EQ(Pattern(line, "xy"), c.pattern) << line;
        }
    }
}

TEST(VerseLine, SpaceChancesAtDefaultWordLength) {
    // L = 6, n = 3: "SSS R" 5/6, "SS SR" 5/36, "SS S R" 1/36.
    const LetterSets sets(Consonants, Vowels);
    RandomSource random(2024);
    std::map<std::string, int> counts;
    const int lines = 36000;
    for (int i = 0; i < lines; ++i) {
        ++counts[Pattern(MakeVerseLine(3, "xy", sets, 6, random), "xy")];
    }
    // Only the three patterns in the comment above may ever occur.
    EXPECT_EQ(counts.size(), 3u);
    // Expected counts are 36000 × 5/6 = 30000, 36000 × 5/36 = 5000 and 36000 / 36 = 1000. Their
    // spreads are about 71, 66 and 31, so each tolerance is roughly five spreads.
    EXPECT_NEAR(counts["SSS R"], 30000, 350);
    EXPECT_NEAR(counts["SS SR"], 5000, 330);
    EXPECT_NEAR(counts["SS S R"], 1000, 160);
}

TEST(VerseLine, LongLinesAreCutAt255) {
    const LetterSets sets(Consonants, Vowels);
    RandomSource random(5);
    // n = 85: 254 characters before the rhyme, so only its first letter survives.
    const std::string line85 = MakeVerseLine(85, "xy", sets, 2, random);
    EXPECT_EQ(line85.size(), 255u);
    EXPECT_EQ(line85.substr(253), " x");
    // n = 100: the 255th character is the first letter of a syllable; no rhyme at all.
    const std::string line100 = MakeVerseLine(100, "xy", sets, 2, random);
    EXPECT_EQ(line100.size(), 255u);
    EXPECT_EQ(line100[253], ' ');
    EXPECT_TRUE(Contains(Consonants + Vowels, line100[254]));
}

// A syllable count far beyond the limit gives the same line as 255 syllables, at once.
TEST(VerseLine, HugeSyllableCountsFinish) {
    const LetterSets sets(Consonants, Vowels);
    RandomSource first(9);
    RandomSource second(9);
    // Both sources are seeded with 9, so equal lines mean the huge count makes exactly the draws
    // that 255 syllables make.
    const std::string line = MakeVerseLine(std::numeric_limits<int>::max(), "xy", sets, 6, first);
    EXPECT_EQ(line.size(), 255u);
    EXPECT_EQ(line, MakeVerseLine(255, "xy", sets, 6, second));

    // With both counts at their maximum, GenerateVerse must still return its 40 lines.
    VerseSettings settings;
    settings.syllables = std::numeric_limits<int>::max();
    settings.wordLength = std::numeric_limits<int>::max();
    RandomSource random(9);
    const auto lines = GenerateVerse(settings, random);
    ASSERT_EQ(lines.size(), 40u);
    for (const auto& verseLine : lines) {
        // The limit is 256: the 255-character cut plus one mark, as the next test shows for the
        // stanza's last line.
        EXPECT_LE(verseLine.size(), 256u);
    }
}

// With 100 syllables of length 2, every line reaches the cut. The first line stays at 255 with no
// mark, and the fourth always grows to 256 with its sentence end. The second line needs to keep a
// mark (size 256) on at least one of the 20 seeds.
TEST(VerseLine, LongFirstLineLosesItsMarkOtherLinesKeepIt) {
    VerseSettings settings;
    settings.syllables = 100;
    settings.wordLength = 2;
    bool innerMarkKept = false;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        RandomSource random(seed);
        const auto lines = GenerateVerse(settings, random);
        for (std::size_t s = 0; s < 8; ++s) {
            EXPECT_EQ(lines[s * 5].size(), 255u);
            EXPECT_TRUE(Contains(".!?", lines[s * 5 + 3].back()));
            EXPECT_EQ(lines[s * 5 + 3].size(), 256u);
            innerMarkKept = innerMarkKept || lines[s * 5 + 1].size() == 256u;
        }
    }
    EXPECT_TRUE(innerMarkKept);
}

// The cases expect only the first character to change, and only when it is a lowercase letter of
// the set. A first byte that is Latin, a mark or a space leaves the text unchanged, and an empty
// string comes back empty.
TEST(VerseLine, CapitalizeFirst) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"\xFF", "\xDF"},                         // я -> Я
        {"\xE4\xEE\xEC", "\xC4\xEE\xEC"},         // дом -> Дом
        {"\xB8\xEB\xEA\xE0", "\xB8\xEB\xEA\xE0"}, // ёлка unchanged
        {"abc", "abc"},
        {",\xE4", ",\xE4"},
        {" \xE4", " \xE4"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CapitalizeFirst(c.in), c.out);
    }
}

TEST(Syllable, SmallAndSharedSets) {
    RandomSource random(9);
    // One-character sets: that character every time.
    const LetterSets single("\xE1", "\xE0"); // б, а
    for (int i = 0; i < 100; ++i) {
        const std::string s = MakeSyllable(single, random);
        // A syllable from one-character sets is those two characters, in one order or the other.
        EXPECT_TRUE(s == "\xE1\xE0" || s == "\xE0\xE1") << s;
    }
    // A character in both sets counts as a vowel: a consonant follows it.
    const LetterSets shared("\xE1\xE2", "\xE1\xE0"); // бв / ба
    int sharedFirst = 0;
    for (int i = 0; i < 1000; ++i) {
        const std::string s = MakeSyllable(shared, random);
        ASSERT_EQ(s.size(), 2u);
        // The shared character counts as the vowel, so when it comes first the second character
        // must come from the consonant set.
        if (s[0] == '\xE1') {
            ++sharedFirst;
            EXPECT_TRUE(Contains("\xE1\xE2", s[1]));
        }
    }
    // The case must occur at least once in the 1000 draws, so the check above actually ran.
    EXPECT_GT(sharedFirst, 0);
}

// A draw from an empty set yields no character: the syllable is shorter, and every line
// keeps its spaces, its rhyme and its marks.
TEST(Syllable, EmptySetsGiveNoCharacter) {
    RandomSource random(3);
    const LetterSets noVowels(Consonants, "");
    const LetterSets noConsonants("", Vowels);
    const LetterSets none("", "");
    for (int i = 0; i < 50; ++i) {
        const std::string a = MakeSyllable(noVowels, random);
        ASSERT_EQ(a.size(), 1u);
        EXPECT_TRUE(Contains(Consonants, a[0]));
        const std::string b = MakeSyllable(noConsonants, random);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_TRUE(Contains(Vowels, b[0]));
        EXPECT_EQ(MakeSyllable(none, random), "");
    }
    struct Case {
        const char* name;
        std::string consonants, vowels;
        Rhyme rhyme;
        std::size_t rhymeLetters;
    };
    // The rhyme shrinks along with the syllables: a masculine rhyme goes from 2 letters to 1
    // without vowels, and a feminine one from 4 to 2 without consonants. With neither set the
    // rhyme is 0 letters, and Ending compares empty strings.
    const Case cases[] = {{"no vowels", Consonants, "", Rhyme::Masculine, 1},
                          {"no consonants", "", Vowels, Rhyme::Feminine, 2},
                          {"neither", "", "", Rhyme::Masculine, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string letters = c.consonants + c.vowels;
        for (std::uint64_t seed = 0; seed < 20; ++seed) {
            RandomSource verseRandom(seed);
            VerseSettings settings;
            settings.consonants = c.consonants;
            settings.vowels = c.vowels;
            settings.rhyme = c.rhyme;
            const std::vector<std::string> lines = GenerateVerse(settings, verseRandom);
            ASSERT_EQ(lines.size(), 40u);
            for (std::size_t s = 0; s < 8; ++s) {
                const std::string* stanza = &lines[s * 5];
                EXPECT_TRUE(Contains(".!?", stanza[3].back())) << stanza[3];
                EXPECT_EQ(stanza[4], "");
                for (std::size_t i = 0; i < 4; ++i) {
                    const std::string bare = WithoutMark(stanza[i]);
                    for (const char ch : bare) {
                        // Each character is a space or a letter from the sets, in either case. The
                        // uppercase form covers the capital at the start of the stanza.
                        EXPECT_TRUE(ch == ' ' || Contains(letters + UpperCaseCyr(letters), ch))
                            << stanza[i];
                    }
                    // Eight syllables, each of one letter at least when a set has letters.
                    if (!letters.empty()) {
                        EXPECT_GE(bare.size(), 8 + c.rhymeLetters) << stanza[i];
                    }
                }
                // A B A B, the rhyme after the last syllable.
                EXPECT_EQ(Ending(UpperCaseCyr(stanza[0]), c.rhymeLetters),
                          Ending(UpperCaseCyr(stanza[2]), c.rhymeLetters));
                EXPECT_EQ(Ending(stanza[1], c.rhymeLetters), Ending(stanza[3], c.rhymeLetters));
            }
        }
    }
}

TEST(Verse, JoinedLinesEndAndStopAtANul) {
    const std::vector<std::string> lines = {"ab", std::string("cd\0ef", 5), "", "g"};
    // Every line, the last included, is followed by the separator. Bytes after an embedded NUL are
    // dropped ("cd\0ef" gives "cd"), an empty line gives a bare separator, and an empty list gives
    // an empty string.
    EXPECT_EQ(JoinVerseLines(lines, "\r\n"), "ab\r\ncd\r\n\r\ng\r\n");
    EXPECT_EQ(JoinVerseLines(lines, "\n"), "ab\ncd\n\ng\n");
    EXPECT_EQ(JoinVerseLines({}, "\n"), "");
}

} // namespace
