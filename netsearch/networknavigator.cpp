// SPDX-License-Identifier: GPL-3.0-or-later
#include "netsearch/networknavigator.h"

#include "text/cp1251.h"
#include "websearch/engineprofile.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <stdexcept>

namespace {

// How many redirects one request may follow: the counter is raised before the check, so the third
// redirect still goes out and the fourth ends in failed.
constexpr int MaxRedirects = 3;

// Retry-After: whole seconds, or an HTTP date (the time from now).
std::optional<int> RetryAfter(const QNetworkReply* reply) {
    // Trimmed first, so a value padded with spaces still reads as a number; a missing or empty
    // header gives no value.
    const QByteArray value = reply->rawHeader("Retry-After").trimmed();
    if (value.isEmpty()) {
        return std::nullopt;
    }
    bool number = false;
    const long long seconds = value.toLongLong(&number);
    if (number) {
        // A negative count becomes 0, and a huge one is capped at 2^30 seconds so the cast to int
        // cannot overflow: "-5" gives 0, "120" gives 120.
        return seconds < 0 ? 0 : static_cast<int>(std::min<long long>(seconds, 1 << 30));
    }
    // Not a number, so the value is tried as an RFC 2822 date; one that does not parse gives no
    // value rather than 0.
    const QDateTime when = QDateTime::fromString(QString::fromLatin1(value), Qt::RFC2822Date);
    if (!when.isValid()) {
        return std::nullopt;
    }
    // Seconds from now until that date; a date already past gives 0.
    const long long from = QDateTime::currentDateTimeUtc().secsTo(when);
    return from < 0 ? 0 : static_cast<int>(std::min<long long>(from, 1 << 30));
}

// Only the default case puts anything into detail, and that is just the error's number, so a
// failure built here never carries the address.
PageFailure FailureOf(QNetworkReply::NetworkError error) {
    PageFailure failure;
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
        failure.kind = PageFailure::Kind::NoConnection;
        break;
    case QNetworkReply::HostNotFoundError:
        failure.kind = PageFailure::Kind::NameNotResolved;
        break;
    case QNetworkReply::SslHandshakeFailedError:
        failure.kind = PageFailure::Kind::SecureConnection;
        break;
    case QNetworkReply::RemoteHostClosedError:
        failure.kind = PageFailure::Kind::ClosedWithoutAnswer;
        break;
    // Stop disconnects a reply before aborting it, so a cancellation that reaches here did not
    // come from Stop.
    case QNetworkReply::OperationCanceledError:
        failure.kind = PageFailure::Kind::Other;
        failure.detail = ToCp1251(QStringLiteral("ответ не пришёл вовремя"));
        break;
    default:
        failure.kind = PageFailure::Kind::Other;
        failure.detail = ToCp1251(QStringLiteral("сетевая ошибка %1").arg(static_cast<int>(error)));
        break;
    }
    return failure;
}

// Status 0, since no HTTP status came with these failures.
PageFailure Other(const QString& detail) {
    return PageFailure{PageFailure::Kind::Other, 0, ToCp1251(detail)};
}

} // namespace

// The version macro is joined to the literal at compile time; the Qt version is the one running.
std::string ProgramUserAgent() {
    return "Murmeli/" MURMELI_VERSION " (io.github.murmeli.Murmeli; pseudo-word statistic) Qt/" +
           std::string(qVersion());
}

// The manager is a child of the navigator, so it goes when the navigator does.
NetworkNavigator::NetworkNavigator(Handlers handlers, std::chrono::milliseconds timeLimit,
                                   QObject* parent)
    : QObject(parent), handlers_(std::move(handlers)), timeLimit_(timeLimit),
      manager_(new QNetworkAccessManager(this)) {}

NetworkNavigator::~NetworkNavigator() {
    // Aborts and disconnects any reply still under way, so none of its signals reaches a navigator
    // being destroyed.
    Stop();
}

void NetworkNavigator::Navigate(const std::string& address) {
    EngineRequest request;
    // A fresh request with the address alone, so headers, body and post of an earlier Send do not
    // carry over; the Windows-1251 address is percent-encoded through QUrl.
    request.address = QUrl(FromCp1251(address)).toString(QUrl::FullyEncoded).toStdString();
    Stop();
    request_ = std::move(request);
    page_ = true;
    redirects_ = 0;
    // Kept across redirects: every hop is checked against the host first asked, not the one before
    // it.
    first_ = QUrl(QString::fromStdString(request_.address));
    Start(first_);
}

void NetworkNavigator::Send(const EngineRequest& request) {
    Stop();
    request_ = request;
    page_ = false;
    redirects_ = 0;
    first_ = QUrl(QString::fromStdString(request_.address));
    Start(first_);
}

