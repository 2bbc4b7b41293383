// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/completion/optionvalues.h"

#include "cli/io/textcodec.h"
#include "cli/io/wordlistoption.h"
#include "cli/io/yorule.h"
#include "cli/report/reportformat.h"
#include "generate/settings.h"

namespace {

template <typename Value, std::size_t N>
std::vector<std::string_view> NamesOf(const std::array<ChoiceItem<Value>, N>& items) {
    std::vector<std::string_view> names;
    for (const ChoiceItem<Value>& item : items) {
        names.push_back(item.name);
    }
    return names;
}

} // namespace

// The option is matched by name in a chain of comparisons; one that takes no value is None
// whatever its name, and any name not matched here falls to Free, so an option with fixed values
// needs its own branch.
OptionValues ValuesOf(const KnownOption& option) {
    using Kind = OptionValues::Kind;
    const std::string_view name = option.name;
    if (!option.takesValue) {
        return {Kind::None, {}};
    }
    if (name == "--format") {
        return {Kind::Choice, ReportFormatNames};
    }
    if (name == "--encoding") {
        return {Kind::Choice, EncodingNames};
    }
    if (name == "--dictionary-encoding") {
        return {Kind::Choice, DictionaryEncodingNames};
    }
    if (name == "--yo") {
        return {Kind::Choice, YoRuleNames};
    }
    if (name == "--stanza") {
        return {Kind::Choice, NamesOf(Settings::Stanzas)};
    }
    if (name == "--rhyme") {
        return {Kind::Choice, NamesOf(Settings::Rhymes)};
    }
    // The short -o is matched apart from --output, as completion meets it under its own name.
    if (name == "--dictionary" || name == "--like-file" || name == "--output" || name == "-o") {
        return {Kind::File, {}};
    }
    if (name == "--engine") {
        static const std::vector<std::string_view> engines = {"google-2007", "wikipedia-ru",
                                                              "wiktionary-ru"};
        return {Kind::Choice, engines};
    }
    if (name == "--engine-file" || name == "--report") {
        return {Kind::File, {}};
    }
    if (name == "--voice-data") {
        return {Kind::Folder, {}};
    }
    return {Kind::Free, {}};
}
