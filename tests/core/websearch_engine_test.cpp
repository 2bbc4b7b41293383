// SPDX-License-Identifier: GPL-3.0-or-later
// Engine profiles: the reader and its refusals, the count readers on each engine's
// documented answers (the built-in ones and the shipped examples), the requests they make,
// the user's key, and the search run against an API engine on fakes: counts recorded, the
// pace kept, waits honoured and then given up on, errors never a count.

#include "support/fakes.h"
#include "support/scratchfolder.h"
#include "support/texts.h"
#include "support/websearchfakes.h"
#include "websearch/countreader.h"
#include "websearch/engineanswer.h"
#include "websearch/engineprofile.h"
#include "websearch/enginesecret.h"
#include "websearch/searchrun.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace {

// Searches BuiltInEngines by name, one profile after another. It throws when no profile matches,
// so a renamed built-in makes the test fail loudly instead of reading a wrong profile.
const EngineProfile& Builtin(const std::string& name) {
    for (const EngineProfile& profile : BuiltInEngines()) {
        if (profile.name == name) {
            return profile;
        }
    }
    throw std::runtime_error("no built-in " + name);
}

// Reads "<name>.engine" from the folder given by MURMELI_ENGINE_EXAMPLES, parsing the file again
// on each call.
EngineProfile Example(const std::string& name) {
    return ReadEngineFile(std::filesystem::path(MURMELI_ENGINE_EXAMPLES) / (name + ".engine"));
}

// Converts through Qt's QByteArray, so the yandex-v2 answers can carry their XML base64-encoded
// inside "rawData".
std::string Base64(const std::string& text) {
    return QByteArray::fromStdString(text).toBase64().toStdString();
}

// Builds an answer from its status, an optional Retry-After in seconds and its body; the fourth
// member is left value-initialised. By default the status is 200 with no retry.
EngineAnswer Answer(std::string body, int status = 200, std::optional<int> retryAfter = {}) {
    return EngineAnswer{status, retryAfter, std::move(body), {}};
}

// Gives a search answer with totalhits set to hits, with extra placed right after the number
// inside searchinfo. For example, Hits(7, ",\"suggestion\":\"x\"") yields
// ..."totalhits":7,"suggestion":"x"},"search":[]}}.
std::string Hits(long long hits, const std::string& extra = {}) {
    return R"({"batchcomplete":true,"query":{"searchinfo":{"totalhits":)" + std::to_string(hits) +
           extra + R"(},"search":[]}})";
}

// There are three built-ins. The default is the markers engine and also the program's first
// engine. The two wiki profiles are API engines with a one-second pace, no key, an https address,
// the word in quotes (%22) and maxlag=5.
TEST(EngineProfileTest, BuiltInsComeFirstTheProgramsFirstEngineTheDefault) {
    ASSERT_EQ(BuiltInEngines().size(), 3u);
    EXPECT_EQ(DefaultEngine().name, "google-2007");
    EXPECT_TRUE(DefaultEngine().markers);
    EXPECT_TRUE(DefaultEngine().IsFirstEngine());
    EXPECT_EQ(DefaultEngine().site, "https://www.google.com");
    for (const char* name : {"wikipedia-ru", "wiktionary-ru"}) {
        const EngineProfile& profile = Builtin(name);
        EXPECT_FALSE(profile.markers);
        EXPECT_EQ(profile.pace, std::chrono::milliseconds(1000));
        EXPECT_FALSE(profile.NeedsSecret());
        EXPECT_TRUE(profile.request.starts_with("https://ru.")) << profile.request;
        // Exact form, no rewrites asked for, lag bounded.
        EXPECT_NE(profile.request.find("srsearch=%22{word}%22"), std::string::npos);
        EXPECT_EQ(profile.request.find("srenablerewrites"), std::string::npos);
        EXPECT_NE(profile.request.find("maxlag=5"), std::string::npos);
    }
}

