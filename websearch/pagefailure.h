// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why the page for a word did not arrive, or arrived as a refusal instead of an answer:
// the browser strip tells the search run of a page that did not arrive, the result page
// reader finds a refusal; the run asks once more and, when the second attempt fails too,
// ends the run with a message that gives the reason in the user's words. Neither is ever
// read as an answer.

#include <string>

struct PageFailure {
    enum class Kind {
        NoConnection,        // refused, unreachable, no network, connection timed out
        NameNotResolved,     // the server's name is unknown
        SecureConnection,    // a certificate or TLS failure
        ClosedWithoutAnswer, // the connection closed or was reset before an answer
        HttpStatus,          // the server answered with an HTTP status of 400 or more
        Other,               // anything else; detail holds the engine's own words
        // The page arrived, but the engine refused the automated query instead of answering:
        RefusedCaptcha,    // a page that asks to prove a person is searching
        RefusedConsent,    // a page that asks to agree to cookies first
        RefusedJavaScript, // a page that asks for a browser with JavaScript
    };
    Kind kind = Kind::Other;
    int httpStatus = 0; // for HttpStatus
    std::string detail; // for Other: Windows-1251, may be empty
};

// A refusal: the page arrived, but is not an answer.
bool IsRefusal(PageFailure::Kind kind);

// The reason as the message gives it, Windows-1251: "нет соединения с сервером", ...
std::string PageFailureReason(const PageFailure& failure);
