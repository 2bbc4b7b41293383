// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tool's messages in the user's language. The messages are written in English in the
// code, each through Tr (UTF-8, for the command line) or QTr (a QString), with a context
// and, where a count goes in, the count n for "%n" and the plural forms. UseLanguage loads
// the catalogue of a language once, at start; with none loaded, or a message it lacks,
// the English text is the answer. lupdate finds the messages under the names Tr and QTr
// (translations/CMakeLists.txt) and keeps them in translations/murmeli_<language>.ts.
//
// The language comes from the environment as gettext reads it: the first of LC_ALL,
// LC_MESSAGES and LANG that is set names the locale; unless that is C or POSIX, LANGUAGE
// (a list such as "ru:en") comes before it. Only the messages change: the words, numbers
// and names of the output, the options and the exit statuses are the same in every
// language.

#include <QString>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

// The message in the chosen language, UTF-8; "%n" becomes n where n >= 0.
std::string Tr(const char* context, const char* source, const char* disambiguation = nullptr,
               int n = -1);
QString QTr(const char* context, const char* source, const char* disambiguation = nullptr,
            int n = -1);

// The text with "%1", "%2", ... replaced by the arguments in one pass (an argument holding
// "%2" stays as it is), byte for byte: a file's name keeps its own bytes.
std::string Args(std::string_view text, std::initializer_list<std::string_view> args);

// The language the environment asks for, as a catalogue's name ("ru"), or "" for English.
// getenv is the environment (std::getenv by default; tests pass their own).
std::string ChosenLanguage(const std::function<const char*(const char*)>& getenv);
std::string ChosenLanguage();

// Loads the catalogue of the language (":/translations/murmeli_<language>.qm", built into
// the program) and, where installed, Qt's own; false where the program has none for it,
// and the messages stay English.
bool UseLanguage(const std::string& language);

// The language whose catalogue is in use ("" for English).
const std::string& LanguageInUse();

// The system's text for an error number in the language in use: the C library's own
// translation where its locale is installed, else its English text.
std::string SystemErrorText(int error);
