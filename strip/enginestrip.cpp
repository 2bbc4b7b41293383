// SPDX-License-Identifier: GPL-3.0-or-later
#include "strip/enginestrip.h"

#include "strip/pagemarkup.h"
#include "strip/strippage.h"
#include "text/cp1251.h"

#include <QFrame>
#include <QLayout>
#include <QPointer>
#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <optional>

namespace {

QString Hint() {
    return QStringLiteral("Это окно отображает динамику поиска слов в Интернет-поисковике");
}

// Chromium's network error codes, as the loading information gives them (negative).
enum NetError {
    ConnectionClosed = -100,
    ConnectionReset = -101,
    ConnectionAborted = -103,
    NameNotResolved = -105,
    SslProtocolError = -107,
    SslVersionOrCipherMismatch = -113,
    NameResolutionFailed = -137,
    EmptyResponse = -324,
};

// Why a finished load is not an answer, or nothing when it is one.
std::optional<PageFailure> FailureOf(const QWebEngineLoadingInfo& info) {
    using Info = QWebEngineLoadingInfo;
    const int code = info.errorCode();
    const Info::ErrorDomain domain = info.errorDomain();
    if (domain == Info::HttpStatusCodeDomain) {
        if (code >= 400) {
            return PageFailure{PageFailure::Kind::HttpStatus, code, {}};
        }
        if (info.status() == Info::LoadSucceededStatus) {
            return std::nullopt;
        }
    } else if (info.status() == Info::LoadSucceededStatus) {
        return std::nullopt;
    }
    PageFailure failure;
    switch (code) {
    case ConnectionClosed:
    case ConnectionReset:
    case ConnectionAborted:
    case EmptyResponse:
        failure.kind = PageFailure::Kind::ClosedWithoutAnswer;
        return failure;
    case NameNotResolved:
    case NameResolutionFailed:
        failure.kind = PageFailure::Kind::NameNotResolved;
        return failure;
    case SslProtocolError:
    case SslVersionOrCipherMismatch:
        failure.kind = PageFailure::Kind::SecureConnection;
        return failure;
    default:
        break;
    }
    switch (domain) {
    case Info::ConnectionErrorDomain:
        failure.kind = PageFailure::Kind::NoConnection;
        break;
    case Info::DnsErrorDomain:
        failure.kind = PageFailure::Kind::NameNotResolved;
        break;
    case Info::CertificateErrorDomain:
        failure.kind = PageFailure::Kind::SecureConnection;
        break;
    default:
        failure.kind = PageFailure::Kind::Other;
        failure.detail = ToCp1251(info.errorString());
        break;
    }
    return failure;
}

} // namespace

EngineStrip::EngineStrip(QFrame* panel, QWidget* placeholder, Handlers handlers)
    : panel_(panel), placeholder_(placeholder), handlers_(std::move(handlers)) {}

EngineStrip::~EngineStrip() {
    Shutdown();
}

void EngineStrip::Navigate(const std::string& address) {
    EnsureView();
    if (state_ != State::Idle) {
        NewPage(); // nothing of an earlier request may answer for this one
    }
    ++request_;
    state_ = State::Loading;
    page_->load(QUrl(FromCp1251(address)));
}

void EngineStrip::Stop() {
    ++request_;
    // A fresh page even when nothing is awaited: a page that was read may still be
    // navigating on its own (a refresh to another address), and none of that may reach
    // the next request.
    if (view_ != nullptr) {
        NewPage();
    }
    state_ = State::Idle;
}

void EngineStrip::Shutdown() {
    ++request_;
    state_ = State::Idle;
    if (view_ == nullptr) {
        return;
    }
    panel_->layout()->replaceWidget(view_, placeholder_);
    placeholder_->show();
    // The pages go before their profile.
    delete view_;
    view_ = nullptr;
    delete page_;
    page_ = nullptr;
    delete profile_;
    profile_ = nullptr;
}

void EngineStrip::ShowAnswer(const std::string& html) {
    ++request_;
    EnsureView();
    if (state_ != State::Idle) {
        NewPage();
    }
    state_ = State::Idle; // its load reports nothing
    page_->setHtml(QString::fromStdString(html), QUrl(QStringLiteral("about:blank")));
}

void EngineStrip::EnsureView() {
    if (view_ != nullptr) {
        return;
    }
    // A profile without a storage name keeps nothing on disk.
    profile_ = new QWebEngineProfile(this);
    connect(profile_, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest* download) { download->cancel(); });
    view_ = new QWebEngineView(panel_);
    view_->setObjectName(QStringLiteral("WebBrowser1"));
    view_->setToolTip(Hint());
    NewPage();
    // The view takes the placeholder's place, in the layout and in the focus order.
    QWidget::setTabOrder(placeholder_->previousInFocusChain(), view_);
    panel_->layout()->replaceWidget(placeholder_, view_);
    placeholder_->hide();
}

void EngineStrip::NewPage() {
    StripPage* old = page_;
    page_ = new StripPage(profile_, this);
    connect(page_, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& info) { LoadingChanged(info); });
    view_->setPage(page_);
    delete old;
}

void EngineStrip::LoadingChanged(const QWebEngineLoadingInfo& info) {
    if (state_ != State::Loading || info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        return; // a page the user opened, or a second finish of one load
    }
    if (const std::optional<PageFailure> failure = FailureOf(info)) {
        state_ = State::Idle;
        handlers_.pageFailed(*failure);
        return;
    }
    state_ = State::Reading;
    const int request = request_;
    // The address the page came from in the end, after the server's redirects: an engine
    // that refuses sends the browser to pages of its own.
    const std::string address = page_->url().toString(QUrl::FullyEncoded).toStdString();
    QPointer<EngineStrip> self(this);
    ReadPageMarkup(page_, [self, request, address](const std::string& page) {
        if (self == nullptr || self->request_ != request || self->state_ != State::Reading) {
            return; // stopped or replaced meanwhile
        }
        self->state_ = State::Idle;
        self->handlers_.pageRead(page, address);
    });
}
