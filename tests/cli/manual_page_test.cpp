// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page murmeli-cli(1), in English and in Russian, against the command table:
// every command has a section of its own, and every option a command accepts (asked of the
// command itself) is named in that section, so that an option added to a command and not to
// a page fails here. The Russian pages of both programs name every option their English
// pages name. The pages are the ones the build makes and installs.

#include "cli/commands/commandtable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The pages as the build makes them: "murmeli-cli.1", "ru/murmeli-cli.1", ...
std::string PagePath(std::string_view name) {
    return std::string(MURMELI_MAN_FOLDER) + "/" + std::string(name);
}

std::string ReadPage(const std::string& path = PagePath("murmeli-cli.1")) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The page's text without the font changes and zero-width marks that roff puts into it.
std::string PlainText(std::string_view roff) {
    std::string text;
    for (std::size_t i = 0; i < roff.size(); ++i) {
        if (roff.substr(i, 2) == "\\f" && i + 2 < roff.size()) {
            i += 2;
        } else if (roff.substr(i, 2) == "\\&" || roff.substr(i, 2) == "\\-") {
            text += roff[i + 1] == '-' ? "-" : "";
            ++i;
        } else {
            text += roff[i];
        }
    }
    return text;
}

// The part of the page under the subsection heading ".SS name", up to the next heading;
// empty when there is none.
std::string Section(const std::string& page, std::string_view name) {
    for (const std::string& heading :
         {".SS " + std::string(name) + "\n", ".SS \"" + std::string(name) + "\"\n"}) {
        const std::size_t start = page.find(heading);
        if (start == std::string::npos) {
            continue;
        }
        const std::size_t end =
            std::min(page.find("\n.SS ", start + 1), page.find("\n.SH ", start + 1));
        return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    return {};
}

// Whether the text names the option as a whole word: "--length" is not found in
// "--min-length" nor in "--length-x".
bool Names(const std::string& text, std::string_view option) {
    const auto inName = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-';
    };
    for (std::size_t at = text.find(option); at != std::string::npos;
         at = text.find(option, at + 1)) {
        const std::size_t end = at + option.size();
        if ((at == 0 || !inName(text[at - 1])) && (end == text.size() || !inName(text[end]))) {
            return true;
        }
    }
    return false;
}

// The options of a command its section of the page does not name.
std::vector<std::string> Unnamed(const std::string& page, std::string_view command) {
    const std::string section = PlainText(Section(page, command));
    std::vector<std::string> missing;
    for (const KnownOption& option : CommandSyntaxOf(command).options) {
        if (!Names(section, option.name)) {
            missing.emplace_back(option.name);
        }
    }
    return missing;
}

// The tool's page in each language, with the headings of its sections in that language.
struct Language {
    const char* page;
    std::vector<std::string> headings;
};

const std::vector<Language>& Languages() {
    static const std::vector<Language> languages = {
        {"murmeli-cli.1",
         {"COMMANDS", "EXAMPLES", "EXIT STATUS", "ENVIRONMENT", "FILES", "SEE ALSO"}},
        {"ru/murmeli-cli.1",
         {"КОМАНДЫ", "ПРИМЕРЫ", "КОД ВОЗВРАТА", "ОКРУЖЕНИЕ", "ФАЙЛЫ", "СМОТРИТЕ ТАКЖЕ"}},
    };
    return languages;
}

TEST(ManualPage, NamesEveryOptionOfEveryCommandInItsSection) {
    for (const Language& language : Languages()) {
        SCOPED_TRACE(language.page);
        const std::string page = ReadPage(PagePath(language.page));
        ASSERT_FALSE(page.empty()) << "no page at " << PagePath(language.page);
        for (const std::string_view command : CommandNames()) {
            SCOPED_TRACE(std::string(command));
            EXPECT_FALSE(Section(page, command).empty()) << "the page has no section for it";
            EXPECT_FALSE(CommandSyntaxOf(command).options.empty());
            EXPECT_EQ(Unnamed(page, command), std::vector<std::string>{});
        }
    }
}