// Each shipped example must carry the name of its file, a pace of at least one second and a
// non-empty meaning.
TEST(EngineProfileTest, ExamplesAreProfilesOfTheirOwn) {
    for (const char* name : {"yandex-v2", "mojeek", "leipzig", "infini-gram"}) {
        const EngineProfile profile = Example(name);
        EXPECT_EQ(profile.name, name);
        EXPECT_GE(profile.pace, std::chrono::milliseconds(1000)) << name;
        EXPECT_FALSE(profile.meaning.empty()) << name;
    }
    EXPECT_TRUE(Example("yandex-v2").NeedsSecret());
    EXPECT_EQ(Example("yandex-v2").secretEnv, "YANDEX_SEARCH_API_KEY");
    EXPECT_TRUE(Example("mojeek").NeedsSecret());
    EXPECT_FALSE(Example("leipzig").NeedsSecret());
}

TEST(EngineProfileTest, WrongProfilesAreRefusedWithTheirLine) {
    const std::string base = "name = x\ncount = json /n\n";
    struct Case {
        std::string text;
        std::string says;
    };
    const Case cases[] = {
        {"count = json /n\nrequest = https://a.example/", "no name"},
        {"name = x\nrequest = https://a.example/", "no count"},
        {base, "no request"},
        {base + "request = http://a.example/?q={word}", "neither https nor http"},
        {base + "request = ftp://127.0.0.1/", "neither https"},
        {base + "request = http://10.0.0.1/", "neither https"},
        {base + "request = https://a.example/?k={secret}", "secret-env"},
        {base + "request = https://a.example/\npace = 100", "line 4: the pace"},
        {base + "request = https://a.example/\npace = 1s", "line 4: the pace"},
        {base + "request = https://a.example/\ncolour = red", "unknown key"},
        {base + "request = https://a.example/\nbody = {}", "POST only"},
        {"name = x y\n", "line 1: a name"},
        {"name = x\ncount = jsn /n\n", "line 2: a step"},
        {"name = x\ncount = json n\n", "begins with '/'"},
        {"name = x\nrequest = https://a.example/\ncount = markers\nmethod = POST\n", "markers"},
        {"name = x\nno equals sign\n", "line 2: not \"key = value\""},
        {std::string("name = x\ntitle = \xff\xfe\n"), "line 2: not UTF-8"},
    };
    for (const Case& c : cases) {
        try {
            ParseEngineProfile(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const EngineProfileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos)
                << c.text << " -> " << e.what();
        }
    }
    // Loopback stand-ins are the one plain http allowed.
    for (const char* address : {"http://127.0.0.1:8080/x", "http://localhost/x", "http://[::1]/x",
                                "http://127.1.2.3/x", "https://a.example/"}) {
        EXPECT_TRUE(AllowedAddress(address)) << address;
    }
    for (const char* address : {"http://128.0.0.1/", "http://127.0.0.1.example/", "file:///etc"}) {
        EXPECT_FALSE(AllowedAddress(address)) << address;
    }
}

TEST(EngineProfileTest, UserEnginesAreReadAndTheirErrorsNamed) {
    ScratchFolder folder;
    const auto write = [&](const char* name, const std::string& text) {
        std::ofstream(folder.path / name, std::ios::binary) << text;
    };
    write("b.engine", "name = mine\nrequest = https://a.example/?q={word}\ncount = json /n\n");
    write("a.engine", "name = wikipedia-ru\nrequest = https://a.example/\ncount = json /n\n");
    write("c.engine", "name = broken\n");
    write("d.txt", "not a profile");
    const UserEngines engines = ReadUserEngines(folder.path);
    ASSERT_EQ(engines.profiles.size(), 1u);
    EXPECT_EQ(engines.profiles[0].name, "mine");
    // The site keeps only the scheme and host of the request, with no path and no trailing slash.
    EXPECT_EQ(engines.profiles[0].site, "https://a.example");
    ASSERT_EQ(engines.errors.size(), 2u);
    EXPECT_NE(engines.errors[0].find("a.engine: the name wikipedia-ru is taken"),
              std::string::npos);
    EXPECT_NE(engines.errors[1].find("c.engine"), std::string::npos);
}

