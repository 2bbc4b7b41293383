// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why the page for a word did not arrive: the browser strip tells the search run, which
// asks once more and, when the second attempt fails too, ends the run with a message that
// gives the reason in the user's words. A page that did not arrive is never read as an
// answer.

#include <string>

struct PageFailure {
    enum class Kind {
        NoConnection,        // refused, unreachable, no network, connection timed out
        NameNotResolved,     // the server's name is unknown
        SecureConnection,    // a certificate or TLS failure
        ClosedWithoutAnswer, // the connection closed or was reset before an answer
        HttpStatus,          // the server answered with an HTTP status of 400 or more
        Other,               // anything else; detail holds the engine's own words
    };
    Kind kind = Kind::Other;
    int httpStatus = 0; // for HttpStatus
    std::string detail; // for Other: Windows-1251, may be empty
};

// The reason as the message gives it, Windows-1251: "нет соединения с сервером", ...
std::string PageFailureReason(const PageFailure& failure);
