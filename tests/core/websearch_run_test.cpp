// SPDX-License-Identifier: GPL-3.0-or-later
#include "websearch/searchrun.h"

#include "support/fakes.h"
#include "support/filesizelimit.h"
#include "support/websearchfakes.h"
#include "websearch/pagefailure.h"
#include "websearch/searchreport.h"
#include "websearch/searchsummary.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <functional>

namespace {

const std::string Query = std::string(SearchAddress) + "/search?q=";

class SearchRunTest : public ::testing::Test, protected FakeSearchRun<> {
protected:
    // Starts a run on text, the text view showing it as one row.
    void StartOn(const std::string& text) { run.Start(text, {text}, "31.12.2007"); }

    // The words sent to the browser strip so far.
    std::vector<std::string> Requests() const {
        std::vector<std::string> words;
        for (const auto& address : navigator.addresses) {
            EXPECT_TRUE(address.starts_with(Query)) << address;
            words.push_back(address.substr(Query.size()));
        }
        return words;
    }

    // Ticks until the run ends, answering each request with answer(word); returns the
    // number of ticks.
    int RunToEnd(const std::function<std::string(const std::string&)>& answer) {
        int ticks = 0;
        while (ticks < 1000) {
            const std::size_t sent = navigator.addresses.size();
            run.Tick();
            ++ticks;
            if (navigator.addresses.size() > sent) {
                run.DocumentComplete(answer(navigator.addresses.back().substr(Query.size())));
            }
            if (!controls.timer) {
                break;
            }
        }
        return ticks;
    }

    std::vector<std::string> ViewLines() const {
        std::vector<std::string> lines;
        for (const auto& line : view.lines) {
            lines.push_back(line.text);
        }
        return lines;
    }
};

std::string NotFound(const std::string&) {
    return NoResultsPage();
}

TEST_F(SearchRunTest, StartWritesHeadingAndWaitsForTheFirstTick) {
    StartOn(W("Лалу бока."));
    ASSERT_EQ(view.lines.size(), 2u);
    EXPECT_EQ(view.lines[0].text, W("Поиск соответствий в Интернете:"));
    EXPECT_EQ(view.lines[0].format, HeadingFormat);
    EXPECT_EQ(view.lines[1].text, "");
    EXPECT_EQ(view.lines[1].format, HeadingFormat);
    EXPECT_EQ(view.format, BodyFormat);
    EXPECT_EQ(run.SearchText, W("Лалу бока."));
    EXPECT_EQ(run.ScanPos, 0);
    EXPECT_EQ(run.SearchReady, 1);
    EXPECT_FALSE(controls.button);
    EXPECT_TRUE(controls.timer);
    EXPECT_EQ(view.shown, 1);
    EXPECT_TRUE(std::filesystem::exists(report.Path()));
    EXPECT_TRUE(navigator.addresses.empty());
}

TEST_F(SearchRunTest, EmptyTextShowsTheBoxAndStartsNothing) {
    {
        std::ofstream previous(report.Path(), std::ios::binary);
        previous << "previous run";
    }
    view.Append("old line");
    run.Start("", {}, "31.12.2007");
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text,
              W("Вы ещё не сгенерили псевдотекст который желаете проверить"));
    EXPECT_EQ(messages.messages[0].caption, W("Нечего искать"));
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(ViewLines(), (std::vector<std::string>{W("Поиск соответствий в Интернете:"), ""}));
    EXPECT_EQ(view.shown, 0);
    EXPECT_TRUE(controls.button);
    EXPECT_FALSE(controls.timer);
    EXPECT_EQ(ReadBytes(report.Path()), "previous run");
}