// Every engine's documented answers, read by its profile.
TEST(CountReaderTest, DocumentedAnswers) {
    using Kind = CountAnswer::Kind;
    struct Case {
        const char* engine;
        EngineAnswer answer;
        Kind kind;
        std::int64_t count;
        int wait;
    };
    // The expected count is the found entry marked "all" (1234), not the phrase or strict ones
    // (12).
    const std::string yandexFound =
        R"({"rawData":")" +
        Base64(
            R"(<?xml version="1.0" encoding="utf-8"?><yandexsearch version="1.0"><response><found priority="phrase">12</found><found priority="strict">12</found><found priority="all">1234</found></response></yandexsearch>)") +
        R"("})";
    // The no-results error code must read as NotFound, not as an Error.
    const std::string yandexNone =
        R"({"rawData":")" +
        Base64(
            R"(<?xml version="1.0" encoding="utf-8"?><yandexsearch version="1.0"><response><error code="15">Sorry, there are no results for this search</error></response></yandexsearch>)") +
        R"("})";
    // Zero hits counts as NotFound. A suggestion keeps the count, but a rewritten query becomes
    // NotFound even at 90 hits. An API maxlag or ratelimited error becomes a Wait, with
    // Retry-After or DefaultWaitSeconds. A 429 or 503 status is a Wait only with Retry-After.
    // Captcha pages, bad keys, non-numeric or negative totals, and a 503 without Retry-After are
    // Errors.
    const Case cases[] = {
        {"wikipedia-ru", Answer(Hits(1230)), Kind::Count, 1230, 0},
        {"wikipedia-ru", Answer(Hits(0)), Kind::NotFound, 0, 0},
        {"wikipedia-ru", Answer(Hits(7, R"(,"suggestion":"лала")")), Kind::Count, 7, 0},
        {"wikipedia-ru", Answer(Hits(90, R"(,"rewrittenquery":"лала")")), Kind::NotFound, 0, 0},
        {"wikipedia-ru", Answer(R"({"error":{"code":"maxlag","info":"Waiting"}})", 200, 5),
         Kind::Wait, 0, 5},
        {"wiktionary-ru", Answer(R"({"error":{"code":"ratelimited"}})"), Kind::Wait, 0,
         DefaultWaitSeconds},
        {"wikipedia-ru", Answer("", 429, 7), Kind::Wait, 0, 7},
        {"wikipedia-ru", Answer("", 503, 2), Kind::Wait, 0, 2},
        {"wikipedia-ru", Answer("<html>busy</html>", 503), Kind::Error, 0, 0},
        {"wikipedia-ru", Answer(R"({"error":{"code":"badvalue"}})"), Kind::Error, 0, 0},
        {"wikipedia-ru", Answer(R"({"batchcomplete":true})"), Kind::Error, 0, 0},
        {"wikipedia-ru", Answer("<html><form id=captcha-form></form></html>"), Kind::Error, 0, 0},
        {"wikipedia-ru", Answer(R"({"query":{"searchinfo":{"totalhits":"many"}}})"), Kind::Error, 0,
         0},
        {"wikipedia-ru", Answer(R"({"query":{"searchinfo":{"totalhits":-3}}})"), Kind::Error, 0, 0},
        {"yandex-v2", Answer(yandexFound), Kind::Count, 1234, 0},
        {"yandex-v2", Answer(yandexNone), Kind::NotFound, 0, 0},
        {"yandex-v2", Answer(R"({"code":16,"message":"Unauthenticated"})", 401), Kind::Error, 0, 0},
        {"yandex-v2", Answer(R"({"rawData":"not base64!"})"), Kind::Error, 0, 0},
        {"leipzig", Answer(R"({"id":1,"word":"дома","freq":5312,"frequencyClass":9})"), Kind::Count,
         5312, 0},
        {"leipzig", Answer(R"({"message":"not found"})", 404), Kind::NotFound, 0, 0},
        {"infini-gram", Answer(R"({"count":42,"approx":false})"), Kind::Count, 42, 0},
        {"infini-gram", Answer(R"({"error":"index not found"})"), Kind::Error, 0, 0},
        {"mojeek", Answer(R"({"response":{"status":"OK","head":{"results":777}}})"), Kind::Count,
         777, 0},
    };
    for (const Case& c : cases) {
        const std::string engine = c.engine;
        // Names beginning with "wik" are built-ins; all the others are shipped examples.
        const EngineProfile profile = engine.starts_with("wik") ? Builtin(engine) : Example(engine);
        const CountAnswer read = ReadCount(profile, c.answer);
        SCOPED_TRACE(engine + ": " + c.answer.body);
        EXPECT_EQ(read.kind, c.kind);
        EXPECT_EQ(read.count, c.count);
        if (c.kind == Kind::Count) {
            // For a count, the raw text kept is exactly the digits of the number.
            EXPECT_EQ(read.raw, std::to_string(c.count));
        }
        if (c.kind == Kind::Wait) {
            EXPECT_EQ(read.waitSeconds, c.wait);
        }
    }
}

