// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/completion/shellcompletion.h"

#include "cli/commands/commandtable.h"
#include "cli/completion/optionvalues.h"
#include "cli/io/helptexts.h"

#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

// One command as all three scripts need it, made afresh by Commands() each time a script is built.
struct CommandEntry {
    std::string_view name;
    std::string summary; // from the tool's help; empty when it names none
    CommandSyntax syntax;
};

// A name or value written into a script unquoted: letters, digits and - . = _ alone, so
// that no shell reads more into it.
std::string Word(std::string_view word) {
    for (const char c : word) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '=' || c == '_';
        // A character outside the set stops the script from being made with a logic_error, rather
        // than letting it into the script.
        if (!plain) {
            throw std::logic_error("not a plain word for a shell script: " + std::string(word));
        }
    }
    return std::string(word);
}

// Text in single quotes for any of the three shells.
std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        // Each single quote closes the quote, adds an escaped quote and reopens it: it's becomes
        // 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Space-separated words, each checked by Word, as a compgen -W list or a fish or zsh value list.
std::string Joined(const std::vector<std::string_view>& words) {
    std::string text;
    for (const std::string_view word : words) {
        if (!text.empty()) {
            text += ' ';
        }
        text += Word(word);
    }
    return text;
}

// The summary of a command in the tool's help: its line under "Commands:" and the lines
// indented below it, joined.
std::string Summary(std::string_view command) {
    const std::string_view help = ToolHelp();
    // The trailing space keeps a command from matching a longer name that begins with it, and the
    // leading newline and two spaces match only a line in the command list.
    const std::string start = "\n  " + std::string(command) + " ";
    std::size_t at = help.find(start);
    // A command the help does not list gets an empty summary; fish then writes no -d and zsh an
    // empty description.
    if (at == std::string_view::npos) {
        return {};
    }
    at += start.size();
    std::string summary;
    while (true) {
        const std::size_t end = help.find('\n', at);
        std::string_view line = help.substr(at, end - at);
        // find_first_not_of gives npos for a line of spaces alone, and the min clamps it so such a
        // line becomes empty.
        line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
        if (!summary.empty()) {
            summary += ' ';
        }
        summary += line;
        // A line that goes on is indented past the command names.
        if (end == std::string_view::npos || help.substr(end + 1, 4) != "    ") {
            break;
        }
        at = end + 1;
    }
    return summary;
}

// Commands come in the order CommandNames gives, and each script lists them in that order.
std::vector<CommandEntry> Commands() {
    std::vector<CommandEntry> commands;
    for (const std::string_view name : CommandNames()) {
        commands.push_back({name, Summary(name), CommandSyntaxOf(name)});
    }
    return commands;
}

std::vector<std::string_view> Names(const std::vector<CommandEntry>& commands) {
    std::vector<std::string_view> names;
    for (const CommandEntry& command : commands) {
        names.push_back(command.name);
    }
    return names;
}

// The options of a command whose values are of one kind, joined by "|" for a case label.
std::string CaseLabel(const std::vector<KnownOption>& options, OptionValues::Kind kind) {
    std::string label;
    for (const KnownOption& option : options) {
        if (ValuesOf(option).kind == kind) {
            if (!label.empty()) {
                label += '|';
            }
            label += Word(option.name);
        }
    }
    return label;
}

} // namespace

// The first word completes the command names, help, --help and --version; after help, only command
// names; otherwise the word after a valued option completes its value, and any other word an
// option or, where the command takes positionals, a file.
std::string BashCompletion() {
    using Kind = OptionValues::Kind;
    const std::vector<CommandEntry> commands = Commands();
    const std::string names = Joined(Names(commands));
    std::string script =
        R"(# bash completion for murmeli-cli, made from its command table when it was built.

# Files (-f) or folders (-d) that begin with the word being completed.
_murmeli_cli_files() {
    local IFS=$'\n'
    COMPREPLY=($(compgen "$1" -- "$cur"))
    compopt -o filenames 2>/dev/null || true
}

_murmeli_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev= command=${COMP_WORDS[1]} options= files=0
    COMPREPLY=()
    if ((COMP_CWORD == 1)); then
        COMPREPLY=($(compgen -W ')" +
        names + R"( help --help --version' -- "$cur"))
        return 0
    fi
    if [[ $command == help ]]; then
        ((COMP_CWORD == 2)) && COMPREPLY=($(compgen -W ')" +
        names + R"(' -- "$cur"))
        return 0
    fi
    prev=${COMP_WORDS[COMP_CWORD - 1]}
    # bash splits "--option=value" at the "=".
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = ]] && ((COMP_CWORD > 2)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi
    case $command in
)";
    for (const CommandEntry& command : commands) {
        const std::vector<KnownOption>& options = command.syntax.options;
        script += "    " + Word(command.name) + ")\n        case $prev in\n";
        for (const KnownOption& option : options) {
            const OptionValues values = ValuesOf(option);
            // Each option with choices gets its own case, as their lists differ; the file, folder
            // and free options share one label per kind.
            if (values.kind == Kind::Choice) {
                script += "        " + Word(option.name) + ") COMPREPLY=($(compgen -W '" +
                          Joined(values.choices) + "' -- \"$cur\")); return 0 ;;\n";
            }
        }
        // An option that takes no value appears under no label, so after it the script falls
        // through to the options or files below.
        for (const auto& [kind, action] :
             {std::pair{Kind::File, "_murmeli_cli_files -f; return 0"},
              std::pair{Kind::Folder, "_murmeli_cli_files -d; return 0"},
              std::pair{Kind::Free, "return 0"}}) {
            const std::string label = CaseLabel(options, kind);
            if (!label.empty()) {
                script += "        " + label + ") " + action + " ;;\n";
            }
        }
        std::vector<std::string_view> optionNames;
        for (const KnownOption& option : options) {
            optionNames.push_back(option.name);
        }
        // Every command's option list also offers --help.
        optionNames.push_back("--help");
        script += "        esac\n        options='" + Joined(optionNames) + "'\n";
        // files=1 for a command that takes positionals, so a word not beginning with - completes
        // as a file name.
        script += "        files=" + std::to_string(command.syntax.maxPositionals > 0 ? 1 : 0) +
                  "\n        ;;\n";
    }
    // An unknown command completes nothing.
    script += R"(    *) return 0 ;;
    esac
    if [[ $cur == -* ]] || ((files == 0)); then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    else
        _murmeli_cli_files -f
    fi
    return 0
}
complete -F _murmeli_cli murmeli-cli
)";
    return script;
}