// The scanner: which words are sent, in which order, over the whole run.
TEST_F(SearchRunTest, ScannerWords) {
    struct Case {
        const char* text;
        std::vector<const char*> requests;
    };
    const Case cases[] = {
        {"ёлка", {"ЛКА"}},                  // ё separates words
        {"ла-ла ЛА", {"ЛА"}},               // repeats are passed over
        {"Лалу ЛАЛУ лалу", {"ЛАЛУ"}},       // one word whatever the case
        {"бока", {"БОКА"}},                 // a last word without separator
        {"доmом дом", {"ДО", "ОМ", "ДОМ"}}, // a Latin letter splits a word
        {"Ёж, ёжик!\r\nмир\r\n", {"Ж", "ЖИК", "МИР"}},
        {"  123 abc\r\nXYZ 7", {}},
    };
    for (const auto& c : cases) {
        navigator.addresses.clear();
        StartOn(W(c.text));
        RunToEnd(NotFound);
        std::vector<std::string> expected;
        for (const char* word : c.requests) {
            expected.push_back(W(word));
        }
        EXPECT_EQ(Requests(), expected) << c.text;
        EXPECT_TRUE(controls.button) << c.text;
        EXPECT_FALSE(controls.timer) << c.text;
    }
}

TEST_F(SearchRunTest, ScanPosStaysOnTheSeparatorAndRepeatsCostOneTickEach) {
    StartOn(W("ла-ла ЛА"));
    run.Tick();
    EXPECT_EQ(run.SearchWord, W("ЛА"));
    EXPECT_EQ(run.ScanPos, 2);
    EXPECT_EQ(run.SearchReady, 0);
    EXPECT_TRUE(controls.timer);
    run.Tick(); // waiting for the page: a poll only
    EXPECT_EQ(run.ScanPos, 2);
    EXPECT_EQ(navigator.addresses.size(), 1u);
    EXPECT_EQ(navigator.addresses[0], Query + W("ЛА"));
    run.DocumentComplete(NoResultsPage());
    EXPECT_EQ(run.SearchReady, 1);
    for (int repeat = 0; repeat < 2; ++repeat) {
        run.Tick();
        EXPECT_EQ(run.SearchWord, W("ЛА"));
        EXPECT_EQ(run.SearchReady, 1);
        EXPECT_TRUE(controls.timer);
    }
    EXPECT_EQ(run.ScanPos, 8);
    EXPECT_EQ(navigator.addresses.size(), 1u);
    run.Tick();
    EXPECT_TRUE(controls.button);
    EXPECT_FALSE(controls.timer);
}

TEST_F(SearchRunTest, NoWordAtAllEndsOnTheFirstTickWithTheNotice) {
    StartOn(W("  123 abc\r\n"));
    run.Tick();
    EXPECT_TRUE(navigator.addresses.empty());
    EXPECT_TRUE(controls.button);
    EXPECT_FALSE(controls.timer);
    EXPECT_EQ(view.shown, 2);
    EXPECT_EQ(ViewLines(),
              (std::vector<std::string>{W("Поиск соответствий в Интернете:"), "", "",
                                        W("Проверено: 0 слов(а)."), W("Обнаружено: 0 слов(а)."),
                                        W("Не обнаружено: 0 слов(а)."), NoWordSearchedNotice()}));
    const std::string file = ReadBytes(report.Path());
    EXPECT_TRUE(file.ends_with(W("Не обнаружено: <b>0</b> слов(а).<br>\r\n") +
                               NoWordSearchedNotice() + "<br>\r\n<br></body></html>\r\n"))
        << file;
}

TEST_F(SearchRunTest, AnswersAreRecordedAndSummed) {
    StartOn(W("лалу бока мира мира"));
    RunToEnd([](const std::string& word) {
        if (word == W("ЛАЛУ")) {
            return ResultPageText("1,230", "ЛАЛУ");
        }
        if (word == W("МИРА")) {
            return ResultPageText("3,000,000,000", "МИРА", " из ");
        }
        return NoResultsPage();
    });
    EXPECT_EQ(run.FoundCount, 2);
    EXPECT_EQ(run.NotFoundCount, 1);
    EXPECT_EQ(ViewLines(),
              (std::vector<std::string>{W("Поиск соответствий в Интернете:"), "", W("ЛАЛУ - 1230"),
                                        W("БОКА - Ненайдено"), W("МИРА - 3000000000"), "",
                                        W("Проверено: 3 слов(а)."), W("Обнаружено: 2 слов(а)."),
                                        W("Не обнаружено: 1 слов(а)."),
                                        W("Процент обнаруженных слов: 67%.")}));
    EXPECT_NE(ReadBytes(report.Path())
                  .find(W("<b>МИРА</b> - <font color=green><b>3,000,000,000"
                          "</b></font><br>\r\n")),
              std::string::npos);
}

