// SPDX-License-Identifier: GPL-3.0-or-later
#include "websearch/engineanswer.h"
#include "websearch/engineprofile.h"

#include "text/cp1251.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <vector>

namespace {

// Percent-encodes every byte except letters, digits and '-', '.', '_', '~', so each byte of a
// Cyrillic word's UTF-8 becomes a %XX triple; only the address uses this form.
std::string PercentEncoded(const std::string& utf8) {
    return QByteArray::fromStdString(utf8).toPercentEncoding().toStdString();
}

std::string JsonEscaped(const std::string& utf8) {
    std::string out;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::string Filled(std::string text, const std::string& word, const std::string& secret) {
    // The word first: a key never holds a "{word}" that would be filled in again.
    for (const auto& [mark, value] :
         {std::pair{std::string("{word}"), word}, std::pair{std::string("{secret}"), secret}}) {
        // The search resumes after the inserted value, so a value that contains its own mark is
        // not filled in again and the loop ends.
        for (std::size_t at = 0; (at = text.find(mark, at)) != std::string::npos;
             at += value.size()) {
            text.replace(at, mark.size(), value);
        }
    }
    return text;
}

} // namespace

// The word arrives in Windows-1251 and is turned into UTF-8, lower-cased first when the profile
// asks. Each place gets its own form: percent-encoded in the address, as it is in header values,
// and JSON-escaped in a POST body.
EngineRequest BuildRequest(const EngineProfile& profile, const std::string& word,
                           const std::string& secret) {
    QString text = FromCp1251(word);
    if (profile.lowerCase) {
        text = text.toLower();
    }
    const std::string utf8 = text.toStdString();
    EngineRequest request;
    request.address = Filled(profile.request, PercentEncoded(utf8), PercentEncoded(secret));
    request.post = profile.post;
    for (const auto& [name, value] : profile.headers) {
        request.headers.emplace_back(name, Filled(value, utf8, secret));
    }
    if (profile.post) {
        request.body = Filled(profile.body, JsonEscaped(utf8), JsonEscaped(secret));
    }
    // The request keeps the key so that text built from the request can later be passed through
    // Scrubbed.
    request.secret = secret;
    return request;
}

// An empty key hides nothing. For example, "a=KEYKEY" with the key "KEY" gives "a=***": the two
// adjacent occurrences form one run, so they become one group of three marks.
std::string Scrubbed(std::string text, const std::string& secret) {
    if (secret.empty()) {
        return text;
    }
    // Every byte of every occurrence (overlapping ones too) is hidden, each run of hidden
    // bytes written as three of a character the key does not hold: no occurrence can then
    // be made of what is left and the marks.
    std::vector<bool> hidden(text.size(), false);
    // Stepping by one instead of by the key's length also finds overlapping occurrences: the key
    // "aa" in "aaa" hides all three bytes.
    for (std::size_t at = 0; (at = text.find(secret, at)) != std::string::npos; ++at) {
        std::fill(hidden.begin() + static_cast<std::ptrdiff_t>(at),
                  hidden.begin() + static_cast<std::ptrdiff_t>(at + secret.size()), true);
    }
    char mark = '*';
    // The mark is the first candidate the key does not contain. A run always becomes exactly three
    // marks, so the length of the hidden text is not shown either.
    for (const char candidate : {'*', '#', '~', '_', '.', ' '}) {
        if (secret.find(candidate) == std::string::npos) {
            mark = candidate;
            break;
        }
    }
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!hidden[i]) {
            out += text[i];
        } else if (i == 0 || !hidden[i - 1]) {
            out.append(3, mark);
        }
    }
    return out;
}
