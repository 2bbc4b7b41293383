// SPDX-License-Identifier: GPL-3.0-or-later
#include "websearch/countreader.h"

#include "text/cp1251.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The member at pointer (RFC 6901) of value, or nothing.
std::optional<QJsonValue> AtPointer(QJsonValue value, std::string_view pointer) {
    // An empty pointer names value itself. Any other pointer starts with '/', which ParseStep
    // checks, so the walk begins past that first character.
    if (pointer.empty()) {
        return value;
    }
    std::size_t at = 1; // past the first '/'
    while (true) {
        const std::size_t slash = pointer.find('/', at);
        // With no further slash the token runs to the end, because substr with npos takes the
        // rest. For example, "/query/searchinfo/totalhits" gives the tokens query, searchinfo and
        // totalhits in turn.
        const std::string_view raw =
            pointer.substr(at, slash == std::string_view::npos ? slash : slash - at);
        // "~1" stands for '/', "~0" for '~'.
        std::string token;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            // A '~' that is not followed by 0 or 1 is kept as it is.
            if (raw[i] == '~' && i + 1 < raw.size() && (raw[i + 1] == '0' || raw[i + 1] == '1')) {
                token += raw[i + 1] == '1' ? '/' : '~';
                ++i;
            } else {
                token += raw[i];
            }
        }
        if (value.isObject()) {
            const QJsonObject object = value.toObject();
            const QString key = QString::fromStdString(token);
            if (!object.contains(key)) {
                return std::nullopt;
            }
            value = object.value(key);
        } else if (value.isArray()) {
            const QJsonArray array = value.toArray();
            // An array token must be 1 to 9 decimal digits. This keeps std::stoll from overflowing
            // and lets no sign or space through; "01" is read as index 1.
            if (token.empty() || token.size() > 9 ||
                !std::all_of(token.begin(), token.end(),
                             [](char c) { return c >= '0' && c <= '9'; })) {
                return std::nullopt;
            }
            const qsizetype index = std::stoll(token);
            if (index >= array.size()) {
                return std::nullopt;
            }
            value = array.at(index);
        } else {
            return std::nullopt;
        }
        // The value of the last token is the answer; otherwise the walk goes on after the slash.
        if (slash == std::string_view::npos) {
            return value;
        }
        at = slash + 1;
    }
}

std::optional<std::string> JsonStep(const CountStep& step, std::string_view text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(text.data(), static_cast<qsizetype>(text.size())), &error);
    if (error.error != QJsonParseError::NoError) {
        return std::nullopt;
    }
    // The pointer walks from the document's object, or from its array when it holds one.
    const QJsonValue root =
        document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    const std::optional<QJsonValue> found = AtPointer(root, step.path);
    if (!found || found->isUndefined()) {
        return std::nullopt;
    }
    switch (found->type()) {
    case QJsonValue::Double: {
        const double number = found->toDouble();
        // A whole, non-negative number below 9e18 fits a long long and is written as plain digits,
        // so 1234.0 gives "1234", which WholeNumber can read. Others, such as 12.5 or -3, go out
        // with 17 significant digits, and WholeNumber refuses them.
        if (number >= 0 && number < 9.0e18 && std::floor(number) == number) {
            return std::to_string(static_cast<long long>(number));
        }
        return QString::number(number, 'g', 17).toStdString();
    }
    case QJsonValue::String:
        return found->toString().toStdString();
    case QJsonValue::Bool:
        return found->toBool() ? "true" : "false";
    case QJsonValue::Null:
        return "null";
    case QJsonValue::Object:
        // An object or array that is found is returned as compact JSON text, so a further json
        // step can parse it again.
        return QJsonDocument(found->toObject()).toJson(QJsonDocument::Compact).toStdString();
    case QJsonValue::Array:
        return QJsonDocument(found->toArray()).toJson(QJsonDocument::Compact).toStdString();
    case QJsonValue::Undefined:
        break;
    }
    return std::nullopt;
}

std::optional<std::string> XmlStep(const CountStep& step, std::string_view text) {
    QXmlStreamReader xml(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    const QString name = QString::fromStdString(step.path);
    const QString attribute = QString::fromStdString(step.attribute);
    const QString value = QString::fromStdString(step.value);
    while (!xml.atEnd()) {
        // Only start elements with the step's name are looked at. The first one whose attribute
        // matches, when an attribute is given, gives the text.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != name) {
            continue;
        }
        // An element without the attribute has an empty value, so it matches only a step written
        // with an empty VALUE such as "class=".
        if (!attribute.isEmpty() && xml.attributes().value(attribute) != value) {
            continue;
        }
        // IncludeChildElements also gathers the text of child elements, so
        // <count><b>12</b></count> gives "12".
        const QString content = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        if (xml.hasError()) {
            return std::nullopt;
        }
        return content.toStdString();
    }
    // No matching element, or malformed XML that ends the reading early, gives nothing.
    return std::nullopt;
}

// A whole number of decimal digits (spaces around allowed), or nothing.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    // At most 18 digits keeps the value below 10^18, so the loop cannot overflow int64. Signs,
    // inner spaces and separators such as "1,234" are refused.
    if (text.empty() || text.size() > 18 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : text) {
        value = value * 10 + (c - '0');
    }
    return value;
}

