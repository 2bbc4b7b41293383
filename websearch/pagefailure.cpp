// SPDX-License-Identifier: GPL-3.0-or-later
#include "websearch/pagefailure.h"

#include "text/cp1251.h"

// Only the three Refused kinds count: the page arrived but holds no answer. Connection failures
// and HttpStatus are not refusals.
bool IsRefusal(PageFailure::Kind kind) {
    return kind == PageFailure::Kind::RefusedCaptcha || kind == PageFailure::Kind::RefusedConsent ||
           kind == PageFailure::Kind::RefusedJavaScript;
}

// Each known kind has a fixed Russian sentence converted to Windows-1251. HttpStatus puts the
// number into its sentence, so 503 ends in "кодом HTTP 503".
std::string PageFailureReason(const PageFailure& failure) {
    switch (failure.kind) {
    case PageFailure::Kind::NoConnection:
        return ToCp1251(QStringLiteral("нет соединения с сервером"));
    case PageFailure::Kind::NameNotResolved:
        return ToCp1251(QStringLiteral("имя сервера не найдено"));
    case PageFailure::Kind::SecureConnection:
        return ToCp1251(QStringLiteral("не удалось установить защищённое соединение"));
    case PageFailure::Kind::ClosedWithoutAnswer:
        return ToCp1251(QStringLiteral("сервер закрыл соединение, не ответив"));
    case PageFailure::Kind::HttpStatus:
        return ToCp1251(QStringLiteral("сервер ответил кодом HTTP %1").arg(failure.httpStatus));
    case PageFailure::Kind::RefusedCaptcha:
        return ToCp1251(QStringLiteral("поисковик отказал в автоматическом запросе (капча)"));
    case PageFailure::Kind::RefusedConsent:
        return ToCp1251(QStringLiteral("поисковик просит согласия на cookies"));
    case PageFailure::Kind::RefusedJavaScript:
        return ToCp1251(QStringLiteral("поисковик требует JavaScript"));
    case PageFailure::Kind::Other:
        break;
    }
    // Other, and any kind the switch does not return for, ends here. The reason is a general one,
    // with detail added in parentheses when detail is not empty.
    const std::string reason = ToCp1251(QStringLiteral("ошибка загрузки"));
    return failure.detail.empty() ? reason : reason + " (" + failure.detail + ")";
}
