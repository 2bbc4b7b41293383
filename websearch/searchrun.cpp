// SPDX-License-Identifier: GPL-3.0-or-later
#include "websearch/searchrun.h"

#include "output/messages.h"
#include "output/resultsview.h"
#include "text/cp1251.h"
#include "text/textwords.h"
#include "websearch/pagefailure.h"
#include "websearch/resultpage.h"
#include "websearch/searchcontrols.h"
#include "websearch/searchnavigator.h"
#include "websearch/searchreport.h"
#include "websearch/searchsummary.h"

namespace {

struct Texts {
    std::string heading;
    std::string notFound;
    std::string timedOut;
    std::string failed;
    std::string refused;
    std::string timedOutCaption;
};

const Texts& RunTexts() {
    static const Texts texts{
        ToCp1251(QStringLiteral("Поиск соответствий в Интернете:")),
        ToCp1251(QStringLiteral(" - Ненайдено")),
        ToCp1251(QStringLiteral("Страница поиска для слова «%1» не загрузилась за %2 ни с первой, "
                                "ни со второй попытки. Поиск остановлен.")),
        ToCp1251(QStringLiteral("Страница поиска для слова «%1» не загрузилась: %2 (повторная "
                                "попытка тоже не удалась). Поиск остановлен.")),
        ToCp1251(QStringLiteral("Вместо страницы результатов для слова «%1» пришла другая: %2. "
                                "Повторная попытка тоже не удалась. Поиск остановлен.")),
        ToCp1251(QStringLiteral("Поиск остановлен")),
    };
    return texts;
}

// The limit as the message writes it: "30 с", or "1500 мс" when not whole seconds.
std::string LimitText(std::chrono::milliseconds limit) {
    const long long ms = limit.count();
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + ToCp1251(QStringLiteral(" с"))
                          : std::to_string(ms) + ToCp1251(QStringLiteral(" мс"));
}

// One of the run's messages with its %1 and %2 filled in.
std::string Filled(std::string text, const std::string& first, const std::string& second) {
    text.replace(text.find("%1"), 2, first);
    text.replace(text.find("%2"), 2, second);
    return text;
}

} // namespace

SearchRun::SearchRun(ResultsView& view, SearchNavigator& navigator, SearchControls& controls,
                     MessageSink& messages, SearchReport& report, std::string address,
                     std::chrono::milliseconds pageLimit, SearchClock clock)
    : view_(view), navigator_(navigator), controls_(controls), messages_(messages), report_(report),
      address_(std::move(address)), pageLimit_(pageLimit), clock_(std::move(clock)) {}

void SearchRun::Start(const std::string& text, const std::vector<std::string>& rows,
                      const std::string& date) {
    const Texts& t = RunTexts();
    StartResults(view_, {t.heading, ""});
    FoundCount = 0;
    NotFoundCount = 0;
    if (text.empty()) {
        WarnNothingToSearch(messages_);
        return;
    }
    SearchText = text;
    ScanPos = 0;
    controls_.SetStartEnabled(false);
    view_.Show();
    SearchReady = 1;
    try {
        report_.Create(address_, rows, date);
    } catch (...) {
        Abandon();
        throw;
    }
    controls_.SetPolling(true);
}

void SearchRun::Tick() {
    if (SearchReady == 0) {
        // Waiting for the page: a poll of its time only.
        if (clock_() - requestedAt_ >= pageLimit_ && !Retry()) {
            messages_.ShowMessage(Filled(RunTexts().timedOut, SearchWord, LimitText(pageLimit_)),
                                  RunTexts().timedOutCaption, MessageIcon::Warning);
        }
        return;
    }
    controls_.SetPolling(false);
    SearchWord.clear();
    // The next working tick starts on the separator after the word and passes over it.
    auto pos = static_cast<std::size_t>(ScanPos);
    ScanTextWord(SearchText, pos, SearchWord);
    ScanPos = static_cast<int>(pos);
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
            controls_.SetPolling(true);
            return;
        }
    }
    SearchReady = 0;
    attempt_ = 1;
    Request();
    controls_.SetPolling(true);
}

void SearchRun::Request() {
    requestedAt_ = clock_();
    try {
        navigator_.Navigate(address_ + "/search?q=" + SearchWord);
    } catch (...) {
        Abandon();
        throw;
    }
}

bool SearchRun::Retry() {
    if (attempt_ < 2) {
        navigator_.Stop();
        ++attempt_;
        Request();
        return true;
    }
    Abandon();
    return false;
}

void SearchRun::PageFailed(const PageFailure& failure) {
    if (SearchReady != 0) {
        return; // no request is outstanding
    }
    if (!Retry()) {
        const std::string& text = IsRefusal(failure.kind) ? RunTexts().refused : RunTexts().failed;
        messages_.ShowMessage(Filled(text, SearchWord, PageFailureReason(failure)),
                              RunTexts().timedOutCaption, MessageIcon::Warning);
    }
}

void SearchRun::Stop() {
    Abandon();
}

void SearchRun::DocumentComplete(std::string_view page, std::string_view address) {
    if (SearchReady != 0) {
        // No request is outstanding: a second notification for one page, a page opened in
        // the strip by the user, or a run that has ended. Nothing to record.
        return;
    }
    const ResultPage result = ReadResultPage(page, SearchWord, address);
    if (result.refusal) {
        // The engine refused instead of answering: no answer, as a page that did not arrive.
        PageFailed(PageFailure{*result.refusal, 0, {}});
        return;
    }
    // The report is opened first: a report that cannot be opened (deleted, its folder
    // gone, no right) ends the run with its error before anything is recorded. Then the
    // view's line, then the report's: a report that fails to take its line ends the run
    // with the view showing what the page said.
    try {
        report_.OpenForAppend();
    } catch (...) {
        Abandon();
        throw;
    }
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
    const SummaryLabels& t = SearchSummaryLabels();
    controls_.SetStartEnabled(true);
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
    navigator_.Stop();
    controls_.SetPolling(false);
    controls_.SetStartEnabled(true);
}
