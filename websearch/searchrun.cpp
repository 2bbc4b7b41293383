// SPDX-License-Identifier: GPL-3.0-or-later
#include "websearch/searchrun.h"

#include "output/messages.h"
#include "output/resultsview.h"
#include "text/cp1251.h"
#include "text/textwords.h"
#include "websearch/countreader.h"
#include "websearch/pagefailure.h"
#include "websearch/resultpage.h"
#include "websearch/searchcontrols.h"
#include "websearch/searchnavigator.h"
#include "websearch/searchreport.h"
#include "websearch/searchsummary.h"

namespace {

// The run's messages in Windows-1251, filled in the order RunTexts lists them. timedOut, failed,
// refused, waitedEnough and waitTooLong each hold one %1 for the word and one %2 for a limit or
// reason.
struct Texts {
    std::string heading;
    std::string notFound;
    std::string timedOut;
    std::string failed;
    std::string refused;
    std::string timedOutCaption;
    std::string waitedEnough;
    std::string waitTooLong;
    std::string reportTitle;
};

// A function-local static: the texts are converted once, on the first call, and shared by every
// run afterwards.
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
        ToCp1251(QStringLiteral("Поисковик снова и снова просит подождать с ответом для слова "
                                "«%1» (%2). Поиск остановлен; записанное сохранено.")),
        ToCp1251(QStringLiteral("Поисковик просит подождать с ответом для слова «%1» дольше "
                                "минуты (%2). Поиск остановлен; записанное сохранено.")),
        ToCp1251(QStringLiteral("Поиск: ")),
    };
    return texts;
}

// The limit as the message writes it: "30 с", or "1500 мс" when not whole seconds.
std::string LimitText(std::chrono::milliseconds limit) {
    // Whole seconds are written as seconds, anything else as milliseconds: 30000 ms gives "30 с",
    // 1500 ms gives "1500 мс".
    const long long ms = limit.count();
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + ToCp1251(QStringLiteral(" с"))
                          : std::to_string(ms) + ToCp1251(QStringLiteral(" мс"));
}

// One of the run's messages with its %1 and %2 filled in.
std::string Filled(std::string text, const std::string& first, const std::string& second) {
    // Only the first %1 and the first %2 are replaced. Each message passed in here holds both, so
    // neither find comes back empty-handed.
    text.replace(text.find("%1"), 2, first);
    text.replace(text.find("%2"), 2, second);
    return text;
}

} // namespace

// The view, navigator, controls, message sink and report are held by reference and must outlive
// the run. The engine starts as DefaultEngine until SetEngine picks another.
SearchRun::SearchRun(ResultsView& view, SearchNavigator& navigator, SearchControls& controls,
                     MessageSink& messages, SearchReport& report, std::string address,
                     std::chrono::milliseconds pageLimit, SearchClock clock)
    : view_(view), navigator_(navigator), controls_(controls), messages_(messages), report_(report),
      address_(std::move(address)), pageLimit_(pageLimit), clock_(std::move(clock)),
      engine_(DefaultEngine()) {}

// api may be null; Sender then falls back to the strip.
void SearchRun::SetEngine(const EngineProfile& profile, std::string secret, SearchNavigator* api) {
    engine_ = profile;
    secret_ = std::move(secret);
    api_ = api;
    // The signatures are rebuilt from the built-in ones on every call, so an engine's own marks
    // never pile up across engines and are tried after the built-ins.
    refusals_ = RefusalSignatures();
    for (const EngineProfile::Refusal& refusal : engine_.refusals) {
        using Where = RefusalSignature::Where;
        // Any where other than "host" or "path" counts as a mark in the page. Every
        // engine-specific mark is taken as a captcha refusal.
        const Where where = refusal.where == "host"   ? Where::Host
                            : refusal.where == "path" ? Where::Path
                                                      : Where::Page;
        refusals_.push_back({where, ToCp1251(QString::fromStdString(refusal.text)),
                             PageFailure::Kind::RefusedCaptcha});
    }
}

SearchNavigator& SearchRun::Sender() {
    // The API navigator is used only when one was given and the engine is answered through an API;
    // otherwise requests go to the strip.
    return api_ != nullptr && Api() ? *api_ : navigator_;
}