namespace {

// The _arguments word of one option for zsh: its name, how its value follows, what completes it.
std::string ZshArgument(const KnownOption& option) {
    using Kind = OptionValues::Kind;
    const OptionValues values = ValuesOf(option);
    const std::string name = Word(option.name);
    // A long option's value follows it or comes after "="; -o's follows it.
    const std::string head = name + (name.starts_with("--") ? "=" : "+");
    switch (values.kind) {
    case Kind::None:
        return Quoted(name);
    case Kind::Free:
        return Quoted(head + ":value: ");
    case Kind::Choice:
        return Quoted(head + ":" + name.substr(2) + ":(" + Joined(values.choices) + ")");
    case Kind::File:
        return Quoted(head + ":file:_files");
    case Kind::Folder:
        return Quoted(head + ":folder:_files -/");
    }
    return {};
}

// The case of one command in the zsh script: its options and its files.
std::string ZshCommandCase(const CommandEntry& command) {
    // For a command with one flag and positionals: the name, then _arguments with the flag,
    // '--help' and '*:file:_files', ended by ";;".
    std::string script = Word(command.name) + ")\n    _arguments";
    for (const KnownOption& option : command.syntax.options) {
        script += " \\\n        " + ZshArgument(option);
    }
    script += " \\\n        '--help'";
    if (command.syntax.maxPositionals > 0) {
        script += " \\\n        '*:file:_files'";
    }
    script += "\n    ;;\n";
    return script;
}

} // namespace

std::string ZshCompletion() {
    const std::vector<CommandEntry> commands = Commands();
    std::string script = R"(#compdef murmeli-cli
# zsh completion for murmeli-cli, made from its command table when it was built.

local -a commands
commands=(
)";
    for (const CommandEntry& command : commands) {
        // The name passes Word, while the summary is free text and goes in quotes; name and
        // summary are split at the first colon by _describe.
        script += "    " + Quoted(std::string(command.name) + ":" + command.summary) + "\n";
    }
    script += "    'help:the options of a command'\n)\n";
    // shift words and CURRENT-- drop the tool's name, so each command's _arguments sees the
    // command as the first word.
    script += R"(if ((CURRENT == 2)); then
    if [[ $PREFIX == -* ]]; then
        compadd -- --help --version
    else
        _describe -t commands 'murmeli-cli command' commands
    fi
    return
fi
local command=$words[2]
shift words
((CURRENT--))
case $command in
help) ((CURRENT == 2)) && _describe -t commands 'murmeli-cli command' commands ;;
)";
    for (const CommandEntry& command : commands) {
        script += ZshCommandCase(command);
    }
    script += "esac\n";
    return script;
}

std::string FishCompletion() {
    using Kind = OptionValues::Kind;
    const std::vector<CommandEntry> commands = Commands();
    const std::string names = Joined(Names(commands));
    std::string script = "# fish completion for murmeli-cli, made from its command table when it "
                         "was built.\n\ncomplete -c murmeli-cli -f\n";
    const std::string top = "complete -c murmeli-cli -n __fish_use_subcommand";
    for (const CommandEntry& command : commands) {
        script += top + " -a " + Word(command.name) +
                  (command.summary.empty() ? "" : " -d " + Quoted(command.summary)) + "\n";
    }
    script += top + " -a help -d 'the options of a command'\n";
    script += top + " -l help -d 'the commands'\n";
    script += top + " -l version -d 'the version'\n";
    script += "complete -c murmeli-cli -n '__fish_seen_subcommand_from help' -a '" + names + "'\n";
    for (const CommandEntry& command : commands) {
        const std::string when =
            "complete -c murmeli-cli -n '__fish_seen_subcommand_from " + Word(command.name) + "'";
        for (const KnownOption& option : command.syntax.options) {
            const OptionValues values = ValuesOf(option);
            const std::string name = Word(option.name);
            script +=
                when + (name.starts_with("--") ? " -l " + name.substr(2) : " -s " + name.substr(1));
            switch (values.kind) {
            case Kind::None:
                break;
            case Kind::Free:
                // -x requires a value and offers no files, so a free value completes nothing.
                script += " -x";
                break;
            case Kind::Choice:
                script += " -x -a '" + Joined(values.choices) + "'";
                break;
            case Kind::File:
                // -r requires a value and -F offers files for it.
                script += " -r -F";
                break;
            case Kind::Folder:
                script += " -x -a '(__fish_complete_directories)'";
                break;
            }
            script += "\n";
        }
        script += when + " -l help\n";
        if (command.syntax.maxPositionals > 0) {
            // Commands that take positionals complete file names for their plain words.
            script += when + " -F\n";
        }
    }
    return script;
}
