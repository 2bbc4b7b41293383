// SPDX-License-Identifier: GPL-3.0-or-later
#include "websearch/engineprofile.h"

#include "text/cp1251.h"
#include "text/programfiles.h"
#include "text/translation.h"

#include <QUrl>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// The built-in profiles use the same "key = value" form as a user's .engine file, and
// BuiltInEngines parses them on its first call. "count = markers" reads the result page by its
// text markers instead of through a chain.
constexpr std::string_view Google2007 =
    R"(# The result page of the program's first engine, read by its three text markers
# through the browser strip: "Результаты" ... "из примерно" (or "из") ... "для" WORD.
name = google-2007
title = Google
meaning = результаты поиска (счёт со страницы результатов по трём меткам; формат 2007 года)
site = https://www.google.com
request = https://www.google.com/search?q={word}
count = markers
pace = 200
)";

// The request asks for totalhits and rewrittenquery. count reads totalhits, a rewrittenquery makes
// the word not found, and the error codes maxlag and ratelimited ask to wait.
constexpr std::string_view WikipediaRu =
    R"(# Russian Wikipedia through the MediaWiki search API: the number of articles whose
# text holds the exact form of the word (case, ё/е and the stress mark folded).
name = wikipedia-ru
title = Русская Википедия
meaning = статьи Русской Википедии, в тексте которых есть точная форма слова (totalhits)
site = https://ru.wikipedia.org
request = https://ru.wikipedia.org/w/api.php?action=query&list=search&srsearch=%22{word}%22&srnamespace=0&srwhat=text&srinfo=totalhits%7Csuggestion%7Crewrittenquery&srprop=&srlimit=1&format=json&formatversion=2&maxlag=5
header = Accept: application/json
count = json /query/searchinfo/totalhits
not-a-count = json /query/searchinfo/rewrittenquery
error = json /error/code
wait-on = maxlag ratelimited
pace = 1000
)";

// The same reading as the Wikipedia profile, against the Wiktionary site.
constexpr std::string_view WiktionaryRu =
    R"(# Russian Wiktionary through the MediaWiki search API: the number of entries whose
# text holds the exact form of the word (case, ё/е and the stress mark folded).
name = wiktionary-ru
title = Русский Викисловарь
meaning = статьи Русского Викисловаря, в тексте которых есть точная форма слова (totalhits)
site = https://ru.wiktionary.org
request = https://ru.wiktionary.org/w/api.php?action=query&list=search&srsearch=%22{word}%22&srnamespace=0&srwhat=text&srinfo=totalhits%7Csuggestion%7Crewrittenquery&srprop=&srlimit=1&format=json&formatversion=2&maxlag=5
header = Accept: application/json
count = json /query/searchinfo/totalhits
not-a-count = json /query/searchinfo/rewrittenquery
error = json /error/code
wait-on = maxlag ratelimited
pace = 1000
)";

// Trims spaces, tabs and carriage returns, so a file with CRLF line ends reads the same as one
// with LF. Newlines need no trimming, because lines are split at them before this is called.
std::string Trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// Splits at any whitespace the stream skips, so runs of spaces give no empty words.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    return words;
}

[[noreturn]] void Fail(int line, const std::string& what) {
    throw EngineProfileError(
        line > 0 ? Args(Tr("engine", "line %1: %2"), {std::to_string(line), what}) : what);
}

