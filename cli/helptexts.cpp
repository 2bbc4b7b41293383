/*
 * Holds the help texts of the tool and of each command as raw string literals and hands them out
 * by name. ToolHelp gives the tool's summary, and CommandHelp matches a command name exactly. The
 * ranges and defaults the texts quote are the ones the command code checks, so a limit changed
 * there must be changed in the text here as well.
 */
#include "cli/helptexts.h"

namespace {

// Each raw literal starts with "Usage" right after the opening parenthesis and ends with a
// newline, so it can be written out as it is. The commands listed here are the names CommandHelp
// answers.
constexpr std::string_view Tool = R"(Usage: murmeli-cli COMMAND [OPTIONS]

Murmeli's pseudo-language generators and word list statistic, for scripts.

Commands:
  prose        write pseudo-language prose: ten paragraphs
  verse        write pseudo-verse: eight rhymed stanzas
  match        the word list statistic of a text
  experiment   generate many texts and report their real-word share
  adapt        the letter sets and word lengths derived from the word list

  murmeli-cli COMMAND --help   the options of a command
  murmeli-cli --version        the version

Text is read and written as UTF-8 with LF line ends; --encoding cp1251 reads and
writes Windows-1251 with CR LF line ends instead. Help and messages are UTF-8.
Exit status: 0 success, 1 failure (such as a missing word list), 2 usage error.
)";

// The ranges match ReadProseSettings (--words and --max-length 2 to 100, --min-length 1 to 100)
// and WriteTexts (--count 1 to 100000, with an empty line only between texts). The seed range is
// that of the unsigned 64-bit value Unsigned64 reads.
constexpr std::string_view Prose = R"(Usage: murmeli-cli prose [OPTIONS]

Writes pseudo-language prose to standard output: ten paragraphs of sentences whose
words alternate between the vowel set and the consonant set.

  --consonants SET     consonant set (default бвгдклмнпрст)
  --vowels SET         vowel set (default аеиоу)
  --words N            a sentence has 2 to N + 1 words; 2 to 100, default 10
  --max-length N       longest word in letters; 2 to 100, default 5
  --min-length N       shortest word in letters; 1 to 100, default 1
  --count K            K texts, an empty line between two; 1 to 100000, default 1
  --seed N             seed, 0 to 18446744073709551615: text k (from 0) of the K is
                       made from seed N + k, the same byte for byte on every run.
                       Without it the seed comes from the clock and is printed to
                       standard error as "seed: N".
  --encoding ENC       utf-8 (default, LF line ends) or cp1251 (CR LF); the letter
                       sets are given in it too
)";

// --syllables and --verse-word-length are 2 to 100 as in ReadVerseSettings, and the stanza and
// rhyme words are exactly the choices it passes to Choice. WriteTexts adds no separator between
// verse texts, as "one after another" says.
constexpr std::string_view Verse = R"(Usage: murmeli-cli verse [OPTIONS]

Writes pseudo-verse to standard output: eight rhymed stanzas, quatrains or couplets,
each followed by an empty line.

  --consonants SET         consonant set (default бвгдклмнпрст)
  --vowels SET             vowel set (default аеиоу)
  --syllables N            syllables per line; 2 to 100, default 8
  --verse-word-length N    longest word of a line in letters; 2 to 100, default 6
  --stanza TYPE            quatrain (default) or couplet
  --rhyme TYPE             masculine (default) or feminine
  --count K                K texts, one after another; 1 to 100000, default 1
  --seed N                 as for prose: text k is made from seed N + k; without it
                           the seed comes from the clock and goes to standard error
  --encoding ENC           utf-8 (default, LF line ends) or cp1251 (CR LF)
)";

// FILE|- is the command's positional argument. Arguments always treats a lone "-" as a positional
// and never as an option.
constexpr std::string_view Match = R"(Usage: murmeli-cli match [OPTIONS] [FILE|-]

