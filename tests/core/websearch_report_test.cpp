// SPDX-License-Identifier: GPL-3.0-or-later
#include "websearch/searchreport.h"

#include "support/fakes.h"
#include "support/websearchfakes.h"
#include "websearch/searchrun.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The run over "Лалу бока.": ЛАЛУ found with 1,230, БОКА not found.
TEST(SearchReportFile, ExampleRunByteForByte) {
    FakeSearchRun<> fakes;
    // The structured binding names each part of the fake run so the test can drive the run and
    // read the report.
    auto& [folder, view, navigator, controls, messages, report, now, run] = fakes;

    // Start takes the text, the view's rows and the date, which is written as given into the
    // report's results heading.
    run.Start(W("Лалу бока."), {W("Лалу бока.")}, "31.12.2007");
    run.Tick();
    run.DocumentComplete(ResultPageText("1,230", "ЛАЛУ"));
    // By now ЛАЛУ's line is written and БОКА has been requested, so the snapshot is taken mid-run.
    run.Tick();
    const std::string whileRunning = ReadBytes(report.Path());
    run.DocumentComplete(NoResultsPage());
    run.Tick();
    // The button comes back only once the run has ended and the summary is written.
    ASSERT_TRUE(controls.button);

    // Lines end in CR LF; one word found out of two gives the 50 percent line.
    const std::string expected =
        W("<html><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
          "charset=windows-1251\"><TITLE>Поиск в Google</TITLE></HEAD><body>\r\n"
          "<h2><center>Результат поиска псевдослов с использованием <a "
          "href=\"https://www.google.com/\">www.google.com</a> поисковика</center></h2><br>\r\n"
          "<b><big>Исходный псевдотекст:</big></b><br><font color=blue>\r\n"
          "Лалу бока.<br>\r\n"
          "</font><br><br><b><big>Результаты поиска по состоянию на 31.12.2007:</big></b><br>\r\n"
          "<b>ЛАЛУ</b> - <font color=green><b>1,230</b></font><br>\r\n"
          "<b>БОКА</b> - <font color=red><b>Не найдено</b></font><br>\r\n"
          "<br><br>Проверено: <b>2</b> слов(а).<br>\r\n"
          "Обнаружено: <b>1</b> слов(а).<br>\r\n"
          "Не обнаружено: <b>1</b> слов(а).<br>\r\n"
          "Процент обнаруженных слов: <b>50</b>%.<br>\r\n"
          "<br></body></html>\r\n");
    EXPECT_EQ(ReadBytes(report.Path()), expected);
    // Between steps the file is a complete prefix, without the closing line.
    EXPECT_TRUE(expected.starts_with(whileRunning));
    EXPECT_TRUE(whileRunning.ends_with(W("<b>ЛАЛУ</b> - <font color=green><b>1,230</b></font>"
                                         "<br>\r\n")));
}

// Text from outside adds no mark-up; the view's empty last row is left out. The text
// view's rows are plain text, escaped whole; the count text keeps the page's character
// references, so the report shows the count as the page did.
TEST(SearchReportFile, EscapesTextFromOutside) {
    ScratchFolder folder;
    SearchReport report(folder.path);
    // The address carries a port: the link text drops the scheme and the href gains a trailing
    // slash.
    report.Create("http://127.0.0.1:8080", {"<script>a&b</script>", W("Лалу &nbsp;"), ""},
                  "1.2.2024");
    const std::string file = ReadBytes(report.Path());
    EXPECT_NE(file.find(W("<a href=\"http://127.0.0.1:8080/\">127.0.0.1:8080</a>")),
              std::string::npos);
    // Rows are escaped whole, so a character reference typed in the text shows literally as
    // "&amp;nbsp;".
    EXPECT_NE(file.find(W("<font color=blue>\r\n"
                          "&lt;script&gt;a&amp;b&lt;/script&gt;<br>\r\n"
                          "Лалу &amp;nbsp;<br>\r\n"
                          "</font><br><br>")),
              std::string::npos)
        << file;

    struct Case {
        const char* count;
        const char* written;
    };
    // Complete named, decimal and hexadecimal references (either case of x) are kept; a bare
    // ampersand, an unterminated or empty reference, and any tag are escaped.
    for (const Case& c :
         {Case{"1&nbsp;230", "1&nbsp;230"},
          Case{"1&#160;230 &#xA0;&#XA0;", "1&#160;230 &#xA0;&#XA0;"},
          Case{"<B>1</B>&nbsp;230", "&lt;B&gt;1&lt;/B&gt;&nbsp;230"},
          Case{"&lt;script&gt;", "&lt;script&gt;"},
          Case{"<SCRIPT>x</SCRIPT>", "&lt;SCRIPT&gt;x&lt;/SCRIPT&gt;"},
          Case{"a & b &c &; &#; &#x; &#12 &nbsp", "a &amp; b &amp;c &amp;; &amp;#; "
                                                  "&amp;#x; &amp;#12 &amp;nbsp"},
          Case{"&", "&amp;"}, Case{"<A href=x?a=1&b=2>", "&lt;A href=x?a=1&amp;b=2&gt;"}}) {
        SCOPED_TRACE(c.count);
        // Each count is appended to the same report; checking only the file's end makes earlier
        // lines irrelevant.
        report.AppendFound(W("ЛАЛУ"), c.count);
        const std::string now = ReadBytes(report.Path());
        EXPECT_TRUE(now.ends_with(std::string("<b>") + W("ЛАЛУ") + "</b> - <font color=green><b>" +
                                  c.written + "</b></font><br>\r\n"))
            << now;
    }
}

TEST(SearchReportFile, CreateEmptiesTheOldReport) {
    ScratchFolder folder;
    SearchReport report(folder.path);
    report.Create(SearchAddress, {"one"}, "d");
    report.AppendNotFound(W("ДОМ"));
    // A second Create truncates the file, dropping both the first text and the appended line.
    report.Create(SearchAddress, {"two"}, "d");
    const std::string file = ReadBytes(report.Path());
    EXPECT_EQ(file.find("one"), std::string::npos);
    EXPECT_EQ(file.find(W("ДОМ")), std::string::npos);
    EXPECT_NE(file.find("two<br>"), std::string::npos);
}

TEST(SearchReportFile, FailuresNameTheFile) {
    ScratchFolder folder;
    // The folder does not exist, so Create must throw a runtime_error that begins "Cannot create
    // file" and names the path.
    SearchReport missingFolder(folder.path / "missing");
    // Create is never called on this report.
    SearchReport neverCreated(folder.path);
    // Returns the error's text, or "no error" when the step throws nothing, so a failed
    // expectation shows what happened.
    const auto message = [](const std::function<void()>& step) {
        try {
            step();
        } catch (const std::runtime_error& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    const std::string create = message([&] { missingFolder.Create(SearchAddress, {"x"}, "d"); });
    EXPECT_TRUE(create.starts_with("Cannot create file")) << create;
    EXPECT_NE(create.find(missingFolder.Path().string()), std::string::npos) << create;
    // Appending never creates the file.
    const std::string append = message([&] { neverCreated.AppendSummary(1, 1); });
    // The append failure names the path as well.
    EXPECT_NE(append.find(neverCreated.Path().string()), std::string::npos) << append;
    EXPECT_FALSE(std::filesystem::exists(neverCreated.Path()));
}

} // namespace
