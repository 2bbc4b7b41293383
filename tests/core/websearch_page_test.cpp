// SPDX-License-Identifier: GPL-3.0-or-later
#include "websearch/resultpage.h"

#include "support/websearchfakes.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

// Each row gives a page, whether its results and count markers are expected to be found, the raw
// count text expected between the count marker and the query marker, and the number read from it;
// digits are taken and everything else dropped, so "1,230" gives 1230, "7 000" gives 7000 and
// "1<I>2</I>3" gives 123.
TEST(ResultPageReading, MarkerTable) {
    // The leading marker every matching page must carry; without it ("results marker missing") the
    // page reads as not found even though a count and query marker follow.
    const std::string results = W("<TD><FONT size=-1>Результаты <B>1</B> - <B>10");
    const std::string approximate = W("</B> из примерно <B>");
    const std::string exact = W("</B> из <B>");
    // Closes the count and must name the word passed to ReadResultPage; when it is missing, names
    // another word or stands before the count, found stays true but raw is empty and count is 0.
    const std::string query = W("</B> для <B>ЛАЛУ</B>");
    struct Case {
        const char* name;
        std::string page;
        bool found;
        std::string raw;
        // Signed 64-bit, so "above 2^31" fits exactly, while a count beyond 64 bits is clamped to
        // the largest value rather than wrapping.
        std::int64_t count;
    };
    const Case cases[] = {
        {"approximate marker", results + approximate + "1,230" + query, true, "1,230", 1230},
        {"exact marker", results + exact + "1,230" + query, true, "1,230", 1230},
        // The approximate marker wins even when the exact one stands first.
        {"both count markers", results + exact + "5" + approximate + "7 000" + query, true, "7 000",
         7000},
        {"results marker missing", W("<P>") + approximate + "1,230" + query, false, "", 0},
        {"count markers missing", results + W("</B> всего <B>1,230") + query, false, "", 0},
        {"query marker missing", results + approximate + "1,230</B>", true, "", 0},
        {"query marker for another word", results + approximate + "1,230" + W("</B> для <B>ЛАЛА"),
         true, "", 0},
        {"query marker before the count", W("</B> для <B>ЛАЛУ") + results + approximate + "12",
         true, "", 0},
        {"no digits", results + approximate + W("много") + query, true, W("много"), 0},
        {"mark-up in the count", results + approximate + "1<I>2</I>3" + query, true, "1<I>2</I>3",
         123},
        {"above 2^31", results + approximate + "3,000,000,000" + query, true, "3,000,000,000",
         3000000000LL},
        {"beyond 64 bits", results + approximate + "99999999999999999999999" + query, true,
         "99999999999999999999999", std::numeric_limits<std::int64_t>::max()},
        // Chromium's own serialisation never matches: the markers are byte for byte.
        {"modern mark-up",
         W("<td><font size=\"-1\">Результаты <b>1</b> из примерно <b>1,230</b> "
           "для <b>ЛАЛУ</b>"),
         false, "", 0},
        {"empty page", "", false, "", 0},
    };
    // Every row is read for the same word, so the "another word" row checks that the query marker
    // is matched against it.
    for (const auto& c : cases) {
        // Called with two arguments: no final address and the built-in refusal signatures.
        const ResultPage page = ReadResultPage(c.page, W("ЛАЛУ"));
        EXPECT_EQ(page.found, c.found) << c.name;
        EXPECT_EQ(page.raw, c.raw) << c.name;
        EXPECT_EQ(page.count, c.count) << c.name;
    }
}

