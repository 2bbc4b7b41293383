// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Search engines as data: one profile a engine, a small text file that says how to ask the
// engine for a word and how to read its answer. Three are built in: google-2007 (the result
// page of the program's first engine, read by its three text markers through the browser
// strip: the default everywhere), wikipedia-ru and wiktionary-ru (the MediaWiki search API
// of Russian Wikipedia and Wiktionary, whose totalhits counts the pages that hold the exact
// form of the word). Users add their own as files "NAME.engine" in the engines folder of
// their data folder, or name one file on the tool's command line.
//
// The file: UTF-8 text, one "key = value" a line; blank lines and lines that begin with '#'
// are comments. Keys (those marked * may stand more than once):
//
//   name       the profile's name: ASCII letters, digits, '-', '_', '.' (required)
//   title      what the drop-down and the report's title call the engine (default: name)
//   meaning    what the count means, in a sentence (shown by --list-engines)
//   site       the engine's home page, scheme and host, for the report's link (default:
//              the scheme and host of request)
//   request    the address asked for; {word} stands for the word, {secret} for the key
//              (required). For a markers engine the word goes in as it is and the browser
//              encodes it; otherwise it is percent-encoded UTF-8.
//   method     GET (default) or POST
//   header*    "Name: value" sent with every request; {secret} may stand in the value
//   body       the body of a POST; {word} and {secret} go in escaped as in a JSON string
//   word       upper (default: the word as the scanner takes it, upper case) or lower
//   count      where the count is: "markers" (the result page's three text markers, read
//              through the browser strip), or a chain of steps separated by " | ":
//              "json POINTER" (a JSON pointer; the value a number or a string of digits),
//              "base64" (decode the text so far), "xml NAME [ATTRIBUTE=VALUE]" (the text of
//              the first such element)
//   not-found* an answer that means the word was not found: "status CODE" (the HTTP
//              status) or a chain as for count that finds something in the answer
//   not-a-count* a chain; an answer where it finds something is not the word's count (the
//              engine searched for something else), and the word is recorded as not found
//   error      a chain to an engine's error code in the answer; an answer that has one is
//              an error, never a count
//   wait-on    error codes (separated by spaces) that ask the program to wait and ask again
//   refusal*   for markers engines: "host TEXT", "path TEXT" or "page TEXT", a mark of the
//              engine's refusal page
//   pace       the least time between two requests, in milliseconds (200 at least and by
//              default; 60000 at most)
//   secret-env the environment variable that holds the user's key for {secret}
//   secret-file a file that holds the key, readable by the user alone (used when the
//              variable is not set)
//
// An address is https, or http to a loopback address (127.0.0.1, ::1, localhost) only.
// A profile with {secret} must name where the key comes from.

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One step of the way to a figure in an engine's answer.
struct CountStep {
    enum class Kind { Json, Base64, Xml };
    Kind kind = Kind::Json;
    std::string path;      // Json: the pointer; Xml: the element's name
    std::string attribute; // Xml: an attribute the element must have, or empty
    std::string value;     // Xml: the attribute's value
};
using CountChain = std::vector<CountStep>;

struct EngineProfile {
    std::string name;    // ASCII
    std::string title;   // Windows-1251
    std::string meaning; // Windows-1251
    std::string site;    // scheme and host, no trailing slash
    std::string request; // the template, UTF-8
    bool post = false;
    std::vector<std::pair<std::string, std::string>> headers; // UTF-8
    std::string body;                                         // UTF-8
    bool lowerCase = false;
    bool markers = false; // the result page's markers, through the browser strip
    CountChain count;
    std::vector<int> notFoundStatus;
    std::vector<CountChain> notFound;
    std::vector<CountChain> notACount;
    CountChain error;
    std::vector<std::string> waitOn;
    struct Refusal {
        std::string where; // "host", "path" or "page"
        std::string text;
    };
    std::vector<Refusal> refusals;
    std::chrono::milliseconds pace{200};
    std::string secretEnv;
    std::string secretFile;

    bool NeedsSecret() const;
    // The profile as the program's first engine was: google-2007.
    bool IsFirstEngine() const { return name == "google-2007"; }
};

// A profile file that cannot be read as one; what() names the line and what is wrong
// (UTF-8).
class EngineProfileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The least and greatest pace a profile may ask for.
inline constexpr std::chrono::milliseconds LeastPace{200};
inline constexpr std::chrono::milliseconds GreatestPace{60000};

// Reads a profile from the text of its file (UTF-8); throws EngineProfileError.
EngineProfile ParseEngineProfile(std::string_view text);

// The built-in profiles, the default first: google-2007, wikipedia-ru, wiktionary-ru.
const std::vector<EngineProfile>& BuiltInEngines();
// The profile of the default engine, google-2007.
const EngineProfile& DefaultEngine();

// The built-in profiles' files, as --list-engines and the documentation show them.
std::string_view BuiltInProfileText(std::string_view name);

// The user's engines folder: "engines" in the user's data folder.
std::filesystem::path UserEnginesFolder();

// The user's profiles in folder (files "*.engine", in the order of their names), and the
// errors of those that could not be read ("file: message"). A user's profile with the name
// of a built-in one is an error too: the built-in ones cannot be replaced.
struct UserEngines {
    std::vector<EngineProfile> profiles;
    std::vector<std::string> errors;
};
UserEngines ReadUserEngines(const std::filesystem::path& folder);

// Reads the profile file at path; throws EngineProfileError (its message names the file).
EngineProfile ReadEngineFile(const std::filesystem::path& path);

// profile with the scheme and host (and port) of its request and site replaced by origin
// ("http://127.0.0.1:8080"): only tests point an engine at a stand-in.
EngineProfile WithOrigin(EngineProfile profile, std::string_view origin);

// Whether address may be asked at all: https, or http to a loopback host.
bool AllowedAddress(std::string_view address);