CountAnswer Error(const std::string& reason) {
    CountAnswer answer;
    answer.kind = CountAnswer::Kind::Error;
    answer.reason = reason;
    return answer;
}

CountAnswer Wait(const EngineAnswer& from, const std::string& reason) {
    CountAnswer answer;
    answer.kind = CountAnswer::Kind::Wait;
    // A negative Retry-After becomes 0, and no Retry-After at all gives DefaultWaitSeconds.
    answer.waitSeconds = from.retryAfter ? std::max(*from.retryAfter, 0) : DefaultWaitSeconds;
    answer.reason = reason;
    return answer;
}

CountAnswer NotFound() {
    CountAnswer answer;
    answer.kind = CountAnswer::Kind::NotFound;
    return answer;
}

// Text from the engine, in a message: printable ASCII only, and short.
std::string Shown(std::string_view text) {
    std::string shown;
    // Only the first 60 bytes are shown. Each byte outside printable ASCII becomes '?', and that
    // includes every byte of a UTF-8 character.
    for (const char c : text.substr(0, 60)) {
        shown += c >= 0x20 && c < 0x7f ? c : '?';
    }
    return shown;
}

} // namespace

std::optional<std::string> Follow(const CountChain& chain, std::string_view text) {
    // Each step reads the text the step before it produced. An empty chain gives the text back
    // unchanged.
    std::string current(text);
    for (const CountStep& step : chain) {
        std::optional<std::string> next;
        switch (step.kind) {
        case CountStep::Kind::Json:
            next = JsonStep(step, current);
            break;
        case CountStep::Kind::Base64: {
            // Decoding errors abort the decode, so text that is not Base64 ends the chain with
            // nothing.
            const auto decoded = QByteArray::fromBase64Encoding(
                QByteArray::fromStdString(current), QByteArray::AbortOnBase64DecodingErrors);
            if (decoded) {
                next = decoded.decoded.toStdString();
            }
            break;
        }
        case CountStep::Kind::Xml:
            next = XmlStep(step, current);
            break;
        }
        if (!next) {
            return std::nullopt;
        }
        current = std::move(*next);
    }
    return current;
}

CountAnswer ReadCount(const EngineProfile& profile, const EngineAnswer& answer) {
    // The profile's not-found statuses are checked first. They therefore win even over 429 or 503,
    // and a listed 2xx status means not found whatever the body holds.
    if (std::find(profile.notFoundStatus.begin(), profile.notFoundStatus.end(), answer.status) !=
        profile.notFoundStatus.end()) {
        return NotFound();
    }
    // A 503 without Retry-After is not a wait; it falls to the error case below.
    if (answer.status == 429 || (answer.status == 503 && answer.retryAfter)) {
        return Wait(answer, "HTTP " + std::to_string(answer.status));
    }
    // Statuses below 200 are errors too; httpStatus keeps the number for the caller.
    if (answer.status >= 400 || answer.status < 200) {
        CountAnswer error = Error("HTTP " + std::to_string(answer.status));
        error.httpStatus = answer.status;
        return error;
    }
    if (!profile.error.empty()) {
        // Only a code the error chain finds makes the answer an error or a wait; a chain that
        // finds nothing lets reading go on. The code is matched against waitOn in full, before
        // Shown shortens it. For example, "maxlag" from the MediaWiki profiles gives Wait.
        if (const std::optional<std::string> code = Follow(profile.error, answer.body)) {
            if (std::find(profile.waitOn.begin(), profile.waitOn.end(), *code) !=
                profile.waitOn.end()) {
                return Wait(answer, Shown(*code));
            }
            return Error(ToCp1251(QStringLiteral("поисковик ответил ошибкой «%1»")
                                      .arg(QString::fromStdString(Shown(*code)))));
        }
    }
    // For the MediaWiki profiles, a rewrittenquery member means the engine searched for a changed
    // query. Its totalhits is then not the word's, and the word counts as not found.
    for (const CountChain& chain : profile.notACount) {
        if (Follow(chain, answer.body)) {
            return NotFound();
        }
    }
    for (const CountChain& chain : profile.notFound) {
        if (Follow(chain, answer.body)) {
            return NotFound();
        }
    }
    const std::optional<std::string> text = Follow(profile.count, answer.body);
    if (!text) {
        return Error(ToCp1251(QStringLiteral("в ответе поисковика нет счёта")));
    }
    const std::optional<std::int64_t> count = WholeNumber(*text);
    if (!count) {
        return Error(ToCp1251(QStringLiteral("счёт в ответе поисковика — не число")));
    }
    // A zero count is reported as not found, so a Count answer always holds a number above 0.
    if (*count == 0) {
        return NotFound();
    }
    CountAnswer result;
    result.kind = CountAnswer::Kind::Count;
    result.count = *count;
    // raw is rebuilt from the number, so surrounding spaces and leading zeros are dropped: " 007 "
    // gives "7".
    result.raw = std::to_string(*count);
    return result;
}