void NetworkNavigator::Start(const QUrl& url) {
    // Never asked: plain http to anywhere but this computer (the profile reader refuses such
    // an engine before; this holds for redirects too).
    if (!url.isValid() || !AllowedAddress(url.toString(QUrl::FullyEncoded).toStdString())) {
        throw std::runtime_error("refused: an address neither https nor http to 127.0.0.1");
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromStdString(ProgramUserAgent()));
    // Manual, so a 3xx reaches Finished and goes through its own host check instead of being
    // followed by Qt.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // Neither read from nor written to the cache: every request goes to the network and leaves
    // nothing behind.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(static_cast<int>(timeLimit_.count()));
    // request_ lives on across redirects, so the profile's headers go with every hop.
    for (const auto& [name, value] : request_.headers) {
        request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    }
    body_.clear();
    ++sent_;
    if (request_.post) {
        if (!request.hasRawHeader("Content-Type")) {
            request.setHeader(QNetworkRequest::ContentTypeHeader,
                              QStringLiteral("application/json"));
        }
        reply_ = manager_->post(request, QByteArray::fromStdString(request_.body));
    } else {
        reply_ = manager_->get(request);
    }
    // Each lambda keeps its own reply and acts only while it is still reply_; after Stop or a
    // redirect, late signals from the old reply are ignored.
    QNetworkReply* reply = reply_;
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (reply != reply_) {
            return;
        }
        // Reads at most one byte past the limit: with body_ already at LargestAnswer it asks for 1
        // byte, which is enough to tell an answer is too large without holding more.
        body_ += reply->read(LargestAnswer + 1 - body_.size());
        if (body_.size() > LargestAnswer) {
            // Fail stops the reply, so its finished never reaches Finished.
            Fail(Other(QStringLiteral("ответ больше 1 МБ")));
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        if (reply == reply_) {
            Finished(reply);
        }
    });
}

void NetworkNavigator::Fail(PageFailure failure) {
    Stop();
    handlers_.failed(failure);
}

void NetworkNavigator::Finished(QNetworkReply* reply) {
    if (reply->isOpen()) {
        // Takes whatever readyRead left unread before the size check.
        body_ += reply->read(LargestAnswer + 1 - body_.size());
    }
    if (body_.size() > LargestAnswer) {
        Fail(Other(QStringLiteral("ответ больше 1 МБ")));
        return;
    }
    const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No HTTP status means no answer came at all; the network error decides the kind.
    if (!statusValue.isValid()) {
        Fail(FailureOf(reply->error()));
        return;
    }
    const int status = statusValue.toInt();
    // A 3xx without Location is not followed; it is handed on below like any other status.
    if (status >= 300 && status < 400 && reply->hasRawHeader("Location")) {
        const QUrl from = reply->url();
        const QUrl to = from.resolved(QUrl(QString::fromLatin1(reply->rawHeader("Location"))));
        // Only to the same host, and never down from https: a key must not reach another.
        const bool sameHost =
            to.host().compare(first_.host(), Qt::CaseInsensitive) == 0 &&
            to.port() == first_.port() &&
            !(first_.scheme() == QStringLiteral("https") && to.scheme() != QStringLiteral("https"));
        if (!sameHost) {
            Fail(Other(QStringLiteral("поисковик отправил запрос на другой сервер")));
            return;
        }
        if (++redirects_ > MaxRedirects) {
            Fail(Other(QStringLiteral("слишком много перенаправлений")));
            return;
        }
        // 303 turns a POST into a GET; other codes such as 307 keep the POST and its body.
        if (status == 303) {
            request_.post = false;
        }
        // Cleared first, so the old reply's signals fail the reply == reply_ test.
        reply_ = nullptr;
        reply->deleteLater();
        Start(to);
        return;
    }
    const std::string address = reply->url().toString(QUrl::FullyEncoded).toStdString();
    const std::optional<int> retryAfter = RetryAfter(reply);
    // deleteLater deletes only once control returns to the event loop, so the reply's headers can
    // still be read below.
    reply_ = nullptr;
    reply->deleteLater();
    if (page_) {
        if (status >= 400) {
            handlers_.failed(PageFailure{PageFailure::Kind::HttpStatus, status, {}});
            return;
        }
        // The page's mark-up as it came, in Windows-1251.
        const QByteArray type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        // Bytes already in Windows-1251 go through as they are; anything else is read as UTF-8 and
        // converted.
        const std::string page = type.toLower().contains("windows-1251")
                                     ? body_.toStdString()
                                     : ToCp1251(QString::fromUtf8(body_));
        handlers_.pageRead(page, address);
        return;
    }
    // Every status goes to answered with the raw bytes, errors included.
    EngineAnswer answer;
    answer.status = status;
    answer.retryAfter = retryAfter;
    answer.body = body_.toStdString();
    answer.address = address;
    handlers_.answered(answer);
}

void NetworkNavigator::Stop() {
    if (reply_ != nullptr) {
        QNetworkReply* reply = reply_;
        reply_ = nullptr;
        // Disconnected before the abort, so the finished signal that abort emits never reaches
        // Finished.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}
