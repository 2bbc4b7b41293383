#include "app/browserstrip.h"

#include "app/pagemarkup.h"
#include "app/strippage.h"
#include "text/cp1251.h"

#include <QFrame>
#include <QLayout>
#include <QPointer>
#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

QString Hint() {
    return QStringLiteral("Это окно отображает динамику поиска слов в Интернет-поисковике");
}

QWidget* MakePlaceholder(QWidget* parent) {
    auto* placeholder = new QWidget(parent);
    placeholder->setObjectName(QStringLiteral("WebBrowser1Placeholder"));
    placeholder->setAutoFillBackground(true);
    placeholder->setBackgroundRole(QPalette::Base);
    placeholder->setToolTip(Hint());
    return placeholder;
}

} // namespace

BrowserStrip::BrowserStrip(QFrame* panel) : panel_(panel) {
    placeholder_ = MakePlaceholder(panel_);
    panel_->layout()->addWidget(placeholder_);
}

BrowserStrip::~BrowserStrip() {
    Shutdown();
}

void BrowserStrip::Navigate(const std::string& address) {
    EnsureView();
    if (state_ != State::Idle) {
        NewPage(); // nothing of an earlier request may answer for this one
    }
    ++request_;
    state_ = State::Loading;
    page_->load(QUrl(FromCp1251(address)));
}

void BrowserStrip::Stop() {
    ++request_;
    if (state_ != State::Idle && view_ != nullptr) {
        NewPage();
    }
    state_ = State::Idle;
}

void BrowserStrip::Shutdown() {
    ++request_;
    state_ = State::Idle;
    if (view_ == nullptr) {
        return;
    }
    placeholder_ = MakePlaceholder(panel_);
    panel_->layout()->replaceWidget(view_, placeholder_);
    // The pages go before their profile.
    delete view_;
    view_ = nullptr;
    delete page_;
    page_ = nullptr;
    delete profile_;
    profile_ = nullptr;
}

void BrowserStrip::EnsureView() {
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
    delete placeholder_;
    placeholder_ = nullptr;
}

void BrowserStrip::NewPage() {
    StripPage* old = page_;
    page_ = new StripPage(profile_, this);
    connect(page_, &QWebEnginePage::loadFinished, this, [this] { LoadFinished(); });
    view_->setPage(page_);
    delete old;
}

void BrowserStrip::LoadFinished() {
    if (state_ != State::Loading) {
        return; // a page the user opened, or a second finish of one load
    }
    state_ = State::Reading;
    const int request = request_;
    QPointer<BrowserStrip> self(this);
    ReadPageMarkup(page_, [self, request](const std::string& page) {
        if (self == nullptr || self->request_ != request || self->state_ != State::Reading) {
            return; // stopped or replaced meanwhile
        }
        self->state_ = State::Idle;
        Q_EMIT self->PageRead(page);
    });
}