// In the wiki request the uppercase word goes in as percent-encoded UTF-8 between %22 quotes. The
// yandex-v2 request is a POST whose JSON body holds the word lowercased with a leading "!", and
// its key goes into the Authorization header as it stands. The mojeek key is percent-encoded into
// the query, with a space as %20 and & as %26.
TEST(EngineRequestTest, WordAndKeyGoInEncodedForWhereTheyStand) {
    const EngineRequest wiki = BuildRequest(Builtin("wikipedia-ru"), W("ЛАЛУ"), "");
    EXPECT_NE(wiki.address.find("srsearch=%22%D0%9B%D0%90%D0%9B%D0%A3%22&"), std::string::npos)
        << wiki.address;
    EXPECT_FALSE(wiki.post);
    const EngineRequest yandex = BuildRequest(Example("yandex-v2"), W("ЛАЛУ"), "k\"ey");
    EXPECT_TRUE(yandex.post);
    EXPECT_NE(yandex.body.find(R"("queryText":"!лалу")"), std::string::npos) << yandex.body;
    EXPECT_EQ(yandex.headers[0],
              (std::pair<std::string, std::string>{"Authorization", "Api-Key k\"ey"}));
    EXPECT_EQ(yandex.secret, "k\"ey");
    const EngineRequest mojeek = BuildRequest(Example("mojeek"), W("ЛАЛУ"), "a b&c");
    EXPECT_NE(mojeek.address.find("api_key=a%20b%26c&"), std::string::npos) << mojeek.address;
    // Each run of adjacent or overlapping key occurrences becomes one three-character mask:
    // "abcabc" and "aaa" each give one mask. The mask is '*' unless the key itself holds '*', in
    // which case it is '#'. An empty key leaves the text unchanged.
    EXPECT_EQ(Scrubbed("key=abc, abcabc", "abc"), "key=***, ***");
    EXPECT_EQ(Scrubbed("a*a*a*", "a*"), "###"); // a mark that the key does not hold
    EXPECT_EQ(Scrubbed("aaa", "aa"), "***");
    EXPECT_EQ(Scrubbed("text", ""), "text");
}

TEST(EngineSecretTest, FromTheVariableOrAFileOfTheUsersAlone) {
    ScratchFolder folder;
    const std::filesystem::path file = folder.path / "key";
    // The written key ends in a newline, which the later read must drop to return "from-file".
    std::ofstream(file) << "from-file\n";
    EngineProfile profile =
        ParseEngineProfile("name = k\nrequest = https://a.example/?k={secret}\ncount = json /n\n"
                           "secret-env = MURMELI_TEST_ENGINE_KEY\nsecret-file = " +
                           file.string() + "\n");
    ::unsetenv("MURMELI_TEST_ENGINE_KEY");
    ::chmod(file.c_str(), 0644);
    // A key file that others can read (mode 0644) is refused with an error, not read.
    try {
        ReadEngineSecret(profile);
        ADD_FAILURE() << "a key readable by others was taken";
    } catch (const EngineProfileError& e) {
        EXPECT_NE(std::string(e.what()).find("only you can read"), std::string::npos) << e.what();
    }
    ::chmod(file.c_str(), 0600);
    EXPECT_EQ(ReadEngineSecret(profile), "from-file");
    ::setenv("MURMELI_TEST_ENGINE_KEY", "from-env", 1);
    // When the variable is set, it wins over the file.
    EXPECT_EQ(ReadEngineSecret(profile), "from-env");
    ::unsetenv("MURMELI_TEST_ENGINE_KEY");
    // With no file, and the variable unset just above, there is no source left, and the error must
    // name the variable.
    profile.secretFile.clear();
    try {
        ReadEngineSecret(profile);
        ADD_FAILURE() << "no key, no error";
    } catch (const EngineProfileError& e) {
        EXPECT_NE(std::string(e.what()).find("MURMELI_TEST_ENGINE_KEY"), std::string::npos);
    }
    // A profile that needs no key yields an empty string.
    EXPECT_EQ(ReadEngineSecret(Builtin("wikipedia-ru")), "");
}