// Pages that are an engine's refusal of an automated query rather than an answer: told by
// their final address or their mark-up; the result markers, where they stand, win.
TEST(ResultPageReading, RefusalSignatures) {
    using Kind = PageFailure::Kind;
    // A page with both markers and the count "1,230" for the word, used to show that markers
    // outweigh any signature.
    const std::string answer = ResultPageText("1,230", "ЛАЛУ");
    // A page with neither markers nor a signature, which reads as "not found" with no refusal.
    const std::string plain = NoResultsPage();
    // An ordinary search address whose query part is percent-encoded; appending "/sorry/" to it
    // puts that text in the query, not the path, which must not count as a captcha.
    const std::string search = std::string(SearchAddress) + "/search?q=%D0%9B";
    // A form with id captcha-form gives RefusedCaptcha on a plain page; the bare word "captcha" in
    // text does not.
    const std::string captcha =
        "<DIV><FORM id=captcha-form action=index method=post><DIV class=g-recaptcha></DIV>"
        "</FORM></DIV>";
    // A page holding only the unusual-traffic notice is also read as a captcha refusal.
    const std::string traffic = "<DIV>Our systems have detected unusual traffic from your "
                                "computer network.</DIV>";
    // A refresh to the enablejs retry path inside NOSCRIPT gives RefusedJavaScript; the same path
    // as the final address does too.
    const std::string enableJs = "<NOSCRIPT><META content=\"0;url=/httpservice/retry/enablejs?"
                                 "sei=Xy\" http-equiv=refresh></NOSCRIPT>";
    struct Case {
        const char* name;
        std::string page;
        // The page's final address; an empty string means it is unknown, in which case only the
        // page text can show a refusal.
        std::string address;
        bool found;
        // Empty when the page is expected to be no refusal.
        std::optional<Kind> refusal;
    };
    // Hosts match whatever their case ("SORRY.example.com", "Consent.YouTube.com"); a consent
    // target counts only as the action attribute of a real FORM element, not a link, a data-action
    // attribute or a FORMAT element, and a relative action counts when the page itself came from a
    // consent host.
    const Case cases[] = {
        // Neither markers nor a signature: "not found", as ever.
        {"plain page", plain, search, false, std::nullopt},
        {"plain page, address unknown", plain, "", false, std::nullopt},
        // The markers win over any signature.
        {"answer carrying a captcha form", answer + captcha, search, true, std::nullopt},
        {"answer from a sorry address", answer, "https://www.google.com/sorry/index", true,
         std::nullopt},
        // Captchas.
        {"captcha form", plain + captcha, search, false, Kind::RefusedCaptcha},
        {"unusual traffic", traffic, search, false, Kind::RefusedCaptcha},
        {"sorry path", plain, "https://www.google.com/sorry/index?continue=x", false,
         Kind::RefusedCaptcha},
        {"sorry host", plain, "https://SORRY.example.com/", false, Kind::RefusedCaptcha},
        {"sorry in the query, not the path", plain, search + "/sorry/", false, std::nullopt},
        {"a word about captchas", W("<P>captcha</P>"), search, false, std::nullopt},
        // Consent.
        {"consent host", plain, "https://consent.google.com/ml?continue=x", false,
         Kind::RefusedConsent},
        {"form posting to a consent host",
         "<FORM action=https://consent.google.com/save "
         "method=post><INPUT type=submit></FORM>",
         search, false, Kind::RefusedConsent},
        {"quoted target, lower-case mark-up",
         "<form method=\"POST\" action=\"https://Consent.YouTube.com/s\">", search, false,
         Kind::RefusedConsent},
        {"relative target on a consent page", "<FORM action=/save>", "https://consent.google.com/",
         false, Kind::RefusedConsent},
        {"link to a consent host", "<A href=https://consent.google.com/>cookies</A>", search, false,
         std::nullopt},
        {"form posting to the engine", "<FORM action=/search><INPUT name=q></FORM>", search, false,
         std::nullopt},
        {"consent host in another attribute",
         "<FORM data-action=https://consent.google.com/ action=/search>", search, false,
         std::nullopt},
        {"form-like element", "<FORMAT action=https://consent.google.com/>", search, false,
         std::nullopt},
        // JavaScript.
        {"enable-JavaScript refresh", plain + enableJs, search, false, Kind::RefusedJavaScript},
        {"enable-JavaScript address", plain,
         "https://www.google.com/httpservice/retry/enablejs?sei=Xy", false,
         Kind::RefusedJavaScript},
    };
    for (const auto& c : cases) {
        // The third argument is the final address each row supplies.
        const ResultPage page = ReadResultPage(c.page, W("ЛАЛУ"), c.address);
        EXPECT_EQ(page.found, c.found) << c.name;
        EXPECT_EQ(page.refusal, c.refusal) << c.name;
    }
}

// The signatures are data: another list replaces the built-in one, and a signature with
// no text matches nothing.
TEST(ResultPageReading, SignaturesGivenByTheCaller) {
    using Where = RefusalSignature::Where;
    // The two signatures with empty text match nothing, so only the "/showcaptcha" path signature
    // can fire.
    const std::vector<RefusalSignature> own{
        {Where::Page, "", PageFailure::Kind::RefusedConsent},
        {Where::Host, "", PageFailure::Kind::RefusedConsent},
        {Where::Path, "/showcaptcha", PageFailure::Kind::RefusedCaptcha},
    };
    const std::string address = "https://ya.example/showcaptcha?retpath=x";
    // The built-in list does not recognise this path, so no refusal.
    EXPECT_EQ(ReadResultPage(NoResultsPage(), W("ЛАЛУ"), address).refusal, std::nullopt);
    // Passing own replaces the built-in list rather than adding to it.
    EXPECT_EQ(ReadResultPage(NoResultsPage(), W("ЛАЛУ"), address, own).refusal,
              PageFailure::Kind::RefusedCaptcha);
    // Called directly with a plain search address: the empty-text signatures do not match, though
    // an empty string is part of any text.
    EXPECT_EQ(RefusalOf(NoResultsPage(), std::string(SearchAddress) + "/search", own),
              std::nullopt);
}

} // namespace