TEST(ManualPage, HasTheSectionsAUserLooksFor) {
    for (const Language& language : Languages()) {
        SCOPED_TRACE(language.page);
        std::string page = ReadPage(PagePath(language.page));
        // A heading of two words may be in quotes.
        std::erase(page, '"');
        for (const std::string& heading : language.headings) {
            EXPECT_NE(page.find("\n.SH " + heading + "\n"), std::string::npos) << heading;
        }
        const std::string text = PlainText(page);
        for (const std::string_view variable :
             {"MURMELI_SPEAK_HANG_SECONDS", "XDG_DATA_HOME", "HOME"}) {
            EXPECT_TRUE(Names(text, variable)) << variable;
        }
    }
}

// The options a page names ("--words", "-o"), in the order they first come.
std::vector<std::string> OptionsNamed(const std::string& text) {
    std::vector<std::string> options;
    const auto inName = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    };
    for (std::size_t at = text.find('-'); at != std::string::npos; at = text.find('-', at + 1)) {
        const bool starts = at == 0 || text[at - 1] == ' ' || text[at - 1] == '\n' ||
                            text[at - 1] == '(' || text[at - 1] == '[';
        const std::size_t dashes = text.compare(at, 2, "--") == 0 ? 2 : 1;
        if (!starts || at + dashes >= text.size() ||
            !(text[at + dashes] >= 'a' && text[at + dashes] <= 'z')) {
            continue;
        }
        std::size_t end = at + dashes;
        while (end < text.size() && inName(text[end])) {
            ++end;
        }
        std::string option = text.substr(at, end - at);
        if (std::find(options.begin(), options.end(), option) == options.end()) {
            options.push_back(std::move(option));
        }
        at = end - 1;
    }
    return options;
}

TEST(ManualPage, RussianPagesNameEveryOptionTheEnglishOnesName) {
    for (const std::string_view program : {"murmeli.1", "murmeli-cli.1"}) {
        SCOPED_TRACE(std::string(program));
        const std::string english = PlainText(ReadPage(PagePath(program)));
        const std::string russian = PlainText(ReadPage(PagePath("ru/" + std::string(program))));
        ASSERT_FALSE(english.empty());
        ASSERT_FALSE(russian.empty());
        std::vector<std::string> missing;
        for (const std::string& option : OptionsNamed(english)) {
            if (!Names(russian, option)) {
                missing.push_back(option);
            }
        }
        EXPECT_EQ(missing, std::vector<std::string>{});
        EXPECT_FALSE(OptionsNamed(english).empty());
    }
}

// What counts as an option named: a word that starts with one or two dashes and a letter;
// hyphens inside words, negative numbers and a lone dash do not.
TEST(ManualPage, OptionsNamedAreTheWordsThatStartWithADash) {
    EXPECT_EQ(OptionsNamed("--words N, -o FILE (-platform NAME) [--no-cache]\n--words again; "
                           "pseudo-words, -1.96, - and --, x --a-b2"),
              (std::vector<std::string>{"--words", "-o", "-platform", "--no-cache", "--a-b2"}));
    EXPECT_EQ(OptionsNamed(PlainText("\\fB\\-\\-help\\fR \\-\\-version")),
              (std::vector<std::string>{"--help", "--version"}));
}

// The check itself, on small pages: an option named only in another command's section,
// or only as part of a longer option, counts as missing.
TEST(ManualPage, CheckFindsAnOptionMissingFromItsSection) {
    const std::string_view command = "pseudowords";
    std::string all = ".SS pseudowords\n";
    for (const KnownOption& option : CommandSyntaxOf(command).options) {
        all += "\\fB" + std::string(option.name) + "\\fR\n";
    }
    struct Case {
        std::string page;
        std::vector<std::string> missing;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {all, {}, {"--length", "--like", "--like-file"}},
        {".SS pseudowords\n\\fB--min-length\\fR \\fI--like-file\\fR\n.SS match\n--length\n",
         {"--length", "--like", "--count"},
         {"--min-length", "--like-file"}},
        {".SS match\n--length\n", {"--length"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const std::vector<std::string> missing = Unnamed(c.page, command);
        for (const std::string& option : c.missing) {
            EXPECT_NE(std::find(missing.begin(), missing.end(), option), missing.end()) << option;
        }
        for (const std::string& option : c.named) {
            EXPECT_EQ(std::find(missing.begin(), missing.end(), option), missing.end()) << option;
        }
        EXPECT_EQ(missing.empty(), c.missing.empty());
    }
}

} // namespace
