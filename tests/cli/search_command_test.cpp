// SPDX-License-Identifier: GPL-3.0-or-later
// murmeli-cli search against stand-in engines on 127.0.0.1 that speak the built-in and the
// example engines' documented formats: the counts of every word in the report table and
// the report file, the exact form asked for, the program's User-Agent, one request at a
// time at the pace, waits honoured and given up on, a missing key, and a key that never
// shows in anything the run wrote.

#include "clirun.h"
#include "clitestsupport.h"
#include "support/apistandin.h"
#include "websearch/engineprofile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

// Each match is replaced left to right, and the search resumes after the inserted text, so a
// replacement that contains `from` is not matched again and the loop ends. It is used to point
// every mention of a real origin, or of a key variable, in a profile at a test value.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The whole file is read as raw bytes. The open result is not checked; Qt's readAll on an unopened
// file gives an empty array, so the find-based checks that follow fail instead of crashing.
std::string FileText(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll().toStdString();
}

// Each test gets a fresh QTemporaryDir, which is removed with the fixture. Profile and Text always
// write the same two names, so a later call overwrites the earlier file and returns the same path.
class SearchCommandTest : public ::testing::Test {
protected:
    // A profile file in the scratch folder; returns its path.
    QString Profile(const std::string& text) {
        const QString path = folder.filePath(QStringLiteral("engine.engine"));
        // The file is written in binary so the profile text reaches the CLI byte for byte, with no
        // line-end translation.
        std::ofstream(path.toStdString(), std::ios::binary) << text;
        return path;
    }
    // The built-in wikipedia-ru pointed at the stand-in.
    QString Wikipedia(const ApiStandIn& standIn) {
        return Profile(Replaced(std::string(BuiltInProfileText("wikipedia-ru")),
                                "https://ru.wikipedia.org", standIn.Origin()));
    }
    // This writes the input text that search reads as its last argument.
    QString Text(const std::string& text) {
        const QString path = folder.filePath(QStringLiteral("text.txt"));
        std::ofstream(path.toStdString(), std::ios::binary) << text;
        return path;
    }
    QTemporaryDir folder;
};

// The word a MediaWiki request asks for, without its quotes.
std::string AskedWord(const ApiStandIn::Request& request) {
    // The exact form is asked for as a quoted word, so the quotes are stripped. An unquoted query
    // comes back prefixed with "unquoted:", so it never equals a plain expected word and makes the
    // comparisons fail. The size check keeps a lone quote from becoming an empty word.
    std::string word = ApiStandIn::QueryValue(request.target, "srsearch");
    return word.size() >= 2 && word.front() == '"' && word.back() == '"'
               ? word.substr(1, word.size() - 2)
               : "unquoted:" + word;
}