The word list statistic of a text (FILE, or standard input when FILE is - or
absent), as the program's window measures it: the text is split into words of the
Russian letters А..я (Ё, ё and every other character separate words), each word is
upper-cased and looked up in the word list. Reports the number of words, how many
are in the list and their share in whole percent (rounded as the window rounds, an
exact half to the even neighbour); the same for the distinct words; and both per
word length in letters. A share of no words is "-" (text), empty (csv) or null (json).
An empty text is a failure: there is nothing to measure.

  --dictionary PATH    the word list, one word a line, Windows-1251
                       (default: dic.txt beside the program)
  --format FORMAT      text (default), csv or json
  --encoding ENC       encoding of the text: utf-8 (default) or cp1251
  --neighbours         instead: how close each distinct word comes to the list. Per
                       word: the nearest entry (the first in the list among the
                       closest), its Levenshtein distance, N (entries one insertion,
                       deletion or substitution away) and OLD20 (the mean distance to
                       the 20 closest entries); a word of the list is its own nearest
                       entry at distance 0. Summary over all words and per length:
                       the words, their mean OLD20, how many have N > 0 and their
                       share in percent. csv: one table, its kind column is all,
                       length or word.
)";

// Matches RunExperiment: --runs is 1 to 1000000 with default 100, and text k comes from seed N +
// k. Prose-only and verse-only options are rejected for the other kind, and Report writes the seed
// as a JSON string.
constexpr std::string_view Experiment = R"(Usage: murmeli-cli experiment [OPTIONS]

Generates RUNS texts, text k (from 0) from seed N + k, exactly the text that
"murmeli-cli prose --seed N+k" (or verse) writes with the same settings; matches
each against the word list, loaded once; and reports the real-word share of a text
(matched words / words x 100, not rounded) over the texts: the mean, the standard
deviation (n - 1) and the 95% confidence interval of the mean (Student's t), over
all words and per word length. A text without words (of that length) is left out of
that row; "texts" says how many counted. words and matched are summed over the texts.

  --runs N             number of texts; 1 to 1000000, default 100
  --verse              verse instead of prose
  --seed N             first seed; from the clock (printed to standard error) when absent
  --consonants SET, --vowels SET
  prose:  --words N, --max-length N, --min-length N   (see murmeli-cli prose --help)
  verse:  --syllables N, --verse-word-length N, --stanza TYPE, --rhyme TYPE
  --dictionary PATH    the word list (default: dic.txt beside the program)
  --format FORMAT      text (default), csv or json (the seed is a string in json)
  --encoding ENC       utf-8 (default) or cp1251: of the letter sets and the output
  --neighbours         instead of the share: the mean OLD20 of each text's distinct
                       words (see match --help), with its mean, deviation and 95%
                       interval over the texts, over all words and per length
)";

// The option names listed here are written by hand. The command's own list of known options, not
// this text, decides what Arguments accepts.
constexpr std::string_view Adapt = R"(Usage: murmeli-cli adapt [OPTIONS]

The settings the program's adaptation derives from the word list: every consonant
and vowel repeated in proportion to how often it occurs in the list (upper-case
letters, in alphabetical order), the longest entry as the maximum word length (2 to
100) and the shortest as the minimum (1 to 100). They can be given to prose as
--consonants, --vowels, --max-length and --min-length.

  --dictionary PATH    the word list (default: dic.txt beside the program)
  --format FORMAT      text (default), csv or json
  --encoding ENC       utf-8 (default) or cp1251: of the letter sets written
)";

} // namespace

std::string_view ToolHelp() {
    return Tool;
}

// Names are compared exactly and case-sensitively.
std::string_view CommandHelp(std::string_view command) {
    if (command == "prose") {
        return Prose;
    }
    if (command == "verse") {
        return Verse;
    }
    if (command == "match") {
        return Match;
    }
    if (command == "experiment") {
        return Experiment;
    }
    if (command == "adapt") {
        return Adapt;
    }
    // An unknown or empty command name yields an empty view, which a caller can test with empty().
    return {};
}