// The title and meaning are kept in Windows-1251, the form they are shown in.
std::string Cp(const std::string& utf8) {
    return ToCp1251(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

// Steps are split into words, so a JSON pointer or an XML name cannot hold a space.
CountStep ParseStep(const std::string& text, int line) {
    const std::vector<std::string> words = Words(text);
    if (words.empty()) {
        Fail(line, Tr("engine", "an empty step"));
    }
    CountStep step;
    if (words[0] == "json" && words.size() == 2) {
        step.kind = CountStep::Kind::Json;
        step.path = words[1];
        // The path here is one non-empty word, and it must start with '/'. A pointer of just "/"
        // names the member whose key is empty.
        if (!step.path.empty() && step.path.front() != '/') {
            Fail(line, Args(Tr("engine", "a JSON pointer begins with '/': %1"), {step.path}));
        }
        return step;
    }
    if (words[0] == "base64" && words.size() == 1) {
        step.kind = CountStep::Kind::Base64;
        return step;
    }
    if (words[0] == "xml" && (words.size() == 2 || words.size() == 3)) {
        step.kind = CountStep::Kind::Xml;
        step.path = words[1];
        if (words.size() == 3) {
            const std::size_t equals = words[2].find('=');
            // equals == 0 refuses an empty attribute name. An empty value, as in "class=", is
            // allowed and matches an empty or missing attribute.
            if (equals == std::string::npos || equals == 0) {
                Fail(line,
                     Args(Tr("engine", "an XML step's attribute is NAME=VALUE: %1"), {words[2]}));
            }
            step.attribute = words[2].substr(0, equals);
            step.value = words[2].substr(equals + 1);
        }
        return step;
    }
    Fail(line,
         Args(Tr("engine",
                 "a step is \"json POINTER\", \"base64\" or \"xml NAME [ATTRIBUTE=VALUE]\": %1"),
              {text}));
}

// Steps are separated by " | " with a space on each side; a '|' without spaces is part of the word
// it touches. For example, "json /data | base64 | xml count" gives three steps.
CountChain ParseChain(const std::string& text, int line) {
    CountChain chain;
    std::size_t at = 0;
    while (true) {
        const std::size_t bar = text.find(" | ", at);
        chain.push_back(
            ParseStep(text.substr(at, bar == std::string::npos ? bar : bar - at), line));
        if (bar == std::string::npos) {
            break;
        }
        at = bar + 3;
    }
    return chain;
}

// A name is 1 to 64 ASCII letters, digits, '-', '_' and '.'. These are the only characters it may
// hold, because ReadUserEngines compares names and clashes are refused.
bool ValidName(std::string_view name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.';
    });
}

// 127.0.0.0/8, ::1 or localhost.
bool IsLoopback(const std::string& host) {
    // Only the exact texts "localhost" and "::1" are taken by name. The host comes from
    // QUrl::host, which gives an IPv6 address without brackets.
    if (host == "localhost" || host == "::1") {
        return true;
    }
    int parts = 0;
    std::size_t at = 0;
    while (at <= host.size()) {
        const std::size_t dot = std::min(host.find('.', at), host.size());
        const std::string part = host.substr(at, dot - at);
        if (part.empty() || part.size() > 3 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            std::stoi(part) > 255 || (parts == 0 && part != "127")) {
            return false;
        }
        ++parts;
        at = dot + 1;
    }
    return parts == 4;
}

// Tab is the only control character allowed; DEL counts as a control character.
bool HasControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f;
    });
}

std::string OriginOf(const std::string& address) {
    const QUrl url(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())));
    QUrl origin;
    origin.setScheme(url.scheme());
    origin.setHost(url.host());
    origin.setPort(url.port());
    return origin.toString(QUrl::FullyEncoded).toStdString();
}

} // namespace

// True when {secret} appears in the address, the body or any header value; header names are not
// searched.
bool EngineProfile::NeedsSecret() const {
    const auto holds = [](const std::string& text) {
        return text.find("{secret}") != std::string::npos;
    };
    return holds(request) || holds(body) ||
           std::any_of(headers.begin(), headers.end(),
                       [&](const auto& header) { return holds(header.second); });
}

// https may go to any host, and plain http only to a loopback host. Every other scheme is refused,
// and so is an address without a host, such as a relative one.
bool AllowedAddress(std::string_view address) {
    const QUrl url(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())));
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("https")) {
        return true;
    }
    if (scheme != QStringLiteral("http")) {
        return false;
    }
    return IsLoopback(url.host().toLower().toStdString());
}

