// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The browser strip, seen from the search run.

#include "websearch/engineanswer.h"

#include <stdexcept>
#include <string>

class SearchNavigator {
public:
    virtual ~SearchNavigator() = default;
    // Starts loading address in the browser strip and returns. The address is
    // Windows-1251 text, the word in it neither escaped nor percent-encoded: the strip
    // converts it to Unicode and lets its URL class encode it. When the page has loaded
    // the strip hands the page's mark-up and the address it finally came from (after
    // redirects) to SearchRun::DocumentComplete; when it did not
    // arrive (no connection, an HTTP status of 400 or more) it tells SearchRun::PageFailed
    // why, and the browser's error page is not read. A failure to start throws.
    virtual void Navigate(const std::string& address) = 0;
    // Abandons whatever the strip is loading or reading: nothing of it reaches the run
    // afterwards. Does nothing when nothing is under way; never throws.
    virtual void Stop() = 0;
    // Sends an engine's request (a search API's, not a page for the strip) and returns; the
    // answer, whatever its HTTP status, goes to SearchRun::AnswerArrived, a request that
    // got none (no connection, an answer too large, a redirect to another host) to
    // SearchRun::PageFailed. A navigator that only shows pages cannot send one.
    virtual void Send(const EngineRequest& request) {
        (void)request;
        throw std::logic_error("this navigator shows pages only");
    }
};
