// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The browser strip as the window sees it: the search run's navigator (SearchNavigator)
// whose answers go to two handlers, and a way to end the engine. The strip module makes
// one (WebStripFactory); the window loads that module at the first search.

#include "websearch/pagefailure.h"
#include "websearch/searchnavigator.h"

#include <functional>
#include <string>

class WebStrip : public SearchNavigator {
public:
    // Where the strip's answers go: the read mark-up of a page a Navigate asked for with
    // the address it finally came from (after redirects, percent-encoded), or why that
    // page did not arrive.
    struct Handlers {
        std::function<void(const std::string& page, const std::string& address)> pageRead;
        std::function<void(const PageFailure& failure)> pageFailed;
    };

    // Ends the engine: the view, its page and profile go, and the panel shows what it
    // showed before the first Navigate.
    virtual void Shutdown() = 0;
    // Shows html (UTF-8, made by the program: an engine's answer as a small readable page)
    // in the strip, in place of whatever it shows; a request under way is abandoned.
    virtual void ShowAnswer(const std::string& html) = 0;
};