namespace {

// A header line's value: "Name: value".
void AddHeader(EngineProfile& profile, const std::string& value, int number) {
    // The first colon separates the name from the value, so the value may hold further colons; an
    // empty name is refused.
    const std::size_t colon = value.find(':');
    if (colon == std::string::npos || colon == 0) {
        Fail(number, Tr("engine", "a header is \"Name: value\""));
    }
    profile.headers.emplace_back(Trimmed(std::string_view(value).substr(0, colon)),
                                 Trimmed(std::string_view(value).substr(colon + 1)));
}

// A not-found line's value: an HTTP status, or a chain that finds "nothing found".
void AddNotFound(EngineProfile& profile, const std::string& value, int number) {
    const std::vector<std::string> words = Words(value);
    if (words.size() == 2 && words[0] == "status") {
        int status = 0;
        // A value stoi cannot start to read leaves status at 0, which the range check below
        // refuses.
        try {
            status = std::stoi(words[1]);
        } catch (const std::exception&) {
        }
        if (status < 200 || status > 599) {
            Fail(number, Args(Tr("engine", "an HTTP status is 200 to 599: %1"), {words[1]}));
        }
        profile.notFoundStatus.push_back(status);
    } else {
        // Any other value is parsed as a chain, so "status" with a missing or extra word fails as
        // a step.
        profile.notFound.push_back(ParseChain(value, number));
    }
}

// A refusal line's value: "host TEXT", "path TEXT" or "page TEXT".
void AddRefusal(EngineProfile& profile, const std::string& value, int number) {
    const std::vector<std::string> words = Words(value);
    if (words.size() < 2 || (words[0] != "host" && words[0] != "path" && words[0] != "page")) {
        Fail(number, Tr("engine", "a refusal is \"host TEXT\", \"path TEXT\" or \"page TEXT\""));
    }
    // The text is the rest of the value after the kind's word, trimmed, so its inner spaces stay:
    // "page Access denied" gives the kind page and the text "Access denied".
    profile.refusals.push_back({words[0], Trimmed(value.substr(words[0].size()))});
}

// The least time between two requests, in milliseconds.
void SetPace(EngineProfile& profile, const std::string& value, int number) {
    // -1 marks a value that is not wholly a number. That covers text left after the digits, as
    // well as stoll throwing on no digits or on overflow.
    long long ms = -1;
    try {
        std::size_t used = 0;
        ms = std::stoll(value, &used);
        if (used != value.size()) {
            ms = -1;
        }
    } catch (const std::exception&) {
    }
    if (ms < LeastPace.count() || ms > GreatestPace.count()) {
        Fail(number, Args(Tr("engine", "the pace is 200 to 60000 milliseconds: %1"), {value}));
    }
    profile.pace = std::chrono::milliseconds(ms);
}

// The name of the environment variable that holds the key.
void SetSecretEnv(EngineProfile& profile, const std::string& value, int number) {
    if (value.empty() || !std::all_of(value.begin(), value.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                   c == '_';
        })) {
        Fail(number, Tr("engine", "an environment variable's name is letters, digits and '_'"));
    }
    profile.secretEnv = value;
}

// One "key = value" line of a profile (line number, for the messages).
void SetKey(EngineProfile& profile, bool& haveCount, const std::string& key,
            const std::string& value, int number) {
    // Keys may repeat. A later line replaces a single value such as name, request, count, error or
    // wait-on, while header, not-found, not-a-count and refusal lines add up.
    if (key == "name") {
        if (!ValidName(value)) {
            Fail(number, Args(Tr("engine", "a name is ASCII letters, digits, '-', '_' and '.': %1"),
                              {value}));
        }
        profile.name = value;
    } else if (key == "title") {
        profile.title = Cp(value);
    } else if (key == "meaning") {
        profile.meaning = Cp(value);
    } else if (key == "site") {
        profile.site = value;
    } else if (key == "request") {
        profile.request = value;
    } else if (key == "method") {
        if (value != "GET" && value != "POST") {
            Fail(number, Args(Tr("engine", "the method is GET or POST: %1"), {value}));
        }
        profile.post = value == "POST";
    } else if (key == "header") {
        AddHeader(profile, value, number);
    } else if (key == "body") {
        profile.body = value;
    } else if (key == "word") {
        if (value != "upper" && value != "lower") {
            Fail(number, Args(Tr("engine", "word is upper or lower: %1"), {value}));
        }
        profile.lowerCase = value == "lower";
    } else if (key == "count") {
        haveCount = true;
        profile.markers = value == "markers";
        if (!profile.markers) {
            profile.count = ParseChain(value, number);
        }
    } else if (key == "not-found") {
        AddNotFound(profile, value, number);
    } else if (key == "not-a-count") {
        profile.notACount.push_back(ParseChain(value, number));
    } else if (key == "error") {
        profile.error = ParseChain(value, number);
    } else if (key == "wait-on") {
        // The wait-on codes are compared as whole words with the text the error chain finds.
        profile.waitOn = Words(value);
    } else if (key == "refusal") {
        AddRefusal(profile, value, number);
    } else if (key == "pace") {
        SetPace(profile, value, number);
    } else if (key == "secret-env") {
        SetSecretEnv(profile, value, number);
    } else if (key == "secret-file") {
        profile.secretFile = value;
    } else {
        Fail(number, Args(Tr("engine", "unknown key \"%1\""), {key}));
    }
}

