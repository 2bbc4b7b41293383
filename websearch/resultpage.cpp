// SPDX-License-Identifier: GPL-3.0-or-later
#include "websearch/resultpage.h"

#include "text/cp1251.h"

#include <QUrl>

#include <algorithm>
#include <limits>

namespace {

// The four text markers of the old result page, converted to Windows-1251 because the page is
// searched in that encoding.
struct Markers {
    std::string results;
    std::string approximate;
    std::string exact;
    std::string query;
};

// Built once, on the first call, and shared by every later call.
const Markers& PageMarkers() {
    static const Markers markers{
        ToCp1251(QStringLiteral("><FONT size=-1>Результаты <B>")),
        ToCp1251(QStringLiteral("</B> из примерно <B>")),
        ToCp1251(QStringLiteral("</B> из <B>")),
        ToCp1251(QStringLiteral("</B> для <B>")),
    };
    return markers;
}

// Reads the digits of text as one number and skips every other character, so "1 230 000" gives
// 1230000 and text with no digits gives 0. The check before each step prevents overflow: a figure
// too large gives the greatest int64 instead.
std::int64_t DigitsValue(std::string_view text) {
    constexpr std::int64_t Largest = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            continue;
        }
        const int digit = c - '0';
        if (value > (Largest - digit) / 10) {
            return Largest;
        }
        value = value * 10 + digit;
    }
    return value;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// The hosts that the forms of page post to, lower-case; a relative target is taken
// against base, the page's own address.
std::vector<std::string> FormTargetHosts(std::string_view page, const QUrl& base) {
    // Searching a lower-cased copy makes tag names case-insensitive. Only ASCII letters change and
    // the length stays the same, so positions in the copy match the page.
    std::string lowered(page);
    for (char& c : lowered) {
        c = LowerAscii(c);
    }
    std::vector<std::string> hosts;
    std::size_t at = 0;
    while ((at = lowered.find("<form", at)) != std::string::npos) {
        at += 5;
        // Skips names such as "<formula", where the text after "<form" is neither a space nor '>'.
        if (at < lowered.size() && !IsSpace(lowered[at]) && lowered[at] != '>') {
            continue; // another element whose name begins with "form"
        }
        // A tag with no closing '>' runs to the end of the page.
        const std::size_t end = std::min(lowered.find('>', at), lowered.size());
        const std::string_view tag = std::string_view(lowered).substr(at, end - at);
        at = end;
        std::size_t action = 0;
        // The tag's text begins with the space after the name, so an attribute's name
        // always has a character before it.
        while ((action = tag.find("action=", action)) != std::string_view::npos &&
               (action == 0 || !IsSpace(tag[action - 1]))) {
            ++action; // part of another attribute's name or value
        }
        if (action == std::string_view::npos) {
            continue;
        }
        // Seven is the length of "action=".
        std::string_view value = tag.substr(action + 7);
        if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
            const char quote = value.front();
            value.remove_prefix(1);
            // A value with no closing quote runs to the end of the tag.
            value = value.substr(0, value.find(quote));
        } else {
            std::size_t length = 0;
            while (length < value.size() && !IsSpace(value[length])) {
                ++length;
            }
            value = value.substr(0, length);
        }
        const QUrl target(QString::fromLatin1(value.data(), static_cast<qsizetype>(value.size())));
        // Resolving against the page's own address gives a relative target such as "/save" the
        // page's host. A target that still has no host is dropped.
        const QString host = base.resolved(target).host();
        if (!host.isEmpty()) {
            hosts.push_back(host.toLower().toStdString());
        }
    }
    return hosts;
}

} // namespace

// Checked in this order; the first signature that matches decides the kind of refusal.
const std::vector<RefusalSignature>& RefusalSignatures() {
    using Where = RefusalSignature::Where;
    using Kind = PageFailure::Kind;
    static const std::vector<RefusalSignature> signatures{
        // Automated traffic blocked: a sorry page that asks for a captcha.
        {Where::Host, "sorry.", Kind::RefusedCaptcha},
        {Where::Path, "/sorry/", Kind::RefusedCaptcha},
        {Where::Page, "captcha-form", Kind::RefusedCaptcha},
        {Where::Page, "Our systems have detected unusual traffic", Kind::RefusedCaptcha},
        // Cookies to be agreed to first.
        {Where::Host, "consent.", Kind::RefusedConsent},
        {Where::FormTarget, "consent.", Kind::RefusedConsent},
        // A browser without JavaScript sent to try again with it.
        {Where::Path, "/httpservice/retry/enablejs", Kind::RefusedJavaScript},
        {Where::Page, "/httpservice/retry/enablejs", Kind::RefusedJavaScript},
    };
    return signatures;
}

std::optional<PageFailure::Kind> RefusalOf(std::string_view page, std::string_view address,
                                           const std::vector<RefusalSignature>& signatures) {
    const QUrl url(QString::fromLatin1(address.data(), static_cast<qsizetype>(address.size())));
    const std::string host = url.host().toLower().toStdString();
    const std::string path = url.path(QUrl::FullyEncoded).toStdString();
    // The forms are parsed at most once, and only if a FormTarget signature is reached.
    std::optional<std::vector<std::string>> formHosts; // looked for on first need
    for (const RefusalSignature& signature : signatures) {
        // An empty text would match every page, because starts_with and find always succeed for an
        // empty string.
        if (signature.text.empty()) {
            continue; // would match every page
        }
        bool carried = false;
        switch (signature.where) {
        case RefusalSignature::Where::Host:
            carried = host.starts_with(signature.text);
            break;
        case RefusalSignature::Where::Path:
            carried = path.find(signature.text) != std::string::npos;
            break;
        case RefusalSignature::Where::Page:
            carried = page.find(signature.text) != std::string_view::npos;
            break;
        case RefusalSignature::Where::FormTarget:
            if (!formHosts) {
                formHosts = FormTargetHosts(page, url);
            }
            for (const std::string& formHost : *formHosts) {
                // A match on any one form's host is enough.
                carried = carried || formHost.starts_with(signature.text);
            }
            break;
        }
        if (carried) {
            return signature.refusal;
        }
    }
    return std::nullopt;
}

// The page counts as found only when it holds the results marker and a count marker, with the
// approximate one tried before the exact one. Otherwise the page is checked for a refusal; a page
// with neither has found false and no refusal.
ResultPage ReadResultPage(std::string_view page, std::string_view word, std::string_view address,
                          const std::vector<RefusalSignature>& signatures) {
    const Markers& m = PageMarkers();
    const std::size_t results = page.find(m.results);
    std::size_t countAt = page.find(m.approximate);
    std::size_t countLength = m.approximate.size();
    if (countAt == std::string_view::npos) {
        countAt = page.find(m.exact);
        countLength = m.exact.size();
    }
    ResultPage result;
    if (results == std::string_view::npos || countAt == std::string_view::npos) {
        result.refusal = RefusalOf(page, address, signatures);
        return result;
    }
    result.found = true;
    std::string query = m.query;
    query += word;
    const std::size_t queryAt = page.find(query);
    const std::size_t start = countAt + countLength;
    // The count is the text between the end of the count marker and "</B> для <B>" followed by the
    // word. If that marker is missing or comes before the count, raw stays empty and the count is
    // 0.
    if (queryAt != std::string_view::npos && queryAt > start) {
        result.raw = page.substr(start, queryAt - start);
    }
    result.count = DigitsValue(result.raw);
    return result;
}