void SearchRun::Start(const std::string& text, const std::vector<std::string>& rows,
                      const std::string& date) {
    const Texts& t = RunTexts();
    StartResults(view_, {t.heading, ""});
    // The counts are reset even for an empty text, so that run shows only the heading and a
    // warning.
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
    // SearchReady 1 means no request is outstanding: the first tick takes the first word.
    SearchReady = 1;
    resendAt_.reset();
    try {
        // The first engine keeps the run's own address and the default title. Other engines use
        // their site and "Поиск: " followed by their title.
        if (engine_.IsFirstEngine()) {
            report_.Create(address_, rows, date);
        } else {
            report_.Create(engine_.site, rows, date, t.reportTitle + engine_.title);
        }
    } catch (...) {
        Abandon();
        throw;
    }
    // Polling starts only after the report exists. A failed Create has already abandoned the run
    // and rethrown, leaving no tick running.
    controls_.SetPolling(true);
}

// Each tick handles one of three states: a resend waiting for its time, a page awaited, or the run
// ready for its next word.
void SearchRun::Tick() {
    if (SearchReady == 0 && resendAt_) {
        // The engine asked to wait, or its pace holds the next request back.
        if (clock_() >= *resendAt_) {
            resendAt_.reset();
            Request();
        }
        return;
    }
    if (SearchReady == 0) {
        // Waiting for the page: a poll of its time only.
        if (clock_() - requestedAt_ >= pageLimit_ && !Retry()) {
            messages_.ShowMessage(Filled(RunTexts().timedOut, SearchWord, LimitText(pageLimit_)),
                                  RunTexts().timedOutCaption, MessageIcon::Warning);
        }
        return;
    }
    // The pace is measured from the last send, sentAt_. The first engine has no pace.
    if (!engine_.IsFirstEngine() && sentAt_ && clock_() - *sentAt_ < engine_.pace) {
        return; // the engine's pace: not yet
    }
    // Polling is off while the word is scanned and requested. If Request throws, it stays off.
    controls_.SetPolling(false);
    SearchWord.clear();
    // The next working tick starts on the separator after the word and passes over it.
    auto pos = static_cast<std::size_t>(ScanPos);
    ScanTextWord(SearchText, pos, SearchWord);
    ScanPos = static_cast<int>(pos);
    if (SearchWord.empty()) {
        // No word is left, so the run ends and polling stays off.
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
            // ScanPos is already past this word, so the next tick takes the following one.
            controls_.SetPolling(true);
            return;
        }
    }
    SearchReady = 0;
    // attempt_ and waits_ count per word.
    attempt_ = 1;
    waits_ = 0;
    Request();
    controls_.SetPolling(true);
}

void SearchRun::Request() {
    // requestedAt_ times the page limit, while sentAt_ is where the engine's pace starts.
    requestedAt_ = clock_();
    sentAt_ = requestedAt_;
    try {
        if (engine_.IsFirstEngine()) {
            navigator_.Navigate(address_ + "/search?q=" + SearchWord);
        } else if (engine_.markers) {
            // The word as it is: the strip encodes the address.
            const std::string word =
                engine_.lowerCase ? ToCp1251(FromCp1251(SearchWord).toLower()) : SearchWord;
            std::string address = ToCp1251(QString::fromStdString(engine_.request));
            // Every "{word}" is replaced. The search resumes after the inserted word, so a word
            // that itself contains "{word}" is not expanded again; "q={word}&r={word}" gets both.
            for (std::size_t at = 0; (at = address.find("{word}", at)) != std::string::npos;
                 at += word.size()) {
                address.replace(at, 6, word);
            }
            navigator_.Navigate(address);
        } else {
            // Engines without page markers are asked through a request built from the profile, the
            // word and the secret.
            Sender().Send(BuildRequest(engine_, SearchWord, secret_));
        }
    } catch (...) {
        Abandon();
        throw;
    }
}

// If the time has come, the request goes now. Otherwise Tick sends it once resendAt_ is reached.
// Meanwhile, PageFailed, DocumentComplete and AnswerArrived ignore whatever arrives.
void SearchRun::RequestAt(std::chrono::steady_clock::time_point time) {
    if (clock_() >= time) {
        Request();
    } else {
        resendAt_ = time;
    }
}

bool SearchRun::Retry() {
    if (attempt_ < 2) {
        // Stopping what is under way keeps a late answer to the first attempt from being taken for
        // the second.
        Sender().Stop();
        ++attempt_;
        if (engine_.IsFirstEngine() || !sentAt_) {
            Request();
        } else {
            // For a paced engine, the second attempt goes no earlier than the last send plus the
            // pace.
            RequestAt(*sentAt_ + engine_.pace);
        }
        return true;
    }
    // The run has now been abandoned, so the caller shows the message.
    Abandon();
    return false;
}