// The run against an API engine, on fakes, the clock moved by hand.
class ApiRunTest : public ::testing::Test, protected FakeSearchRun<> {
protected:
    // Every ApiRunTest runs against wikipedia-ru.
    void SetUp() override { run.SetEngine(Builtin("wikipedia-ru")); }
    // The same text goes in both as the text and as the single entry of the list, with a fixed
    // date string.
    void StartOn(const char* text) { run.Start(W(text), {W(text)}, "31.12.2007"); }
    // Moves the shared clock forward first and only then ticks, so the run sees the time that has
    // passed. Each call adds 200 ms by default.
    void Tick(std::chrono::milliseconds passed = std::chrono::milliseconds(200)) {
        now += passed;
        run.Tick();
    }
    std::string WordOf(const EngineRequest& request) const {
        // The 9 is the length of "srsearch=". The word runs from there to the next '&'.
        const std::size_t at = request.address.find("srsearch=") + 9;
        return request.address.substr(at, request.address.find('&', at) - at);
    }
};

// The words are ЛАЛУ, БОКА, ЛАЛУ again and МИРА. The first request goes at 200 ms. Four more 200
// ms ticks reach 1000 ms with no new request, and the fifth, at 1200 ms (one second after the
// first), sends the second.
TEST_F(ApiRunTest, CountsAreRecordedAtThePace) {
    std::vector<SearchRun::Record> records;
    run.recorded = [&](const SearchRun::Record& record) { records.push_back(record); };
    StartOn("Лалу бока лалу, мира.");
    Tick();
    ASSERT_EQ(navigator.sent.size(), 1u);
    EXPECT_TRUE(navigator.addresses.empty()); // nothing through the strip
    run.AnswerArrived(Answer(Hits(1230)));
    // The next word waits for the pace: a second after the first request.
    for (int i = 0; i < 4; ++i) {
        Tick();
    }
    EXPECT_EQ(navigator.sent.size(), 1u);
    Tick();
    ASSERT_EQ(navigator.sent.size(), 2u);
    run.AnswerArrived(Answer(Hits(0)));
    // The repeated word takes a tick but sends nothing, so the third request, for МИРА, goes on
    // the tick after.
    Tick(std::chrono::milliseconds(1000)); // ЛАЛУ again: passed over
    Tick(std::chrono::milliseconds(1000));
    ASSERT_EQ(navigator.sent.size(), 3u);
    run.AnswerArrived(Answer(Hits(5, R"(,"rewrittenquery":"мир")")));
    run.AnswerArrived(Answer(Hits(9))); // nothing outstanding: ignored
    Tick(std::chrono::milliseconds(1000));
    // The tick after the last answer ends the run: the timer stops and the button is enabled
    // again.
    EXPECT_FALSE(controls.timer);
    EXPECT_TRUE(controls.button);
    // 1 found out of 3 checked is 33%: the duplicate is not counted, and the rewritten query
    // counts as not found.
    const std::vector<std::string> expected = {W("Поиск соответствий в Интернете:"),
                                               "",
                                               W("ЛАЛУ - 1230"),
                                               W("БОКА - Ненайдено"),
                                               W("МИРА - Ненайдено"),
                                               "",
                                               W("Проверено: 3 слов(а)."),
                                               W("Обнаружено: 1 слов(а)."),
                                               W("Не обнаружено: 2 слов(а)."),
                                               W("Процент обнаруженных слов: 33%.")};
    ASSERT_EQ(view.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(view.lines[i].text, expected[i]) << i;
    }
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(records[0].found);
    EXPECT_EQ(records[0].count, 1230);
    EXPECT_FALSE(records[2].found);
    // The report starts with a windows-1251 HTML header naming the engine, and each found word
    // gets a green count line.
    const std::string written = ReadBytes(report.Path());
    EXPECT_TRUE(written.starts_with(
        W("<html><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
          "charset=windows-1251\"><TITLE>Поиск: Русская Википедия</TITLE></HEAD><body>\r\n"
          "<h2><center>Результат поиска псевдослов с использованием <a "
          "href=\"https://ru.wikipedia.org/\">ru.wikipedia.org</a> поисковика</center></h2><br>")))
        << written;
    EXPECT_NE(written.find(W("<b>ЛАЛУ</b> - <font color=green><b>1230</b></font><br>\r\n")),
              std::string::npos);
}

