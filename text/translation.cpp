// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/translation.h"

#include <QLibraryInfo>
#include <QTranslator>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <memory>
#include <vector>

namespace {

// The catalogues in use, the program's first. Loaded once, before any message is asked
// for, and never changed after.
std::vector<std::unique_ptr<QTranslator>>& Translators() {
    // A function-local static, built at its first use; the program's catalogue is pushed before
    // Qt's, so it answers first.
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

std::string& Language() {
    // Empty means English, with no catalogue loaded.
    static std::string language;
    return language;
}

// English's own plural forms ("1 word", "2 words"), for the messages with a count; loaded
// the first time one is asked for.
const QTranslator* EnglishPlurals() {
    // Loaded at the first call only; if the load fails, the pointer is null from then on and
    // counted messages fall back to the source text.
    static const std::unique_ptr<QTranslator> english = [] {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(QStringLiteral(":/translations/murmeli_en.qm"))) {
            translator.reset();
        }
        return translator;
    }();
    return english.get();
}

QString Translated(const char* context, const char* source, const char* disambiguation, int n) {
    QString text;
    // The first catalogue with a non-empty answer wins.
    for (const auto& translator : Translators()) {
        text = translator->translate(context, source, disambiguation, n);
        if (!text.isEmpty()) {
            break;
        }
    }
    // Only messages with a count (n >= 0) that no catalogue answered try English's plural forms.
    if (text.isEmpty() && n >= 0 && EnglishPlurals() != nullptr) {
        text = EnglishPlurals()->translate(context, source, disambiguation, n);
    }
    if (text.isEmpty()) {
        text = QString::fromUtf8(source);
    }
    if (n >= 0) {
        // %n is replaced by the decimal count whichever text answered; for n = 2, "%n" becomes
        // "2".
        text.replace(QStringLiteral("%n"), QString::number(n));
    }
    return text;
}

// "ru_RU.UTF-8@variant" -> "ru"; "" for C, POSIX and what is not a language's name.
std::string LanguageOf(std::string_view locale) {
    // For "ru_RU.UTF-8", the first separator is at 2, giving "ru"; for "C.UTF-8", "C" gives "";
    // with no separator at all, the whole string is kept.
    const std::size_t end = locale.find_first_of("_.@");
    const std::string_view language = locale.substr(0, end);
    if (language.empty() || language == "C" || language == "POSIX") {
        return "";
    }
    return std::string(language);
}

bool HasCatalogue(const std::string& language) {
    // Only Russian has a catalogue, so every other language falls back to English.
    return language == "ru";
}

} // namespace

std::string Tr(const char* context, const char* source, const char* disambiguation, int n) {
    // With no catalogue loaded and no count, there is nothing to translate or substitute.
    if (Translators().empty() && n < 0) {
        // English: the source itself, without a trip through QString.
        return source;
    }
    return Translated(context, source, disambiguation, n).toStdString();
}

QString QTr(const char* context, const char* source, const char* disambiguation, int n) {
    return Translated(context, source, disambiguation, n);
}

std::string Args(std::string_view text, std::initializer_list<std::string_view> args) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only %1 to %9 are placeholders; %0, %a, a trailing % or a number beyond the arguments
        // are copied as they are, so Args("%1 of %2", {"3"}) gives "3 of %2".
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const std::size_t index = static_cast<std::size_t>(text[i + 1] - '1');
            if (index < args.size()) {
                // The argument is inserted once and not rescanned, so a % inside it is never
                // substituted.
                result += *(args.begin() + index);
                ++i;
                continue;
            }
        }
        result += text[i];
    }
    return result;
}

std::string ChosenLanguage(const std::function<const char*(const char*)>& getenv) {
    std::string locale;
    // The first non-empty one of LC_ALL, LC_MESSAGES and LANG decides the locale.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(name);
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    const std::string language = LanguageOf(locale);
    if (language.empty()) {
        return ""; // C and POSIX speak English, whatever LANGUAGE says
    }
    // LANGUAGE is read left to right and only when the locale names a language; an "en" entry
    // stops the scan with English, and entries without a catalogue are passed over, so
    // LANGUAGE="de:ru" with LANG=de_DE gives "ru".
    const char* list = getenv("LANGUAGE");
    if (list != nullptr) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const std::string wanted = LanguageOf(rest.substr(0, colon));
            if (wanted == "en") {
                return "";
            }
            if (HasCatalogue(wanted)) {
                return wanted;
            }
            // Without a colon this was the last entry, and the scan ends.
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    return HasCatalogue(language) ? language : "";
}

std::string ChosenLanguage() {
    return ChosenLanguage([](const char* name) { return std::getenv(name); });
}

bool UseLanguage(const std::string& language) {
    if (language.empty()) {
        return false;
    }
    // Asking again for the language in use loads nothing a second time.
    if (language == Language()) {
        return true;
    }
    auto own = std::make_unique<QTranslator>();
    if (!own->load(
            QStringLiteral(":/translations/murmeli_%1.qm").arg(QString::fromStdString(language)))) {
        // When the program's own catalogue fails to load, nothing is added and Language stays as
        // it was.
        return false;
    }
    Translators().push_back(std::move(own));
    auto qt = std::make_unique<QTranslator>();
    // Qt's own catalogue is optional: when it is missing, only the program's texts are translated.
    if (qt->load(QStringLiteral("qtbase_%1").arg(QString::fromStdString(language)),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        Translators().push_back(std::move(qt));
    }
    Language() = language;
    return true;
}

const std::string& LanguageInUse() {
    return Language();
}

std::string SystemErrorText(int error) {
    // English uses plain strerror; the translated path is taken only once UseLanguage has set a
    // language.
    if (!Language().empty()) {
        // The C library's translation, in UTF-8 whatever the terminal's locale, without
        // changing the program's own locale (numbers and words are written the same in
        // every language).
        static const locale_t messages = [] {
            // LC_CTYPE is taken from C.UTF-8 so that the text comes out in UTF-8, and LC_MESSAGES
            // from the environment (""); built once, at the first call.
            const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
            if (utf8 == static_cast<locale_t>(0)) {
                return utf8;
            }
            const locale_t both = newlocale(LC_MESSAGES_MASK, "", utf8);
            if (both == static_cast<locale_t>(0)) {
                // On failure newlocale leaves its base untouched, so the base is freed here; on
                // success it is taken over into the result.
                freelocale(utf8);
            }
            return both;
        }();
        if (messages != static_cast<locale_t>(0)) {
            return strerror_l(error, messages);
        }
    }
    return std::strerror(error);
}