// The skip test reads the view as it is now: here the dictionary statistics have refilled
// it between two ticks.
TEST_F(SearchRunTest, SkipTestReadsTheViewsCurrentLines) {
    StartOn(W("дом кот дом"));
    run.Tick();
    run.DocumentComplete(ResultPageText("5", "ДОМ"));
    view.Clear();
    view.Append("");
    view.Append(W("КОТ - 12"));
    run.Tick();
    EXPECT_EQ(navigator.addresses.size(), 1u); // КОТ is listed
    run.Tick();
    EXPECT_EQ(Requests(), (std::vector<std::string>{W("ДОМ"), W("ДОМ")}));
}

TEST(FoundPercentTable, RoundsHalfToEven) {
    struct Case {
        int found;
        int notFound;
        int percent;
    };
    const Case cases[] = {{1, 7, 12}, {3, 5, 38}, {1, 2, 33},  {2, 1, 67},
                          {1, 1, 50}, {0, 4, 0},  {4, 0, 100}, {5, 3, 62}};
    for (const auto& c : cases) {
        EXPECT_EQ(FoundPercent(c.found, c.notFound), c.percent) << c.found << "/" << c.notFound;
    }
    EXPECT_FALSE(FoundPercent(0, 0).has_value());
}

// Notifications while no request is outstanding change nothing.
TEST_F(SearchRunTest, NotificationWithNothingPendingIsIgnored) {
    run.DocumentComplete(ResultPageText("1", "")); // before any run
    EXPECT_TRUE(view.lines.empty());
    EXPECT_FALSE(std::filesystem::exists(report.Path()));

    StartOn(W("лалу"));
    run.DocumentComplete(ResultPageText("1", "")); // started, nothing sent yet
    run.Tick();
    run.DocumentComplete(ResultPageText("7", "ЛАЛУ"));
    run.DocumentComplete(ResultPageText("7", "ЛАЛУ")); // a second one for the same request
    EXPECT_EQ(run.FoundCount, 1);
    run.Tick();
    ASSERT_FALSE(controls.timer);
    const std::string file = ReadBytes(report.Path());
    const auto lines = ViewLines();
    run.DocumentComplete(NoResultsPage()); // after the run
    EXPECT_EQ(ReadBytes(report.Path()), file);
    EXPECT_EQ(ViewLines(), lines);
    EXPECT_EQ(run.FoundCount, 1);
    EXPECT_EQ(run.NotFoundCount, 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), W("ЛАЛУ - 7")), 1);
}

// A failure anywhere in a run ends it cleanly: the error goes up naming what failed,
// nothing is recorded (a late page included), the timer is off and the button on, and a
// new run starts afresh.
enum class Failure {
    NavigationRefused,
    ReportCannotBeCreated,
    ReportDeletedDuringTheRun,
    ReportWriteFails,
    ReportBecomesADevice
};

struct FailureCase {
    const char* name;
    Failure failure;
    const char* named;     // what the error message holds
    std::size_t viewLines; // the results view's lines after it: the heading, and the
                           // word's line where the report opened but took no line
};