// Three waits are honoured and reported through `waiting`; the fourth ends the run without another
// call.
TEST_F(ApiRunTest, WaitsAreHonouredThenGivenUpOnNamingTheWord) {
    std::vector<int> waits;
    run.waiting = [&](const std::string& word, int seconds) {
        EXPECT_EQ(word, W("ЛАЛУ"));
        waits.push_back(seconds);
    };
    StartOn("лалу бока");
    Tick();
    ASSERT_EQ(navigator.sent.size(), 1u);
    run.AnswerArrived(Answer(R"({"error":{"code":"maxlag"}})", 200, 3));
    // The wait counts from the answer: 2.9 s is not enough, and the next 200 ms tick passes 3 s
    // and sends the same address again.
    Tick(std::chrono::milliseconds(2900));
    EXPECT_EQ(navigator.sent.size(), 1u); // not before the three seconds
    Tick();
    ASSERT_EQ(navigator.sent.size(), 2u);
    EXPECT_EQ(navigator.sent[1].address, navigator.sent[0].address);
    run.AnswerArrived(Answer("", 429, 1));
    Tick(std::chrono::milliseconds(1000));
    ASSERT_EQ(navigator.sent.size(), 3u);
    run.AnswerArrived(Answer(R"({"error":{"code":"ratelimited"}})"));
    Tick(std::chrono::seconds(DefaultWaitSeconds));
    ASSERT_EQ(navigator.sent.size(), 4u);
    EXPECT_EQ(waits, (std::vector<int>{3, 1, DefaultWaitSeconds}));
    run.AnswerArrived(Answer("", 429, 1)); // a fourth time: the end
    EXPECT_TRUE(controls.button);
    EXPECT_FALSE(controls.timer);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find(W("«ЛАЛУ»")), std::string::npos);
    EXPECT_NE(messages.messages[0].text.find("HTTP 429"), std::string::npos);
    EXPECT_EQ(run.FoundCount + run.NotFoundCount, 0);
    // The two lines are the heading and the blank line after it; no result line is added.
    EXPECT_EQ(view.lines.size(), 2u); // only the heading
}

TEST_F(ApiRunTest, AWaitLongerThanAMinuteEndsTheRunAtOnce) {
    StartOn("лалу бока");
    Tick();
    run.AnswerArrived(Answer(Hits(4)));
    Tick(std::chrono::seconds(1));
    ASSERT_EQ(navigator.sent.size(), 2u);
    // A Retry-After of 3600 s, longer than a minute, ends the run on arrival. The message names
    // БОКА, while ЛАЛУ's count stays in both the counters and the report.
    run.AnswerArrived(Answer("", 429, 3600));
    EXPECT_TRUE(controls.button);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find(W("«БОКА»")), std::string::npos);
    EXPECT_EQ(run.FoundCount, 1); // what was recorded stays
    EXPECT_NE(ReadBytes(report.Path()).find(W("<b>ЛАЛУ</b>")), std::string::npos);
}