TEST_F(SearchCommandTest, WikipediaCountsEveryWordPolitely) {
    ApiStandIn standIn([](const ApiStandIn::Request& request) {
        const std::string word = AskedWord(request);
        ApiStandIn::Response response;
        if (word == "ЛАЛУ") {
            response.body = MediaWikiHits(1230);
        } else if (word == "МИРА") {
            // МИРА gets 40 hits but with a rewritten query, so those hits belong to another form.
            // The expected CSV shows МИРА as 0 and "no".
            response.body = MediaWikiHits(40, R"(,"rewrittenquery":"мир")");
        } else {
            response.body = MediaWikiHits(0, R"(,"suggestion":"бок")");
        }
        return response;
    });
    const QString report = folder.filePath(QStringLiteral("results.htm"));
    const Result result =
        RunCli({QStringLiteral("search"), QStringLiteral("--engine-file"), Wikipedia(standIn),
                QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("--report"),
                report, Text("Лалу бока лалу,\nмира.\n")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Rows follow the order in which the words first appear in the text, not the order of their
    // counts.
    EXPECT_EQ(result.out, "word,count,found\nЛАЛУ,1230,yes\nБОКА,0,no\nМИРА,0,no\n");
    const std::vector<ApiStandIn::Request> requests = standIn.Requests();
    ASSERT_EQ(requests.size(), 3u);
    // MostAtOnce of 1 means no two requests were ever open at the same time.
    EXPECT_EQ(standIn.MostAtOnce(), 1);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const ApiStandIn::Request& request = requests[i];
        EXPECT_EQ(request.method, "GET");
        EXPECT_TRUE(request.target.starts_with("/w/api.php?action=query&list=search&"));
        EXPECT_EQ(ApiStandIn::QueryValue(request.target, "srinfo"),
                  "totalhits|suggestion|rewrittenquery");
        EXPECT_EQ(ApiStandIn::QueryValue(request.target, "maxlag"), "5");
        const std::string agent = request.headers.at("user-agent");
        EXPECT_TRUE(agent.starts_with("Murmeli/0.4 (")) << agent;
        EXPECT_NE(agent.find(") Qt/6."), std::string::npos) << agent;
        if (i > 0) {
            // The pace is 1000 ms, and the 980 ms bound leaves slack for how request times are
            // stamped.
            EXPECT_GE(request.at - requests[i - 1].at, std::chrono::milliseconds(980));
        }
    }
    EXPECT_EQ(AskedWord(requests[0]), "ЛАЛУ");
    EXPECT_EQ(AskedWord(requests[2]), "МИРА");
    // The report page is checked as raw bytes with \r\n line ends, not in the UTF-8 written to
    // stdout.
    const std::string page = FileText(report);
    EXPECT_NE(page.find("<TITLE>\xcf\xee\xe8\xf1\xea: "), std::string::npos); // "Поиск: "
    EXPECT_NE(page.find("<b>\xcb\xc0\xcb\xd3</b> - <font color=green><b>1230</b></font><br>\r\n"),
              std::string::npos);
    EXPECT_TRUE(page.ends_with("<br></body></html>\r\n"));

    const Result json =
        RunCli({QStringLiteral("search"), QStringLiteral("--engine-file"), Wikipedia(standIn),
                QStringLiteral("--format"), QStringLiteral("json"), Text("лалу")});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const QJsonObject object = ParseJson(json.out);
    EXPECT_EQ(object.value("engine").toString(), "wikipedia-ru");
    EXPECT_EQ(object.value("found").toInt(), 1);
    EXPECT_EQ(object.value("words").toArray().at(0).toObject().value("count").toInt(), 1230);
}

TEST_F(SearchCommandTest, WaitsAreHonouredThenTheRunStopsKeepingWhatWasRecorded) {
    struct Case {
        const char* name;
        ApiStandIn::Response busy;
        int busyAnswers; // then a count
        int exitCode;
    };
    ApiStandIn::Response maxlag;
    maxlag.body = R"({"error":{"code":"maxlag","info":"Waiting for a database server"}})";
    // Retry-After of 1 keeps each honoured wait to one second.
    maxlag.headers = {{"Retry-After", "1"}};
    ApiStandIn::Response tooMany;
    tooMany.status = 429;
    tooMany.reason = "Too Many Requests";
    tooMany.headers = {{"Retry-After", "1"}};
    const Case cases[] = {
        {"maxlag twice", maxlag, 2, 0},
        {"429 once", tooMany, 1, 0},
        {"maxlag for ever", maxlag, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int busy = 0;
        ApiStandIn standIn([&](const ApiStandIn::Request& request) {
            ApiStandIn::Response response;
            // Only БОКА is ever told to wait. ЛАЛУ gets 5 hits and every other word gets 9.
            if (AskedWord(request) == "БОКА" && busy < c.busyAnswers) {
                ++busy;
                return c.busy;
            }
            response.body = MediaWikiHits(AskedWord(request) == "ЛАЛУ" ? 5 : 9);
            return response;
        });
        const Result result =
            RunCli({QStringLiteral("search"), QStringLiteral("--engine-file"), Wikipedia(standIn),
                    QStringLiteral("--format"), QStringLiteral("csv"), Text("лалу бока мира")});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        if (c.exitCode == 0) {
            EXPECT_EQ(result.out, "word,count,found\nЛАЛУ,5,yes\nБОКА,9,yes\nМИРА,9,yes\n");
            // After the waits БОКА is still counted, and stderr names the wait and the word it
            // held up.
            EXPECT_NE(result.err.find("asks to wait 1 s (word БОКА)"), std::string::npos)
                << result.err;
        } else {
            // Three waits, then the fourth answer ends the run; ЛАЛУ stays.
            EXPECT_EQ(result.out, "word,count,found\nЛАЛУ,5,yes\n");
            // Four busy answers went out: three waits were honoured and the fourth ended the run.
            // МИРА was never asked, while the count already recorded for ЛАЛУ is still written.
            EXPECT_EQ(busy, 4);
            EXPECT_NE(result.err.find("«БОКА» (maxlag)"), std::string::npos) << result.err;
            EXPECT_NE(result.err.find("Поиск остановлен"), std::string::npos);
        }
        EXPECT_EQ(standIn.MostAtOnce(), 1);
    }
}

TEST_F(SearchCommandTest, AnswerTooBigOrAnErrorPageIsNeverACount) {
    ApiStandIn standIn([](const ApiStandIn::Request& request) {
        ApiStandIn::Response response;
        if (AskedWord(request) == "ЛАЛУ") {
            // A valid count of 1 is padded past 1 MB (1100 KiB of x), so only the size can make
            // the run reject it.
            response.body =
                MediaWikiHits(1, std::string(",\"pad\":\"") + std::string(1100 * 1024, 'x') + "\"");
        } else {
            response.status = 403;
            response.reason = "Forbidden";
            // This is a well-formed body with 77 hits, but under a 403 status; the status alone
            // must stop it from counting.
            response.body = MediaWikiHits(77);
        }
        return response;
    });
    for (const char* text : {"лалу", "бока"}) {
        const Result result =
            RunCli({QStringLiteral("search"), QStringLiteral("--engine-file"), Wikipedia(standIn),
                    QStringLiteral("--format"), QStringLiteral("csv"), Text(text)});
        EXPECT_EQ(result.exitCode, 1);
        // Each run fails, and only the CSV header is written.
        EXPECT_EQ(result.out, "word,count,found\n");
        EXPECT_NE(result.err.find(std::string(text) == "лалу" ? "ответ больше 1 МБ" : "HTTP 403"),
                  std::string::npos)
            << result.err;
    }
    EXPECT_EQ(standIn.Requests().size(), 4u); // each asked once more
}

TEST_F(SearchCommandTest, AKeyIsAskedForAndNeverShown) {
    const std::string key = "sekret-KEY-42";
    ApiStandIn standIn([&](const ApiStandIn::Request& request) {
        ApiStandIn::Response response;
        // A request without an Authorization header gets a bare 401 with no body.
        if (request.headers.count("authorization") == 0) {
            response.status = 401;
            return response;
        }
        // An engine that echoes the key back in its errors.
        response.body =
            request.body.find("!бока") != std::string::npos
                ? R"({"code":"bad key )" + key + R"("})"
                : R"({"rawData":")" +
                      QByteArray(
                          R"(<yandexsearch><response><found priority="all">31</found></response></yandexsearch>)")
                          .toBase64()
                          .toStdString() +
                      R"("})";
        return response;
    });
    // The example profile is read from the examples folder. Its origin is redirected, its key
    // variable is renamed to a test-only name, and its secret-file line is removed, so only the
    // environment variable set here can supply the key.
    std::ifstream in(std::string(MURMELI_ENGINE_EXAMPLES) + "/yandex-v2.engine");
    std::stringstream text;
    text << in.rdbuf();
    std::string profile =
        Replaced(text.str(), "https://searchapi.api.cloud.yandex.net", standIn.Origin());
    profile = Replaced(profile, "YANDEX_SEARCH_API_KEY", "MURMELI_TEST_YANDEX_KEY");
    profile = Replaced(profile, "secret-file = ~/.config/murmeli/yandex.key\n", "");
    const QString path = Profile(profile);
    QProcessEnvironment environment = CliEnvironment();
    // The variable is taken out so the first run has no key and must refuse before sending
    // anything.
    environment.remove(QStringLiteral("MURMELI_TEST_YANDEX_KEY"));
    const Result missing =
        RunCli({QStringLiteral("search"), QStringLiteral("--engine-file"), path, Text("лалу")}, "",
               QStringLiteral(MURMELI_CLI), environment);
    EXPECT_EQ(missing.exitCode, 1);
    // The refusal names the variable to set.
    EXPECT_NE(missing.err.find("MURMELI_TEST_YANDEX_KEY"), std::string::npos) << missing.err;
    EXPECT_TRUE(standIn.Requests().empty()); // refused before any request

    // From here on the key is present, for one text run and one json run.
    environment.insert(QStringLiteral("MURMELI_TEST_YANDEX_KEY"), QString::fromStdString(key));
    const QString report = folder.filePath(QStringLiteral("report.htm"));
    for (const char* format : {"text", "json"}) {
        const Result result =
            RunCli({QStringLiteral("search"), QStringLiteral("--engine-file"), path,
                    QStringLiteral("--report"), report, QStringLiteral("--format"),
                    QString::fromLatin1(format), Text("лалу бока")},
                   "", QStringLiteral(MURMELI_CLI), environment);
        EXPECT_EQ(result.exitCode, 1) << result.err; // БОКА's error ends the run
        // ЛАЛУ's count of 31 is still printed even though the run fails.
        EXPECT_NE(result.out.find("31"), std::string::npos) << result.out;
        EXPECT_NE(result.err.find("«БОКА»"), std::string::npos) << result.err;
        // The key must not appear on stdout, on stderr, or in the HTML report.
        for (const std::string& written : {result.out, result.err, FileText(report)}) {
            EXPECT_EQ(written.find("sekret"), std::string::npos) << written;
        }
    }
    const std::vector<ApiStandIn::Request> requests = standIn.Requests();
    ASSERT_EQ(requests.size(), 6u);
    // The key travels in an Api-Key Authorization header. The word is sent with a leading "!" and
    // typo fixing off, so the exact form is counted.
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].headers.at("authorization"), "Api-Key " + key);
    EXPECT_NE(requests[0].body.find(R"("queryText":"!лалу","fixTypoMode":"FIX_TYPO_MODE_OFF")"),
              std::string::npos)
        << requests[0].body;
    // Nothing of the run is left in the scratch folder with the key in it.
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(folder.path().toStdString())) {
        // The profile is skipped because it is the test's own input. Every other file the run left
        // in the folder is scanned for the key.
        if (entry.is_regular_file() && entry.path().filename() != "engine.engine") {
            std::ifstream file(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << file.rdbuf();
            EXPECT_EQ(bytes.str().find("sekret"), std::string::npos) << entry.path();
        }
    }
}