// The checks of a whole profile, once every line is read; the site made its origin and the
// title the name where none is given.
void CheckWhole(EngineProfile& profile, bool haveCount) {
    // These checks run after every line is read, so the keys may come in any order.
    if (profile.name.empty()) {
        Fail(0, Tr("engine", "no name"));
    }
    if (profile.request.empty()) {
        Fail(0, Tr("engine", "no request address"));
    }
    if (!haveCount) {
        Fail(0, Tr("engine", "no count: say where the answer holds it"));
    }
    if (!AllowedAddress(profile.request)) {
        Fail(0, Tr("engine",
                   "the request address is neither https nor http to this computer (127.0.0.1)"));
    }
    // With no site, the request address stands in; either way only the origin is kept below.
    if (profile.site.empty()) {
        profile.site = profile.request;
    } else if (!AllowedAddress(profile.site)) {
        Fail(0, Tr("engine", "the site is neither https nor http to this computer (127.0.0.1)"));
    }
    // Scheme and host only, encoded: the report links it as it stands.
    profile.site = OriginOf(profile.site);
    if (profile.title.empty()) {
        profile.title = profile.name;
    }
    // A markers engine is fetched as a page through the browser, so it can carry no method,
    // header, body or key.
    if (profile.markers && (profile.post || !profile.headers.empty() || profile.NeedsSecret())) {
        Fail(0,
             Tr("engine",
                "a markers engine is asked through the browser: no method, header, body or key"));
    }
    // A profile that uses {secret} must say at least one place the key comes from.
    if (profile.NeedsSecret() && profile.secretEnv.empty() && profile.secretFile.empty()) {
        Fail(0,
             Tr("engine",
                "{secret} is used, but neither secret-env nor secret-file says where the key is"));
    }
    // A body with the default GET method is refused here.
    if (!profile.post && !profile.body.empty()) {
        Fail(0, Tr("engine", "a body is sent with POST only"));
    }
}

} // namespace

EngineProfile ParseEngineProfile(std::string_view text) {
    // The same 64 KB bound as ReadEngineFile, so text passed in directly is held to it too.
    if (text.size() > 64 * 1024) {
        Fail(0, Tr("engine", "the file is larger than 64 KB"));
    }
    EngineProfile profile;
    bool haveCount = false;
    int number = 0;
    std::size_t at = 0;
    // at <= size lets a last line without a newline be read; text ending in '\n' gives one more
    // empty line, which is skipped. number counts every line, blank and comment lines included, so
    // messages match the file's own line numbers.
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = Trimmed(text.substr(at, end - at));
        at = end + 1;
        ++number;
        // A line is a comment only when '#' starts the trimmed line; a '#' further on is part of
        // the value.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // Text that does not come back the same from a round trip is not UTF-8.
        if (HasControl(line) ||
            QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())).toUtf8() !=
                QByteArray::fromStdString(line)) {
            Fail(number, Tr("engine", "not UTF-8 text"));
        }
        // Only the first '=' splits the line, so a value may hold '=', as the request addresses'
        // query strings do.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            Fail(number, Tr("engine", "not \"key = value\""));
        }
        // Both key and value are trimmed, so "count = json /a" and "count=json /a" read the same.
        SetKey(profile, haveCount, Trimmed(std::string_view(line).substr(0, equals)),
               Trimmed(std::string_view(line).substr(equals + 1)), number);
    }
    CheckWhole(profile, haveCount);
    return profile;
}

