// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/io/yorule.h"

#include "text/cp1251.h"
#include "text/cyrillic.h"
#include "text/translation.h"

#include <cstdio>

YoRule ReadYoRule(const Arguments& arguments, YoRule fallback) {
    // The fallback's index is Choice's default, so an absent --yo yields the fallback; the cast
    // works only while YoRuleNames is in the order of YoRule.
    return static_cast<YoRule>(arguments.Choice("--yo", YoRuleNames, static_cast<int>(fallback)));
}

YoCount FoldYoWords(std::vector<std::string>& words) {
    // At most three examples are kept, however many words held ё.
    constexpr std::size_t Examples = 3;
    YoCount counted;
    for (std::string& word : words) {
        // FoldYo rewrites the word in place, and a result above zero counts it; the example is
        // then the folded, upper-cased form.
        if (FoldYo(word) > 0) {
            word = UpperCaseCyr(word);
            ++counted.count;
            if (counted.examples.size() < Examples) {
                counted.examples.push_back(word);
            }
        }
    }
    return counted;
}

void TellYo(std::string_view who, const YoWords& counted, YoRule rule, const char* one,
            const char* many) {
    // The text's YoWords is turned into a YoCount with the same count and examples, so both
    // overloads print the same way.
    TellYo(who, YoCount{counted.Count(), counted.Examples()}, rule, one, many);
}

void TellYo(std::string_view who, const YoCount& counted, YoRule rule, const char* one,
            const char* many) {
    // Nothing is printed when no word held ё.
    if (counted.count == 0) {
        return;
    }
    std::string examples;
    for (const std::string& word : counted.examples) {
        examples += (examples.empty() ? "" : ", ") + FromCp1251(word).toStdString();
    }
    // ", ..." shows that more words held ё than the examples list; for example, a count of 5 with
    // 3 examples.
    if (counted.count > counted.examples.size()) {
        examples += ", ...";
    }
    const int count = static_cast<int>(counted.count);
    // one chooses the wording: "word", "template" and "non-word" have translated plural forms. Any
    // other kind is printed untranslated as the count with one or many; for example, 2 with
    // "item"/"items" gives "2 items".
    const std::string_view kind = one;
    const std::string what = kind == "word"       ? Tr("yo", "%n word(s)", nullptr, count)
                             : kind == "template" ? Tr("yo", "%n template(s)", nullptr, count)
                             : kind == "non-word"
                                 ? Tr("yo", "%n non-word(s)", nullptr, count)
                                 : std::to_string(counted.count) + " " + (count == 1 ? one : many);
    // The second half tells how the rule read the words: as е under AsYe, or split at ё under
    // Split, with a hint to use --yo e.
    const std::string how =
        rule == YoRule::AsYe
            ? Args(Tr("yo", " with ё read with е, as the word list spells its words (%1)"),
                   {examples})
            : Args(Tr("yo",
                      " held ё and were split there, as the window splits them (%1); --yo e "
                      "reads ё as е",
                      nullptr, count),
                   {examples});
    std::fprintf(stderr, "murmeli-cli %.*s: %s%s\n", static_cast<int>(who.size()), who.data(),
                 what.c_str(), how.c_str());
}