// The examples without a key, each against a stand-in of its documented format.
TEST_F(SearchCommandTest, ExampleEnginesReadTheirOwnCounts) {
    struct Case {
        const char* engine;
        const char* origin; // as the example names it
        std::function<ApiStandIn::Response(const ApiStandIn::Request&)> answer;
        std::string expected;
    };
    const Case cases[] = {
        {"leipzig", "https://api.wortschatz-leipzig.de",
         [](const ApiStandIn::Request& request) {
             ApiStandIn::Response response;
             const std::string prefix = "/ws/words/rus_news_2020_1M/word/";
             // The word is the percent-decoded rest of the path after the corpus prefix. A 404 for
             // an unknown word is expected to read as a zero count, not as an error, since the run
             // exits 0 with БОКА at 0.
             const std::string word = ApiStandIn::Decoded(request.target.substr(prefix.size()));
             if (!request.target.starts_with(prefix) || word != "лалу") {
                 response.status = 404;
                 response.reason = "Not Found";
                 response.body = R"({"message":"No such word"})";
             } else {
                 response.body = R"({"id":7,"word":"лалу","freq":321,"frequencyClass":14})";
             }
             return response;
         },
         "word,count,found\nЛАЛУ,321,yes\nБОКА,0,no\n"},
        {"infini-gram", "https://api.infini-gram-mini.io",
         [](const ApiStandIn::Request& request) {
             ApiStandIn::Response response;
             // Only a POST count query is answered. The word is matched with a space on each side,
             // as the example sends it; anything else counts 0.
             const bool asked = request.method == "POST" &&
                                request.body.find(R"("query_type":"count")") != std::string::npos;
             response.body = asked && request.body.find(R"("query":" лалу ")") != std::string::npos
                                 ? R"({"count":4096,"approx":false})"
                                 : R"({"count":0})";
             return response;
         },
         "word,count,found\nЛАЛУ,4096,yes\nБОКА,0,no\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engine);
        ApiStandIn standIn(c.answer);
        std::ifstream in(std::string(MURMELI_ENGINE_EXAMPLES) + "/" + c.engine + ".engine");
        std::stringstream text;
        text << in.rdbuf();
        const Result result =
            RunCli({QStringLiteral("search"), QStringLiteral("--engine-file"),
                    Profile(Replaced(text.str(), c.origin, standIn.Origin())),
                    QStringLiteral("--format"), QStringLiteral("csv"), Text("лалу бока")});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, c.expected);
        // Two words mean exactly one request each, so no retries and no extra calls.
        EXPECT_EQ(standIn.Requests().size(), 2u);
    }
}

