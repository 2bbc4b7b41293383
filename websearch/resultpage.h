// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a search engine's result page: did it find the word, and with how many results,
// or did the engine refuse the query instead of answering it.
//
// The page is the root element's inner mark-up in the legacy form (upper-case element
// names, bare attribute values), as Windows-1251 text. Three fixed markers are looked for,
// byte for byte: the results marker, a count marker (the approximate one wins whenever it
// occurs, else the exact one) and the query marker followed directly by the word. The
// word counts as found when the results marker and a count marker both occur; the count
// text is what stands between the count marker's end and the query marker.
//
// A page without those markers may be an engine's refusal of an automated query that
// arrived like an answer (HTTP 200): a captcha, a consent form, a demand for JavaScript.
// The refusal signatures below tell one from a page that simply lacks the markers; the
// search run treats a refused page as a page that did not arrive. A page with the markers
// is an answer whatever else it holds.

#include "websearch/pagefailure.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ResultPage {
    bool found = false;
    // The count as the page wrote it, separators and all ("1,230"); empty when the query
    // marker is missing or stands before the count marker's end.
    std::string raw;
    // The value of raw's decimal digits, other characters dropped; 0 without digits. A
    // count beyond the 64-bit range is held at its largest value.
    std::int64_t count = 0;
    // Why the page is a refusal rather than an answer; only ever set when not found.
    std::optional<PageFailure::Kind> refusal;
};

// One mark of an engine's refusal page: where to look, what for, and which refusal it is.
struct RefusalSignature {
    enum class Where {
        Host,       // the page's final address has a host that begins with text
        Path,       // the page's final address has a path that contains text
        Page,       // the mark-up contains text, byte for byte
        FormTarget, // a form of the mark-up posts to a host that begins with text
    };
    Where where = Where::Page;
    std::string text; // ASCII; hosts in lower case
    PageFailure::Kind refusal = PageFailure::Kind::RefusedCaptcha;
};

// The refusal signatures the reader knows, in the order they are tried: the sorry pages
// and captcha forms of automated-traffic blocks, consent interstitials, and the address
// an engine sends a browser without JavaScript to.
const std::vector<RefusalSignature>& RefusalSignatures();

// The first of signatures that page, loaded from address, carries; none when it carries
// none. address: the final address after redirects, percent-encoded ASCII; may be empty
// when unknown, and then only the mark-up is looked at.
std::optional<PageFailure::Kind>
RefusalOf(std::string_view page, std::string_view address,
          const std::vector<RefusalSignature>& signatures = RefusalSignatures());

// Reads page for word. address and signatures: as for RefusalOf, consulted only when the
// markers do not make the word found.
ResultPage ReadResultPage(std::string_view page, std::string_view word,
                          std::string_view address = {},
                          const std::vector<RefusalSignature>& signatures = RefusalSignatures());