TEST_F(ApiRunTest, AnErrorIsNeverACountAskedOnceMoreAtThePace) {
    StartOn("лалу");
    Tick();
    // A page that is not an API answer is an error, not a count. It is asked again at the
    // one-second pace: 500 ms is too early, 1000 ms is enough.
    run.AnswerArrived(Answer("<html>Please enable JavaScript</html>"));
    Tick(std::chrono::milliseconds(500));
    EXPECT_EQ(navigator.sent.size(), 1u);
    Tick(std::chrono::milliseconds(500));
    ASSERT_EQ(navigator.sent.size(), 2u);
    // A second error in a row ends the run, and the message carries the API's error code.
    run.AnswerArrived(Answer(R"({"error":{"code":"internal_api_error"}})"));
    EXPECT_TRUE(controls.button);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("internal_api_error"), std::string::npos);
    EXPECT_EQ(run.FoundCount + run.NotFoundCount, 0);
}

TEST_F(ApiRunTest, TheKeyNeverReachesAMessage) {
    EngineProfile profile = Example("mojeek");
    // The error step reads the "/error" member, so the answer's text, key included, reaches the
    // message.
    profile.error = {CountStep{CountStep::Kind::Json, "/error", {}, {}}};
    // The key passed here goes into the request address, as the next check shows.
    run.SetEngine(profile, "sekret-123");
    StartOn("лалу");
    Tick();
    ASSERT_EQ(navigator.sent.size(), 1u);
    EXPECT_NE(navigator.sent[0].address.find("sekret-123"), std::string::npos);
    run.AnswerArrived(Answer(R"({"error":"bad key sekret-123"})"));
    Tick(std::chrono::seconds(1));
    run.AnswerArrived(Answer(R"({"error":"bad key sekret-123"})"));
    ASSERT_EQ(messages.messages.size(), 1u);
    // After the second error ends the run, the message has the key masked as "***".
    EXPECT_EQ(messages.messages[0].text.find("sekret"), std::string::npos)
        << messages.messages[0].text;
    EXPECT_NE(messages.messages[0].text.find("***"), std::string::npos);
}

} // namespace

namespace {

// A user's engine of the old result page: asked through the strip at its own address, read
// by the markers, its own refusal page told apart.
TEST(MarkersProfileRunTest, AUserEngineOfTheOldPageGoesThroughTheStrip) {
    FakeSearchRun<> f;
    // A markers profile sends its request through the strip at its own address, with the word as
    // it stands and not percent-encoded. Its refusal is recognised by the page text, and its pace
    // is 400 ms.
    f.run.SetEngine(ParseEngineProfile("name = old\nrequest = http://127.0.0.1:9/find?text={word}"
                                       "&x=1\ncount = markers\nrefusal = page Доступ ограничен\n"
                                       "pace = 400\n"));
    f.run.Start(W("лалу бока"), {W("лалу бока")}, "31.12.2007");
    f.run.Tick();
    ASSERT_EQ(f.navigator.addresses,
              std::vector<std::string>{W("http://127.0.0.1:9/find?text=ЛАЛУ&x=1")});
    f.run.DocumentComplete(ResultPageText("1,230", "ЛАЛУ"));
    f.now += std::chrono::milliseconds(200);
    f.run.Tick();
    // The pace counts from the first request: 200 ms later nothing is sent, and at 400 ms the next
    // word goes.
    EXPECT_EQ(f.navigator.addresses.size(), 1u); // the pace
    f.now += std::chrono::milliseconds(200);
    f.run.Tick();
    ASSERT_EQ(f.navigator.addresses.size(), 2u);
    const std::string refusal = W("<BODY><P>Доступ ограничен</P></BODY>");
    f.run.DocumentComplete(refusal);
    f.now += std::chrono::milliseconds(400);
    f.run.Tick();
    ASSERT_EQ(f.navigator.addresses.size(), 3u);
    // The refusal page seen twice for БОКА ends the run. It is not counted as not found.
    f.run.DocumentComplete(refusal);
    EXPECT_TRUE(f.controls.button);
    ASSERT_EQ(f.messages.messages.size(), 1u);
    EXPECT_NE(f.messages.messages[0].text.find(W("«БОКА»")), std::string::npos);
    // Index 2 is the first result line, after the heading and the blank line.
    EXPECT_EQ(f.view.lines.at(2).text, W("ЛАЛУ - 1230"));
    EXPECT_EQ(f.run.NotFoundCount, 0);
}

} // namespace