void SearchRun::PageFailed(const PageFailure& failure) {
    if (SearchReady != 0 || resendAt_) {
        return; // no request is outstanding
    }
    if (!Retry()) {
        // A refusal and a page that did not arrive get different messages, with the same reason
        // text from PageFailureReason.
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
    // An API engine's pages, or a page that arrives while a resend waits, are not answers to read
    // here.
    if (Api() || resendAt_) {
        return; // this engine's answers come to AnswerArrived
    }
    const ResultPage result = engine_.IsFirstEngine()
                                  ? ReadResultPage(page, SearchWord, address)
                                  : ReadResultPage(page, SearchWord, address, refusals_);
    if (result.refusal) {
        // The engine refused instead of answering: no answer, as a page that did not arrive.
        PageFailed(PageFailure{*result.refusal, 0, {}});
        return;
    }
    RecordAnswer(result.found, result.count, result.raw);
}

void SearchRun::AnswerArrived(const EngineAnswer& answer) {
    if (SearchReady != 0 || resendAt_ || !Api()) {
        return; // no request is outstanding
    }
    const CountAnswer read = ReadCount(engine_, answer);
    switch (read.kind) {
    case CountAnswer::Kind::Count:
        RecordAnswer(true, read.count, read.raw);
        return;
    case CountAnswer::Kind::NotFound:
        RecordAnswer(false, 0, {});
        return;
    case CountAnswer::Kind::Wait: {
        // The secret is scrubbed from the engine's reason before it can appear in a message.
        const std::string reason = Scrubbed(read.reason, secret_);
        // The run ends when one wait is longer than MaxWaitTime, or when this word has already
        // waited MaxWaits times.
        if (read.waitSeconds > MaxWaitTime.count() || waits_ >= MaxWaits) {
            const std::string& text = read.waitSeconds > MaxWaitTime.count()
                                          ? RunTexts().waitTooLong
                                          : RunTexts().waitedEnough;
            Abandon();
            messages_.ShowMessage(Filled(text, SearchWord, reason), RunTexts().timedOutCaption,
                                  MessageIcon::Warning);
            return;
        }
        ++waits_;
        if (waiting) {
            waiting(SearchWord, read.waitSeconds);
        }
        auto at = clock_() + std::chrono::seconds(read.waitSeconds);
        // The resend goes at the later of the wait's end and the pace. For example, with a 5 s
        // wait and a 10 s pace after a send 2 s ago, it goes 8 s from now.
        if (sentAt_ && *sentAt_ + engine_.pace > at) {
            at = *sentAt_ + engine_.pace;
        }
        RequestAt(at);
        return;
    }
    case CountAnswer::Kind::Error:
        // An HTTP status is reported as such; any other error is reported with its scrubbed
        // reason. Either way, it gets the retry.
        PageFailed(read.httpStatus != 0
                       ? PageFailure{PageFailure::Kind::HttpStatus, read.httpStatus, {}}
                       : PageFailure{PageFailure::Kind::Other, 0, Scrubbed(read.reason, secret_)});
        return;
    }
}

void SearchRun::RecordAnswer(bool found, std::int64_t count, const std::string& raw) {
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
    if (found) {
        // The view shows the parsed count, while the report keeps the count text as the page wrote
        // it.
        view_.Append(SearchWord + " - " + std::to_string(count));
    } else {
        view_.Append(SearchWord + RunTexts().notFound);
    }
    try {
        if (found) {
            report_.AppendFound(SearchWord, raw);
        } else {
            report_.AppendNotFound(SearchWord);
        }
    } catch (...) {
        Abandon();
        throw;
    }
    if (found) {
        ++FoundCount;
    } else {
        ++NotFoundCount;
    }
    // The word counts as done only after both the view and the report have taken it, and the next
    // tick moves on.
    SearchReady = 1;
    if (recorded) {
        recorded(Record{SearchWord, found, count, found ? raw : std::string()});
    }
}

void SearchRun::EndRun() {
    const SummaryLabels& t = SearchSummaryLabels();
    // Start is re-enabled before the report's summary is written. A failure there throws with the
    // view's summary already shown.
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
    // SearchReady 1 makes every later notification for this word be ignored. Both the strip and a
    // separate API navigator are stopped. No summary is written.
    SearchReady = 1;
    resendAt_.reset();
    navigator_.Stop();
    if (api_ != nullptr && api_ != &navigator_) {
        api_->Stop();
    }
    controls_.SetPolling(false);
    controls_.SetStartEnabled(true);
}
