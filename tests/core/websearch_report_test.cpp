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
    auto& [folder, view, navigator, controls, messages, report, now, run] = fakes;

    run.Start(W("Лалу бока."), {W("Лалу бока.")}, "31.12.2007");
    run.Tick();
    run.DocumentComplete(ResultPageText("1,230", "ЛАЛУ"));
    run.Tick();
    const std::string whileRunning = ReadBytes(report.Path());
    run.DocumentComplete(NoResultsPage());
    run.Tick();
    ASSERT_TRUE(controls.button);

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

// Text from outside goes into the HTML escaped; the view's empty last row is left out.
TEST(SearchReportFile, EscapesTextFromOutside) {
    ScratchFolder folder;
    SearchReport report(folder.path);
    report.Create("http://127.0.0.1:8080", {"<script>a&b</script>", W("Лалу"), ""}, "1.2.2024");
    report.AppendFound(W("ЛАЛУ"), "<B>1</B>&nbsp;230");
    const std::string file = ReadBytes(report.Path());
    EXPECT_NE(file.find(W("<a href=\"http://127.0.0.1:8080/\">127.0.0.1:8080</a>")),
              std::string::npos);
    EXPECT_NE(file.find(W("<font color=blue>\r\n"
                          "&lt;script&gt;a&amp;b&lt;/script&gt;<br>\r\n"
                          "Лалу<br>\r\n"
                          "</font><br><br>")),
              std::string::npos)
        << file;
    EXPECT_TRUE(file.ends_with(W("<b>ЛАЛУ</b> - <font color=green><b>&lt;B&gt;1&lt;/B&gt;"
                                 "&amp;nbsp;230</b></font><br>\r\n")))
        << file;
}

TEST(SearchReportFile, CreateEmptiesTheOldReport) {
    ScratchFolder folder;
    SearchReport report(folder.path);
    report.Create(SearchAddress, {"one"}, "d");
    report.AppendNotFound(W("ДОМ"));
    report.Create(SearchAddress, {"two"}, "d");
    const std::string file = ReadBytes(report.Path());
    EXPECT_EQ(file.find("one"), std::string::npos);
    EXPECT_EQ(file.find(W("ДОМ")), std::string::npos);
    EXPECT_NE(file.find("two<br>"), std::string::npos);
}

TEST(SearchReportFile, FailuresNameTheFile) {
    ScratchFolder folder;
    SearchReport missingFolder(folder.path / "missing");
    SearchReport neverCreated(folder.path);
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
    EXPECT_NE(append.find(neverCreated.Path().string()), std::string::npos) << append;
    EXPECT_FALSE(std::filesystem::exists(neverCreated.Path()));
}

} // namespace
