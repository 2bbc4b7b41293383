// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search run's navigator over the network (QNetworkAccessManager), without a browser:
// an engine's request (Send) or a result page (Navigate) goes out with the program's own
// User-Agent (ProgramUserAgent), one at a time, and its answer comes back through the
// handlers.
//
// Bounded: an answer larger than LargestAnswer is abandoned, and so is one that takes
// longer than the time limit; a redirect is followed (at most three times) only to the same
// host and never from https to http, so a key goes to the profile's own host alone; an
// address that is neither https nor http to a loopback host is never asked. An answer with
// any HTTP status goes to answered (the count reader decides what it means); a request
// that got no answer goes to failed with the reason, which never holds the address or a
// key. Navigate hands a page's mark-up (in Windows-1251) to pageRead, or a status of 400
// or more to failed, as the browser strip does.

#include "websearch/engineanswer.h"
#include "websearch/pagefailure.h"
#include "websearch/searchnavigator.h"

#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <string>

class QNetworkAccessManager;
class QNetworkReply;

// "Murmeli/VERSION (io.github.murmeli.Murmeli; pseudo-word statistic) Qt/QT_VERSION".
std::string ProgramUserAgent();

class NetworkNavigator : public QObject, public SearchNavigator {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void(const EngineAnswer& answer)> answered;
        std::function<void(const std::string& page, const std::string& address)> pageRead;
        std::function<void(const PageFailure& failure)> failed;
    };

    NetworkNavigator(Handlers handlers, std::chrono::milliseconds timeLimit,
                     QObject* parent = nullptr);
    ~NetworkNavigator() override;

    void Navigate(const std::string& address) override;
    void Send(const EngineRequest& request) override;
    void Stop() override;

    // The requests sent so far, redirects included (for the tests).
    int Sent() const { return sent_; }

private:
    void Start(const QUrl& url);
    void Finished(QNetworkReply* reply);
    void Fail(PageFailure failure);

    Handlers handlers_;
    std::chrono::milliseconds timeLimit_;
    QNetworkAccessManager* manager_;
    QNetworkReply* reply_ = nullptr;
    EngineRequest request_; // the one under way
    bool page_ = false;     // a Navigate: a page for the result page reader
    QUrl first_;            // the address first asked
    int redirects_ = 0;
    QByteArray body_;
    int sent_ = 0;
};
