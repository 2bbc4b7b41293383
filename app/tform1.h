// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window "Мурли": a notebook of three pages, "Текст" (the text view memo1, the
// browser strip and the action buttons), "Настройки" (every setting of the program) and
// "Помощь" (the help page).
//
// The settings page is built and read by SettingsPage (settingspage.h), the text view
// memo1 by TextView (textview.h); the window is both, so their controls and operations
// keep their names on it. The window owns the statistics window fstatistic, created
// hidden with it, the word list and the web search run. Every handler is connected
// through Guarded (errorhandler.h), so an error in it ends up in a message box.
//
// The web search: BitBtn4Click starts the run (websearch/searchrun.h), Timer1Timer ticks
// it, and the browser strip in Panel2 (BrowserStrip: created empty, the engine's module
// loaded only with the first request) hands each finished page to
// WebBrowser1DocumentComplete, and each
// page that did not arrive to WebBrowser1NavigateError. The run
// switches Timer1 and BitBtn4 through SearchSwitches. Closing the window ends the program:
// a run under way stops, the engine goes and the statistics window, which belongs to this
// window, closes with it.

#include "app/appmessagesink.h"
#include "app/browserstrip.h"
#include "app/settingspage.h"
#include "app/textview.h"
#include "dictionary/dictionarystore.h"
#include "generate/randomsource.h"
#include "netsearch/networknavigator.h"
#include "websearch/engineprofile.h"
#include "websearch/searchreport.h"
#include "websearch/searchrun.h"

#include <QCoreApplication>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <memory>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;
struct PageFailure;
class Anchoring;
class SearchSwitches;
class NoticeLabel;
class Tfstatistic;

class TForm1 : public QWidget, public SettingsPage, public TextView {
    Q_OBJECT
public:
    // The page size the controls are placed for, and the window's limits around it.
    static constexpr QSize PageDesignSize{596, 372};
    // The window may be 3 pixels narrower and 142 lower than at its design size.
    static constexpr QSize MinimumShrink{3, 142};
    // The program's own page (AboutPagePath), opened by the help page's notice.
    QUrl HomePage() const { return homePage_; }

    // programFolder holds "dic.txt" and "results.htm" (a null text: the running program's
    // own folder, ProgramFolder(); when the user cannot write there, what the program
    // writes goes to UserDataFolder()); searchAddress is the search engine (SearchAddress)
    // and pageLimit the time a result page may take (PageTimeLimit); only tests give others.
    // stripModules are the places of the browser strip's module, in the order they are
    // tried (StripModulePlaces()); only tests give others.
    // engineOrigin, when given, takes the place of the scheme and host of every engine but
    // the first (only tests point them at a stand-in).
    explicit TForm1(QString programFolder = QString(),
                    QString searchAddress = QString::fromLatin1(SearchAddress),
                    std::chrono::milliseconds pageLimit = PageTimeLimit,
                    std::vector<std::filesystem::path> stripModules = StripModulePlaces(),
                    QWidget* parent = nullptr, std::string engineOrigin = {});
    ~TForm1() override;

    // The statistics window fstatistic.
    Tfstatistic& Statistics();

    // Handlers, under the names of the controls they serve.
    // Prose: a new pseudo-text from a fresh seed into the text view.
    void BitBtn1Click();
    // Verse: a new pseudo-verse from a fresh seed, centred in the text view.
    void BitBtn2Click();
    // The word list statistic of the text view, in the statistics window.
    void bStatisticClick();
    // Web search: starts a run over the text's words (Timer1Timer then takes one a tick).
    void BitBtn4Click();
    // Adaptation: the letter sets and word lengths derived from the word list, into the
    // settings page.
    void BitBtn3Click();
    // One step of a web search run: the next word, or a poll of the page asked for.
    void Timer1Timer();
    // The page asked for arrived: its answer is recorded for the word.
    void WebBrowser1DocumentComplete(const std::string& page, const std::string& address);
    // The page asked for did not arrive (no connection, an HTTP error).
    void WebBrowser1NavigateError(const PageFailure& failure);
    void PopupMenu1Popup();
    void N1Click();
    void N2Click();
    void NoticeClick();

    // Controls.
    QTabWidget* PageControl1;
    QWidget* ts1;
    QWidget* ts2;
    QWidget* TabSheet1;

    QFrame* Panel1;
    QSplitter* Splitter1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* bStatistic;
    QPushButton* BitBtn4;
    QPushButton* BitBtn3;

    QGroupBox* GroupBox1;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    NoticeLabel* Notice;

    QMenu* PopupMenu1;
    QAction* N1;
    QAction* N2;

    // The statistics window, owned by this window: hidden until a statistic shows it.
    Tfstatistic* fstatistic;

    // The program's one random generator; every generator click reseeds it from the
    // clock and keeps the seed in LastSeed, so a run can be reproduced.
    RandomSource RandomGenerator;
    std::uint64_t LastSeed = 0;

    // The word list (Dictionary, DictionaryCount), owned here for the whole run of the
    // program.
    AppMessageSink Messages;
    DictionaryStore WordList;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildTextPage();
    // BuildTextPage's steps: the text and the strip under the splitter, the text's menu,
    // and the buttons below.
    void BuildTextPanels(Anchoring& anchoring);
    void BuildTextMenu();
    void BuildTextButtons(Anchoring& anchoring);
    void BuildHelpPage();
    void ConnectHandlers();
    // Fills cbEngine with the built-in and the user's engines.
    void FillEngines();
    // Readies the run for the engine chosen in cbEngine.
    void ChooseEngine();
    // An API engine's answer as a page in the strip, while the strip can show one.
    void ShowInStrip(const std::string& html);

    QFrame* Panel2;
    QTimer* Timer1;
    std::unique_ptr<BrowserStrip> Browser; // WebBrowser1 and its placeholder, in Panel2

    // The web search run (SearchText, SearchWord, SearchReady ...) and its report.
    SearchReport Report;
    std::unique_ptr<SearchSwitches> Switches; // Timer1 and BitBtn4, as the run sees them
    std::unique_ptr<SearchRun> Search;        // made with the window
    // The engines of the drop-down cbEngine, in its order: the built-in ones (the program's
    // first engine first), then the user's. An engine that answers data is asked over the
    // network (Network) and its answers are shown in the strip as small pages.
    std::vector<EngineProfile> Engines;
    std::unique_ptr<NetworkNavigator> Network;
    bool stripShows_ = true;

    QString searchAddress_;
    std::chrono::milliseconds pageLimit_;
    std::vector<std::filesystem::path> stripModules_;
    QUrl homePage_;
    // The engines' addresses: the built-in ones' own, or a test's stand-in (engineOrigin).
    std::string engineOrigin_;
    bool shown_ = false;
};
