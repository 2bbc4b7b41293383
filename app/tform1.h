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

#include "app/appmessagesink.h"
#include "app/searchlink.h"
#include "app/settingspage.h"
#include "app/textview.h"
#include "dictionary/dictionarystore.h"
#include "generate/randomsource.h"
#include "websearch/searchreport.h"
#include "websearch/searchrun.h"

#include <QCoreApplication>
#include <QWidget>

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
class QWebEngineView;
class NoticeLabel;
class Tfstatistic;

class TForm1 : public QWidget, public SettingsPage, public TextView {
    Q_OBJECT
public:
    // The page size the controls are placed for, and the window's limits around it.
    static constexpr QSize PageDesignSize{596, 372};
    // The window may be 3 pixels narrower and 142 lower than at its design size.
    static constexpr QSize MinimumShrink{3, 142};
    static constexpr const char* HomePage = "https://murmeli.example.org/";

    // programFolder holds "dic.txt" and "results.htm" (the program's own folder);
    // searchAddress is the search engine (SearchAddress; only tests give another one).
    explicit TForm1(QString programFolder = QCoreApplication::applicationDirPath(),
                    QString searchAddress = QString::fromLatin1(SearchAddress),
                    QWidget* parent = nullptr);
    ~TForm1() override;

    // The statistics window fstatistic, wired to the word list and the web search run.
    Tfstatistic& Statistics();

    // The browser strip; created right after the window is first painted, or here on
    // first need.
    QWebEngineView* EnsureWebBrowser();

    // Handlers.
    void BitBtn1Click();
    void BitBtn2Click();
    void bStatisticClick();
    void BitBtn4Click();
    void BitBtn3Click();
    void Timer1Timer();
    void WebBrowser1DocumentComplete();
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
    QFrame* Panel2;
    QWebEngineView* WebBrowser1 = nullptr; // see EnsureWebBrowser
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
    QTimer* Timer1;

    // The statistics window, owned by this window: hidden until a statistic shows it.
    Tfstatistic* fstatistic;

    // The program's one random generator; every generator click reseeds it from the
    // clock and keeps the seed in LastSeed, so a run can be reproduced.
    RandomSource RandomGenerator;
    std::uint64_t LastSeed = 0;

    // The word list (Dictionary, DictionaryCount) and the web search run (SearchText,
    // SearchWord, SearchReady ...), each owned here for the whole run of the program.
    AppMessageSink Messages;
    DictionaryStore WordList;
    SearchLink Link;
    SearchReport Report;
    std::unique_ptr<SearchRun> Search; // created with the statistics window

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildTextPage();
    void BuildHelpPage();
    void ConnectHandlers();

    QString searchAddress_;
    QWidget* browserPlaceholder_ = nullptr;
    bool shown_ = false;
    bool browserScheduled_ = false;
};
