// SPDX-License-Identifier: GPL-3.0-or-later
// The network navigator against stand-ins on 127.0.0.1: an answer with its status and
// Retry-After, a redirect followed on the same host and refused to another (with the key
// it would carry), an answer too slow, and a result page read for the markers.

#include "netsearch/networknavigator.h"
#include "support/apistandin.h"
#include "text/cp1251.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Each of the navigator's three callbacks fills its own member, so the tests tell an answer, a
// page and a failure apart by which member is set.
struct Outcome {
    std::optional<EngineAnswer> answer;
    std::optional<std::string> page;
    std::optional<PageFailure> failure;
};

// Sends request (or navigates to address) and runs the event loop until the outcome.
Outcome Ask(const EngineRequest* request, const std::string& address,
            std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    Outcome outcome;
    bool done = false;
    // The callbacks come in the order answer, page, failure; each records its result and sets done
    // through the comma operator, and the page callback ignores its second argument; limit is
    // handed to the navigator as its time allowed.
    NetworkNavigator navigator(
        {[&](const EngineAnswer& answer) { outcome.answer = answer, done = true; },
         [&](const std::string& page, const std::string&) { outcome.page = page, done = true; },
         [&](const PageFailure& failure) { outcome.failure = failure, done = true; }},
        limit);
    // With a request the address is ignored, which is why the tests pass {} for it.
    if (request != nullptr) {
        navigator.Send(*request);
    } else {
        navigator.Navigate(address);
    }
    QElapsedTimer clock;
    clock.start();
    // The wait is capped at 10000 ms whatever limit is, in 20 ms slices of the event loop; if no
    // callback comes, done stays false, EXPECT_TRUE fails and the empty Outcome makes the caller's
    // ASSERT_TRUE stop the test.
    while (!done && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    EXPECT_TRUE(done);
    return outcome;
}

EngineRequest Request(const std::string& address, const std::string& secret = {}) {
    EngineRequest request;
    request.address = address;
    // Without a secret the request carries no headers and no secret; with "sekret" it sends
    // "Authorization: Api-Key sekret".
    if (!secret.empty()) {
        request.headers = {{"Authorization", "Api-Key " + secret}};
        request.secret = secret;
    }
    return request;
}

// Every path gets the same body; only /busy adds status 429 and Retry-After 7, so the two answers
// differ only in status and retryAfter.
TEST(NetworkNavigatorTest, AnswersComeWithTheirStatusWhateverItIs) {
    ApiStandIn standIn([](const ApiStandIn::Request& request) {
        ApiStandIn::Response response;
        if (request.target == "/busy") {
            response.status = 429;
            response.headers = {{"Retry-After", "7"}};
        }
        response.body = "{\"n\":1}";
        return response;
    });
    EngineRequest ok = Request(standIn.Origin() + "/ok");
    Outcome outcome = Ask(&ok, {});
    ASSERT_TRUE(outcome.answer);
    EXPECT_EQ(outcome.answer->status, 200);
    EXPECT_EQ(outcome.answer->body, "{\"n\":1}");
    EXPECT_FALSE(outcome.answer->retryAfter);
    EngineRequest busy = Request(standIn.Origin() + "/busy");
    outcome = Ask(&busy, {});
    ASSERT_TRUE(outcome.answer);
    EXPECT_EQ(outcome.answer->status, 429);
    EXPECT_EQ(outcome.answer->retryAfter, 7);
    EXPECT_EQ(standIn.Requests().at(0).headers.at("user-agent"), ProgramUserAgent());
}

TEST(NetworkNavigatorTest, RedirectsOnlyToTheSameHost) {
    // This second server answers 200 with nothing; it matters only that it receives no request.
    ApiStandIn other([](const ApiStandIn::Request&) { return ApiStandIn::Response{}; });
    // "localhost" is another host than "127.0.0.1", though the same machine.
    const std::string elsewhere = "http://localhost:" + std::to_string(other.Port()) + "/x";
    ApiStandIn standIn([&](const ApiStandIn::Request& request) {
        ApiStandIn::Response response;
        response.status = 302;
        response.reason = "Found";
        if (request.target == "/away") {
            response.headers = {{"Location", elsewhere}};
        } else if (request.target == "/near") {
            response.headers = {{"Location", "/here"}};
        } else if (request.target == "/loop") {
            response.headers = {{"Location", "/loop"}};
        } else {
            response.status = 200;
            response.body = "here";
        }
        return response;
    });
    EngineRequest away = Request(standIn.Origin() + "/away", "sekret");
    Outcome outcome = Ask(&away, {});
    // The redirect from /away points at localhost on the other server's port, so the navigator
    // must fail with a detail mentioning another server.
    ASSERT_TRUE(outcome.failure);
    EXPECT_NE(outcome.failure->detail.find(ToCp1251(QStringLiteral("другой сервер"))),
              std::string::npos);
    EXPECT_TRUE(other.Requests().empty()); // the key never went there
    // The relative Location "/here" resolves on the same host, and back() is that followed
    // request, which must still carry the key.
    EngineRequest near = Request(standIn.Origin() + "/near", "sekret");
    outcome = Ask(&near, {});
    ASSERT_TRUE(outcome.answer);
    EXPECT_EQ(outcome.answer->body, "here");
    EXPECT_EQ(standIn.Requests().back().headers.at("authorization"), "Api-Key sekret");
    // /loop redirects to itself, so the navigator has to end the chain with a failure rather than
    // wait on it.
    EngineRequest loop = Request(standIn.Origin() + "/loop");
    outcome = Ask(&loop, {});
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.failure->detail.find("sekret"), std::string::npos);
}

TEST(NetworkNavigatorTest, TooSlowIsAFailureAndAPageIsReadForTheMarkers) {
    ApiStandIn standIn([](const ApiStandIn::Request& request) {
        ApiStandIn::Response response;
        if (request.target == "/slow") {
            response.delay = std::chrono::milliseconds(2000);
        }
        response.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        response.body = "<FONT size=-1>Результаты <B>1</B>";
        return response;
    });
    EngineRequest slow = Request(standIn.Origin() + "/slow");
    const Outcome late = Ask(&slow, {}, std::chrono::milliseconds(300));
    ASSERT_TRUE(late.failure);
    // The query goes in as cp1251 bytes; the server answers in UTF-8 with a charset header, and
    // the page must come back as cp1251.
    const Outcome page =
        Ask(nullptr, standIn.Origin() + "/search?q=" + ToCp1251(QStringLiteral("ЛАЛУ")));
    ASSERT_TRUE(page.page);
    EXPECT_EQ(*page.page, ToCp1251(QStringLiteral("<FONT size=-1>Результаты <B>1</B>")));
    // QueryValue percent-decodes the target, so the cp1251 query must have reached the server as
    // UTF-8 bytes.
    EXPECT_EQ(ApiStandIn::QueryValue(standIn.Requests().back().target, "q"), "ЛАЛУ");
}

} // namespace

// Ask drives the Qt event loop with processEvents, so a QCoreApplication must exist before any
// test runs.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
