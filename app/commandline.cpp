// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"

#include "dictionary/wordlistversion.h"
#include "text/programfiles.h"

#include <array>
#include <string_view>

namespace {

// Qt's standard command-line options (QGuiApplication and QApplication), given with one
// dash or two; the first group takes a value, as the next argument or after "=".
constexpr std::array<std::string_view, 13> QtOptionsWithValue = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "qmljsdebugger"};
// These options take no value. Written with "=value", they are reported as unknown.
constexpr std::array<std::string_view, 5> QtOptionsAlone = {"reverse", "widgetcount", "nograb",
                                                            "dograb", "sync"};

// A linear scan, which is enough for the handful of names in each table.
template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::string_view known : names) {
        if (known == name) {
            return true;
        }
    }
    return false;
}

} // namespace

CommandLine CommandLine::Read(int argc, const char* const* argv) {
    // Arguments are read in order and the first decision wins: "murmeli --help -x" prints help,
    // while "murmeli -x --help" is a usage error.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            return {Action::Help, {}};
        }
        if (arg == "--version") {
            return {Action::Version, {}};
        }
        // A lone "-" or any argument that does not start with a dash is rejected.
        if (arg.size() < 2 || arg[0] != '-') {
            return {Action::Usage, "unexpected argument '" + std::string(arg) + "'"};
        }
        // One or two leading dashes are stripped, so "---style" leaves the name "-style", which
        // matches no option.
        std::string_view name = arg.substr(arg.starts_with("--") ? 2 : 1);
        const std::size_t equals = name.find('=');
        const bool valueGiven = equals != std::string_view::npos;
        // When there is no '=', equals is npos and the whole name is kept.
        name = name.substr(0, equals);
        if (Contains(QtOptionsWithValue, name)) {
            // Without "=", the value is the next argument, which i skips. So "-style Fusion"
            // consumes "Fusion", and a trailing "-style" is an error.
            if (!valueGiven && ++i >= argc) {
                return {Action::Usage, "option " + std::string(arg) + " needs a value"};
            }
        } else if (!Contains(QtOptionsAlone, name) || valueGiven) {
            return {Action::Usage, "unknown option " + std::string(arg)};
        }
    }
    // A default CommandLine means Run with no error.
    return {};
}

std::string WindowHelpText() {
    return R"(Usage: murmeli [OPTION]...

Murmeli imitates glossolalia: it generates Russian-looking pseudo-language
prose and rhymed verse from two editable letter sets, then measures how many of the
pseudo-words are real Russian words, against its word list or by asking a web search
engine word by word. The window's interface is Russian. The same generators and the
word list statistic are on the command line in murmeli-cli(1).

Options:
  -h, --help     show this help and exit
      --version  show the version and exit

Qt's standard options (such as -platform NAME or -style NAME) are passed to Qt.

Files:
  The word list dic.txt and the search report results.htm are kept beside the
  program while a dic.txt stands there and its folder is writable; a word removed
  from the list there rewrites it. Installed, the program reads the user's own
  ~/.local/share/murmeli/dic.txt when there is one (a removal rewrites it), else
  the shared PREFIX/share/murmeli/dic.txt, which is never written: the words
  removed from it are kept in ~/.local/share/murmeli/removed.txt and left out
  whenever it is read. The report goes to ~/.local/share/murmeli
  ($XDG_DATA_HOME/murmeli when XDG_DATA_HOME is set). murmeli-cli wordlist shows,
  removes, restores and resets these words.

Exit status: 0 success, 1 no display could be opened (the message names what is
missing and how to run the program: xvfb-run murmeli, or ssh -X), 2 usage error.
)";
}

// MURMELI_VERSION is joined to the neighbouring literals at compile time. The second line
// describes the word list found in the program's folder or in the user's data folder.
std::string WindowVersionText() {
    return "murmeli " MURMELI_VERSION "\n" +
           WordListVersionLine(ProgramFiles(ProgramFolder(), UserDataFolder()));
}

// The three lines end with a line end, ready to be written out as they are.
std::string WindowUsageText(const std::string& error) {
    return "murmeli: " + error + "\nUsage: murmeli [OPTION]...\nTry 'murmeli --help'.\n";
}