class SearchRunFailureTest : public SearchRunTest,
                             public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SearchRunFailureTest, EndsTheRunCleanly) {
    const auto failing = [&]() {
        switch (GetParam().failure) {
        case Failure::NavigationRefused:
            StartOn(W("лалу бока"));
            navigator.fail = true;
            run.Tick();
            break;
        case Failure::ReportCannotBeCreated:
            std::filesystem::remove_all(folder.path);
            StartOn(W("лалу бока"));
            break;
        case Failure::ReportDeletedDuringTheRun:
            StartOn(W("лалу бока"));
            run.Tick();
            std::filesystem::remove(report.Path());
            run.DocumentComplete(ResultPageText("1", "ЛАЛУ"));
            break;
        case Failure::ReportWriteFails: {
            StartOn(W("лалу бока"));
            run.Tick();
            // The report opens, but no line can be written to it.
            const FileSizeLimit limit(std::filesystem::file_size(report.Path()));
            run.DocumentComplete(ResultPageText("1", "ЛАЛУ"));
            break;
        }
        case Failure::ReportBecomesADevice:
            StartOn(W("лалу бока"));
            run.Tick();
            // A link to a device in its place is not written through: the report does not
            // open.
            std::filesystem::remove(report.Path());
            std::filesystem::create_symlink("/dev/full", report.Path());
            run.DocumentComplete(ResultPageText("1", "ЛАЛУ"));
            break;
        }
    };
    try {
        failing();
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().named), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(run.SearchReady, 1);
    EXPECT_FALSE(controls.timer);
    EXPECT_TRUE(controls.button);
    if (GetParam().failure == Failure::ReportCannotBeCreated ||
        GetParam().failure == Failure::ReportDeletedDuringTheRun) {
        EXPECT_FALSE(std::filesystem::exists(report.Path())); // not written again
    }
    run.DocumentComplete(ResultPageText("1", "ЛАЛУ"));
    EXPECT_EQ(run.FoundCount, 0);
    ASSERT_EQ(view.lines.size(), GetParam().viewLines);
    if (GetParam().viewLines > 2) {
        EXPECT_EQ(ViewLines().back(), W("ЛАЛУ - 1")); // the view line comes first
    }

    navigator.fail = false;
    std::filesystem::create_directories(folder.path);
    if (std::filesystem::is_symlink(report.Path())) {
        std::filesystem::remove(report.Path());
    }
    const std::size_t sent = navigator.addresses.size();
    StartOn(W("бока"));
    RunToEnd(NotFound);
    EXPECT_EQ(Requests().size(), sent + 1);
    EXPECT_EQ(Requests().back(), W("БОКА"));
    EXPECT_EQ(run.NotFoundCount, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SearchRunFailureTest,
    ::testing::Values(
        FailureCase{"NavigationRefused", Failure::NavigationRefused, "navigation refused", 2},
        FailureCase{"ReportCannotBeCreated", Failure::ReportCannotBeCreated, "results.htm", 2},
        FailureCase{"ReportDeletedDuringTheRun", Failure::ReportDeletedDuringTheRun, "results.htm",
                    2},
        FailureCase{"ReportWriteFails", Failure::ReportWriteFails, "results.htm", 3},
        FailureCase{"ReportBecomesADevice", Failure::ReportBecomesADevice, "/dev/full", 2}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

} // namespace

// The page time limit: a page not read within it is asked for once more; a second one
// ends the run cleanly with a message naming the word and the limit.
TEST_F(SearchRunTest, PageTimeLimit) {
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        std::chrono::milliseconds firstWait; // from the request to the first answer or tick
        bool secondTimesOut;                 // the retry runs out of time too
    };
    const Case cases[] = {
        {"answered just within the limit", PageTimeLimit - 1ms, false},
        {"retried once, then answered", PageTimeLimit, false},
        {"retried once, out of time again", PageTimeLimit + 5s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        navigator = FakeNavigator();
        messages.messages.clear();
        StartOn(W("лалу бока"));
        run.Tick(); // ЛАЛУ requested
        const int stops = navigator.stops;
        now += c.firstWait;
        run.Tick();
        const bool retried = c.firstWait >= PageTimeLimit;
        EXPECT_EQ(Requests(), std::vector<std::string>(retried ? 2 : 1, W("ЛАЛУ")));
        EXPECT_EQ(navigator.stops - stops, retried ? 1 : 0);
        EXPECT_EQ(run.SearchReady, 0);
        EXPECT_TRUE(controls.timer);
        if (c.secondTimesOut) {
            now += PageTimeLimit - 1ms;
            run.Tick();
            EXPECT_EQ(Requests().size(), 2u); // still the second attempt's time
            now += 1ms;
            run.Tick();
            EXPECT_EQ(Requests().size(), 2u); // no third attempt
            EXPECT_EQ(run.SearchReady, 1);
            EXPECT_FALSE(controls.timer);
            EXPECT_TRUE(controls.button);
            EXPECT_EQ(navigator.stops - stops, 2);
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_EQ(messages.messages[0].text,
                      W("Страница поиска для слова «ЛАЛУ» не загрузилась за 30 с ни с первой, "
                        "ни со второй попытки. Поиск остановлен."));
            EXPECT_EQ(messages.messages[0].caption, W("Поиск остановлен"));
            EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
            // A late page records nothing, and the report has no summary.
            run.DocumentComplete(ResultPageText("7", "ЛАЛУ"));
            EXPECT_EQ(view.lines.size(), 2u);
            EXPECT_EQ(ReadBytes(report.Path()).find(W("Проверено")), std::string::npos);
            continue;
        }
        // The answer is recorded once and the run goes on to the next word.
        run.DocumentComplete(ResultPageText("7", "ЛАЛУ"));
        now += PageTimeLimit * 3; // the time of a finished request no longer counts
        RunToEnd(NotFound);
        const auto requests = Requests();
        EXPECT_EQ(std::count(requests.begin(), requests.end(), W("БОКА")), 1);
        EXPECT_EQ(run.FoundCount, 1);
        EXPECT_EQ(run.NotFoundCount, 1);
        EXPECT_TRUE(messages.messages.empty());
        EXPECT_TRUE(controls.button);
    }
}

// A page that did not arrive is not an answer: the word is asked for once more; when the
// second attempt fails or runs out of time too, the run ends with a message that gives
// the reason, and the word gets no line and no count.
TEST_F(SearchRunTest, PageThatDidNotArrive) {
    using namespace std::chrono_literals;
    const PageFailure refused{PageFailure::Kind::NoConnection, 0, {}};
    const PageFailure busy{PageFailure::Kind::HttpStatus, 503, {}};
    enum class Then { Answer, Fail, TimeOut };
    struct Case {
        const char* name;
        bool firstTimesOut; // else the first attempt fails with `failure`
        PageFailure failure;
        Then then; // the second attempt
        const char* message;
    };
    const Case cases[] = {
        {"refused, then answered", false, refused, Then::Answer, ""},
        {"refused twice", false, refused, Then::Fail,
         "Страница поиска для слова «ЛАЛУ» не загрузилась: нет соединения с сервером "
         "(повторная попытка тоже не удалась). Поиск остановлен."},
        {"HTTP 503 twice", false, busy, Then::Fail,
         "Страница поиска для слова «ЛАЛУ» не загрузилась: сервер ответил кодом HTTP 503 "
         "(повторная попытка тоже не удалась). Поиск остановлен."},
        {"out of time, then refused", true, refused, Then::Fail,
         "Страница поиска для слова «ЛАЛУ» не загрузилась: нет соединения с сервером "
         "(повторная попытка тоже не удалась). Поиск остановлен."},
        {"refused, then out of time", false, refused, Then::TimeOut,
         "Страница поиска для слова «ЛАЛУ» не загрузилась за 30 с ни с первой, ни со второй "
         "попытки. Поиск остановлен."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        navigator = FakeNavigator();
        messages.messages.clear();
        StartOn(W("бока лалу после"));
        run.Tick();
        run.DocumentComplete(NoResultsPage()); // БОКА: recorded before the failures
        run.Tick();                            // ЛАЛУ requested
        if (c.firstTimesOut) {
            now += PageTimeLimit;
            run.Tick();
        } else {
            run.PageFailed(c.failure);
        }
        EXPECT_EQ(Requests(), (std::vector<std::string>{W("БОКА"), W("ЛАЛУ"), W("ЛАЛУ")}));
        EXPECT_EQ(run.SearchReady, 0);
        EXPECT_TRUE(messages.messages.empty());
        switch (c.then) {
        case Then::Answer:
            run.DocumentComplete(ResultPageText("7", "ЛАЛУ"));
            RunToEnd(NotFound);
            EXPECT_EQ(run.FoundCount, 1);
            EXPECT_EQ(run.NotFoundCount, 2);
            EXPECT_TRUE(messages.messages.empty());
            continue;
        case Then::Fail:
            run.PageFailed(c.failure);
            break;
        case Then::TimeOut:
            now += PageTimeLimit;
            run.Tick();
            break;
        }
        EXPECT_EQ(Requests().size(), 3u); // no third attempt
        EXPECT_EQ(run.SearchReady, 1);
        EXPECT_FALSE(controls.timer);
        EXPECT_TRUE(controls.button);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, W(c.message));
        EXPECT_EQ(messages.messages[0].caption, W("Поиск остановлен"));
        EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
        // What was recorded stays; the failed word has no line, no count, nothing in the
        // report; a late failure or page changes nothing.
        run.PageFailed(c.failure);
        run.DocumentComplete(ResultPageText("7", "ЛАЛУ"));
        EXPECT_EQ(ViewLines().back(), W("БОКА - Ненайдено"));
        EXPECT_EQ(run.FoundCount + run.NotFoundCount, 1);
        EXPECT_EQ(ReadBytes(report.Path()).find(W("ЛАЛУ")), std::string::npos);
        EXPECT_EQ(messages.messages.size(), 1u);
        // The next run works.
        StartOn(W("лалу"));
        RunToEnd([](const std::string&) { return ResultPageText("5", "ЛАЛУ"); });
        EXPECT_EQ(run.FoundCount, 1);
        EXPECT_EQ(ViewLines()[2], W("ЛАЛУ - 5"));
    }
}

// A page that arrived but is the engine's refusal is no answer: the word is asked for once
// more, and a second refusal (or failure) ends the run with a message that names the word
// and the refusal; the word gets no line and no count, and the next run works. A page with
// the result markers is an answer whatever signature it also carries, and a page with
// neither is "not found".
TEST_F(SearchRunTest, RefusalPages) {
    const std::string search = Query + "%D0%9B";
    const std::string captcha = NoResultsPage() + "<FORM id=captcha-form action=index></FORM>";
    const std::string consent = "<FORM action=https://consent.google.com/save method=post></FORM>";
    const std::string enableJs =
        "<NOSCRIPT><META content=\"0;url=/httpservice/retry/enablejs\" http-equiv=refresh>"
        "</NOSCRIPT>";
    const char* const captchaMessage =
        "Вместо страницы результатов для слова «ЛАЛУ» пришла другая: поисковик отказал в "
        "автоматическом запросе (капча). Повторная попытка тоже не удалась. Поиск остановлен.";
    struct Case {
        const char* name;
        std::string page; // the first answer for ЛАЛУ
        std::string address;
        std::string second; // the answer to the retry, if one is sent
        const char* message;
        const char* line; // ЛАЛУ's line when it gets one
    };
    const Case cases[] = {
        {"captcha twice", captcha, search, captcha, captchaMessage, nullptr},
        {"redirected to a sorry page twice", NoResultsPage(),
         SearchAddress + std::string("/sorry/index"), captcha, captchaMessage, nullptr},
        {"consent twice", consent, search, consent,
         "Вместо страницы результатов для слова «ЛАЛУ» пришла другая: поисковик просит согласия "
         "на cookies. Повторная попытка тоже не удалась. Поиск остановлен.",
         nullptr},
        {"JavaScript asked for twice", enableJs, search, enableJs,
         "Вместо страницы результатов для слова «ЛАЛУ» пришла другая: поисковик требует "
         "JavaScript. Повторная попытка тоже не удалась. Поиск остановлен.",
         nullptr},
        {"captcha, then answered", captcha, search, ResultPageText("7", "ЛАЛУ"), "", "ЛАЛУ - 7"},
        {"captcha, then not found", captcha, search, NoResultsPage(), "", "ЛАЛУ - Ненайдено"},
        {"answer carrying a captcha form", ResultPageText("7", "ЛАЛУ") + captcha, search, "", "",
         "ЛАЛУ - 7"},
        {"plain page", NoResultsPage(), search, "", "", "ЛАЛУ - Ненайдено"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        navigator = FakeNavigator();
        messages.messages.clear();
        StartOn(W("бока лалу после"));
        run.Tick();
        run.DocumentComplete(NoResultsPage(), search); // БОКА: recorded before
        run.Tick();                                    // ЛАЛУ requested
        run.DocumentComplete(c.page, c.address);
        const bool retried = !c.second.empty();
        EXPECT_EQ(Requests().size(), retried ? 3u : 2u);
        EXPECT_EQ(run.SearchReady, retried ? 0 : 1);
        if (retried) {
            EXPECT_EQ(Requests().back(), W("ЛАЛУ"));
            run.DocumentComplete(c.second, search);
        }
        if (c.line != nullptr) {
            EXPECT_EQ(ViewLines().back(), W(c.line));
            RunToEnd(NotFound);
            EXPECT_TRUE(messages.messages.empty());
            EXPECT_EQ(run.FoundCount + run.NotFoundCount, 3);
            continue;
        }
        EXPECT_EQ(Requests().size(), 3u); // no third attempt
        EXPECT_EQ(run.SearchReady, 1);
        EXPECT_FALSE(controls.timer);
        EXPECT_TRUE(controls.button);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, W(c.message));
        EXPECT_EQ(messages.messages[0].caption, W("Поиск остановлен"));
        EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
        EXPECT_EQ(ViewLines().back(), W("БОКА - Ненайдено"));
        EXPECT_EQ(run.FoundCount + run.NotFoundCount, 1);
        EXPECT_EQ(ReadBytes(report.Path()).find(W("ЛАЛУ")), std::string::npos);
        // A late page changes nothing; the next run works.
        run.DocumentComplete(c.page, c.address);
        EXPECT_EQ(messages.messages.size(), 1u);
        StartOn(W("лалу"));
        RunToEnd([](const std::string&) { return ResultPageText("5", "ЛАЛУ"); });
        EXPECT_EQ(run.FoundCount, 1);
        EXPECT_EQ(ViewLines()[2], W("ЛАЛУ - 5"));
    }
}

TEST(PageFailureReasonTable, EveryKindInTheUsersWords) {
    struct Case {
        PageFailure failure;
        const char* reason;
    };
    const Case cases[] = {
        {{PageFailure::Kind::NoConnection, 0, {}}, "нет соединения с сервером"},
        {{PageFailure::Kind::NameNotResolved, 0, {}}, "имя сервера не найдено"},
        {{PageFailure::Kind::SecureConnection, 0, {}},
         "не удалось установить защищённое соединение"},
        {{PageFailure::Kind::ClosedWithoutAnswer, 0, {}}, "сервер закрыл соединение, не ответив"},
        {{PageFailure::Kind::HttpStatus, 429, {}}, "сервер ответил кодом HTTP 429"},
        {{PageFailure::Kind::Other, 0, {}}, "ошибка загрузки"},
        {{PageFailure::Kind::Other, 0, W("сбой")}, "ошибка загрузки (сбой)"},
        {{PageFailure::Kind::RefusedCaptcha, 0, {}},
         "поисковик отказал в автоматическом запросе (капча)"},
        {{PageFailure::Kind::RefusedConsent, 0, {}}, "поисковик просит согласия на cookies"},
        {{PageFailure::Kind::RefusedJavaScript, 0, {}}, "поисковик требует JavaScript"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PageFailureReason(c.failure), W(c.reason));
    }
}

TEST_F(SearchRunTest, StopEndsARunUnderWay) {
    StartOn(W("лалу бока"));
    run.Tick();
    run.Stop();
    EXPECT_EQ(run.SearchReady, 1);
    EXPECT_FALSE(controls.timer);
    EXPECT_TRUE(controls.button);
    EXPECT_EQ(navigator.stops, 1);
    run.DocumentComplete(ResultPageText("7", "ЛАЛУ"));
    EXPECT_EQ(view.lines.size(), 2u);
}