TEST_F(SearchCommandTest, EnginesAreListedWithWhatTheyCount) {
    // The listing must show each built-in engine, how its count is read, its pace and notes about
    // the form it counts.
    const Result result = RunCli({QStringLiteral("search"), QStringLiteral("--list-engines")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const char* part : {"google-2007 - Google (built in)", "wikipedia-ru - ",
                             "wiktionary-ru - ", "json /query/searchinfo/totalhits",
                             "pace: 1000 ms", "точная форма слова", "not comparable"}) {
        EXPECT_NE(result.out.find(part), std::string::npos) << part << "\n" << result.out;
    }
    const Result wrong = RunCli({QStringLiteral("search"), QStringLiteral("--engine"),
                                 QStringLiteral("altavista"), Text("лалу")});
    // An unknown engine name is a usage error, exit 2, not a run failure.
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.err.find("no engine 'altavista'"), std::string::npos);
    // A plain-http profile aimed at a host other than this computer is refused with exit 1.
    const Result plain = RunCli({QStringLiteral("search"), QStringLiteral("--engine-file"),
                                 Profile("name = p\nrequest = http://example.org/?q={word}\n"
                                         "count = json /n\n"),
                                 Text("лалу")});
    EXPECT_EQ(plain.exitCode, 1);
    EXPECT_NE(plain.err.find("neither https nor http to this computer"), std::string::npos)
        << plain.err;
    // A profile may not take the name of a built-in engine.
    const Result taken =
        RunCli({QStringLiteral("search"), QStringLiteral("--engine-file"),
                Profile("name = google-2007\nrequest = https://a.example/?q={word}\n"
                        "count = markers\n"),
                Text("лалу")});
    EXPECT_EQ(taken.exitCode, 1);
    EXPECT_NE(taken.err.find("is the built-in first engine's"), std::string::npos) << taken.err;
}

} // namespace

namespace {

// search opens its network module when it runs; a tool without it fails naming where it
// looked, and every other command works as before.
TEST_F(SearchCommandTest, WithoutItsNetworkModuleSearchFailsAndOtherCommandsWork) {
    // The binary is copied alone into the scratch folder, with no network module beside it. search
    // must then fail and name the path it tried in that folder.
    const QString program = folder.filePath(QStringLiteral("murmeli-cli"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MURMELI_CLI), program));
    const Result search = RunCli({QStringLiteral("search"), QStringLiteral("--engine"),
                                  QStringLiteral("wikipedia-ru"), Text("дом\n")},
                                 "", program);
    EXPECT_EQ(search.exitCode, 1);
    EXPECT_NE(search.err.find("cannot open the network module murmeli_netsearch.so"),
              std::string::npos)
        << search.err;
    EXPECT_NE(
        search.err.find(folder.filePath(QStringLiteral("murmeli_netsearch.so")).toStdString()),
        std::string::npos)
        << search.err;
    // Commands other than search still work from the same copied binary.
    const Result version = RunCli({QStringLiteral("--version")}, "", program);
    EXPECT_EQ(version.exitCode, 0) << version.err;
}

} // namespace