const std::vector<EngineProfile>& BuiltInEngines() {
    // Parsed once, on the first call, as a function-local static. DefaultEngine relies on
    // google-2007 staying first.
    static const std::vector<EngineProfile> engines{ParseEngineProfile(Google2007),
                                                    ParseEngineProfile(WikipediaRu),
                                                    ParseEngineProfile(WiktionaryRu)};
    return engines;
}

const EngineProfile& DefaultEngine() {
    return BuiltInEngines().front();
}

// A name that is not built in gives an empty view.
std::string_view BuiltInProfileText(std::string_view name) {
    if (name == "google-2007") {
        return Google2007;
    }
    if (name == "wikipedia-ru") {
        return WikipediaRu;
    }
    if (name == "wiktionary-ru") {
        return WiktionaryRu;
    }
    return {};
}

std::filesystem::path UserEnginesFolder() {
    return UserDataFolder() / "engines";
}

EngineProfile ReadEngineFile(const std::filesystem::path& path) {
    // The path in its local 8-bit form, converted to UTF-8 for the messages.
    const std::string shown = QString::fromLocal8Bit(path.string()).toStdString();
    std::error_code error;
    // The error_code overloads do not throw. A missing path counts as not a file, and a file_size
    // that fails returns the largest uintmax_t, so it reads as too large.
    if (!std::filesystem::is_regular_file(path, error)) {
        throw EngineProfileError(Args(Tr("engine", "%1: not a file"), {shown}));
    }
    if (std::filesystem::file_size(path, error) > 64 * 1024) {
        throw EngineProfileError(Args(Tr("engine", "%1: larger than 64 KB"), {shown}));
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // This checks the input stream, where a failed open shows; an empty file reads as empty text
    // and fails later for want of a name.
    if (!in) {
        throw EngineProfileError(Args(Tr("engine", "%1: cannot be read"), {shown}));
    }
    try {
        return ParseEngineProfile(text.str());
    } catch (const EngineProfileError& e) {
        // Parse errors get the file's path in front of their own message, which may already carry
        // a line number.
        throw EngineProfileError(shown + ": " + e.what());
    }
}

UserEngines ReadUserEngines(const std::filesystem::path& folder) {
    UserEngines engines;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // A missing or unreadable folder ends the loop quietly, giving no profiles and no errors.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == ".engine") {
            files.push_back(it->path());
        }
    }
    // Files are sorted by path, so in a name clash the later file in name order is the one
    // dropped, and errors come in a fixed order.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        try {
            EngineProfile profile = ReadEngineFile(file);
            const auto taken = [&](const EngineProfile& other) {
                return other.name == profile.name;
            };
            // A name already used by a built-in profile or an earlier file goes into errors, and
            // that file is skipped; the other files still load.
            if (std::any_of(BuiltInEngines().begin(), BuiltInEngines().end(), taken) ||
                std::any_of(engines.profiles.begin(), engines.profiles.end(), taken)) {
                throw EngineProfileError(QString::fromLocal8Bit(file.string()).toStdString() +
                                         ": the name " + profile.name + " is taken");
            }
            engines.profiles.push_back(std::move(profile));
        } catch (const EngineProfileError& e) {
            engines.errors.push_back(e.what());
        }
    }
    return engines;
}

EngineProfile WithOrigin(EngineProfile profile, std::string_view origin) {
    const auto replace = [&](std::string& address) {
        const std::string old = OriginOf(address);
        if (address.starts_with(old)) {
            address = std::string(origin) + address.substr(old.size());
        }
    };
    replace(profile.request);
    replace(profile.site);
    return profile;
}
