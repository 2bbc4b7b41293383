#include "websearch/searchrun.h"

#include "text/cp1251.h"
#include "text/cyrillic.h"
#include "text/messages.h"
#include "text/resultsview.h"
#include "websearch/resultpage.h"
#include "websearch/searchcontrols.h"
#include "websearch/searchnavigator.h"
#include "websearch/searchreport.h"
#include "websearch/searchsummary.h"

namespace {

struct Texts {
    std::string heading;
    std::string emptyText;
    std::string emptyCaption;
    std::string notFound;
    std::string searched;
    std::string found;
    std::string missed;
    std::string percent;
    std::string words;
};

const Texts& RunTexts() {
    static const Texts texts{
        ToCp1251(QStringLiteral("Поиск соответствий в Интернете:")),
        ToCp1251(QStringLiteral("Вы ещё не сгенерили псевдотекст который желаете проверить")),
        ToCp1251(QStringLiteral("Нечего искать")),
        ToCp1251(QStringLiteral(" - Ненайдено")),
        ToCp1251(QStringLiteral("Проверено: ")),
        ToCp1251(QStringLiteral("Обнаружено: ")),
        ToCp1251(QStringLiteral("Не обнаружено: ")),
        ToCp1251(QStringLiteral("Процент обнаруженных слов: ")),
        ToCp1251(QStringLiteral(" слов(а).")),
    };
    return texts;
}

} // namespace

SearchRun::SearchRun(ResultsView& view, SearchNavigator& navigator, SearchControls& controls,
                     MessageSink& messages, SearchReport& report, std::string address)
    : view_(view), navigator_(navigator), controls_(controls), messages_(messages), report_(report),
      address_(std::move(address)) {}

void SearchRun::Start(const std::string& text, const std::vector<std::string>& rows,
                      const std::string& date) {
    const Texts& t = RunTexts();
    StartResults(view_, {t.heading, ""});
    FoundCount = 0;
    NotFoundCount = 0;
    if (text.empty()) {
        messages_.ShowMessage(t.emptyText, t.emptyCaption, MessageIcon::Warning);
        return;
    }
    SearchText = text;
    ScanPos = 0;
    controls_.SetBitBtn4Enabled(false);
    view_.Show();
    SearchReady = 1;
    try {
        report_.Create(address_, rows, date);
    } catch (...) {
        Abandon();
        throw;
    }
    controls_.SetTimer1Enabled(true);
}

void SearchRun::Tick() {
    if (SearchReady == 0) {
        return; // waiting for the page: a poll only
    }
    controls_.SetTimer1Enabled(false);
    SearchWord.clear();
    const int length = static_cast<int>(SearchText.size());
    while (ScanPos < length) {
        const char c = SearchText[static_cast<std::size_t>(ScanPos)];
        if (IsCyrLetter(c)) {
            SearchWord += UpCaseCyr(c);
            ++ScanPos;
        } else if (!SearchWord.empty()) {
            break; // the next working tick starts on this separator and passes over it
        } else {
            ++ScanPos;
        }
    }
    if (SearchWord.empty()) {
        EndRun();
        return;
    }
    // A word the results view lists already ("WORD - ...") is not searched again. The
    // view may have been refilled by the dictionary statistics meanwhile: its current
    // lines count.
    const std::string listed = SearchWord + " - ";
    const int lines = view_.LineCount();
    for (int i = 0; i < lines; ++i) {
        if (view_.Line(i).starts_with(listed)) {
            controls_.SetTimer1Enabled(true);
            return;
        }
    }
    SearchReady = 0;
    try {
        navigator_.Navigate(address_ + "/search?q=" + SearchWord);
    } catch (...) {
        Abandon();
        throw;
    }
    controls_.SetTimer1Enabled(true);
}

void SearchRun::DocumentComplete(std::string_view page) {
    if (SearchReady != 0) {
        // No request is outstanding: a second notification for one page, a page opened in
        // the strip by the user, or a run that has ended. Nothing to record.
        return;
    }
    const ResultPage result = ReadResultPage(page, SearchWord);
    // The view's line first, then the report's: a report that cannot be appended to ends
    // the run with its error, and the view still shows what the page said.
    if (result.found) {
        view_.Append(SearchWord + " - " + std::to_string(result.count));
    } else {
        view_.Append(SearchWord + RunTexts().notFound);
    }
    try {
        if (result.found) {
            report_.AppendFound(SearchWord, result.raw);
        } else {
            report_.AppendNotFound(SearchWord);
        }
    } catch (...) {
        Abandon();
        throw;
    }
    if (result.found) {
        ++FoundCount;
    } else {
        ++NotFoundCount;
    }
    SearchReady = 1;
}

void SearchRun::EndRun() {
    const Texts& t = RunTexts();
    controls_.SetBitBtn4Enabled(true);
    view_.Append("");
    view_.Append(t.searched + std::to_string(FoundCount + NotFoundCount) + t.words);
    view_.Append(t.found + std::to_string(FoundCount) + t.words);
    view_.Append(t.missed + std::to_string(NotFoundCount) + t.words);
    if (const auto percent = FoundPercent(FoundCount, NotFoundCount)) {
        view_.Append(t.percent + std::to_string(*percent) + "%.");
    } else {
        view_.Append(NoWordSearchedNotice());
    }
    report_.AppendSummary(FoundCount, NotFoundCount);
    view_.Show();
}

void SearchRun::Abandon() {
    SearchReady = 1;
    controls_.SetTimer1Enabled(false);
    controls_.SetBitBtn4Enabled(true);
}
