#pragma once
// The main window "Мурли": a notebook of three pages, "Текст" (the text view memo1, the
// browser strip and the action buttons), "Настройки" (every setting of the program) and
// "Помощь" (the help page).
//
// The settings controls are the program's only configuration: they start from their
// design values and every action reads them afresh (ReadProseSettings and the like),
// builds a plain settings struct and calls the core. memo1 is the hand-over point
// between the generators and the statistics: the Memo* operations set and read its text
// as Windows-1251 with CR LF between lines. Every handler is connected through Guarded
// (errorhandler.h), so an error in it ends up in a message box.

#include "app/appmessagesink.h"
#include "app/searchlink.h"
#include "dictionary/dictionarystore.h"
#include "generate/prose.h"
#include "generate/randomsource.h"
#include "generate/verse.h"
#include "websearch/searchreport.h"
#include "websearch/searchrun.h"

#include <QCoreApplication>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTextEdit;
class QTimer;
class QWebEngineView;
class NoticeLabel;
class SpinEdit;
class Tfstatistic;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // The page size the controls are placed for, and the window's limits around it.
    static constexpr QSize PageDesignSize{596, 372};
    // The window may be 3 pixels narrower and 142 lower than at its design size.
    static constexpr QSize MinimumShrink{3, 142};
    static constexpr const char* HomePage = "https://murmeli.example.org/";

    // programFolder holds "dic.txt" and "results.htm" (a null text: the running program's
    // own folder, ProgramFolder(); when the user cannot write there, what the program
    // writes goes to UserDataFolder()); searchAddress is the search engine (SearchAddress;
    // only tests give another one).
    explicit TForm1(QString programFolder = QString(),
                    QString searchAddress = QString::fromLatin1(SearchAddress),
                    QWidget* parent = nullptr);
    ~TForm1() override;

    // Text view operations.
    void MemoClear();
    void MemoSetAlignment(Qt::Alignment alignment); // Qt::AlignLeft or Qt::AlignHCenter
    std::string MemoText() const;                   // Windows-1251, CR LF between lines
    void MemoSetText(std::string_view text);        // Windows-1251, up to the first NUL
    // Appends s and a line break when the text is empty or ends with a line break,
    // otherwise a line break and s.
    void MemoAddLine(std::string_view s);

    // The view's rows as it shows them, wrapped rows included (Windows-1251).
    std::vector<std::string> MemoRows();

    ProseSettings ReadProseSettings() const;
    VerseSettings ReadVerseSettings() const;

    // The statistics window fstatistic; created hidden here when start-up has not.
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
    QTextEdit* memo1;
    QSplitter* Splitter1;
    QFrame* Panel2;
    QWebEngineView* WebBrowser1 = nullptr; // see EnsureWebBrowser
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* bStatistic;
    QPushButton* BitBtn4;
    QPushButton* BitBtn3;

    QLabel* lbVowels;
    QComboBox* eVowels;
    QLabel* lbConsonants;
    QComboBox* eConsonants;
    QLabel* lbLengthMin;
    SpinEdit* sLengthMin;
    QLabel* lbLength;
    SpinEdit* sLength;
    QLabel* lbCount;
    SpinEdit* sCount;
    QGroupBox* GroupBox2;
    QLabel* lbStrophe;
    QComboBox* cbStrophe;
    QLabel* lbAccent;
    QComboBox* cbAccent;
    QLabel* lbssLength;
    SpinEdit* ssLength;
    QLabel* lbssCount;
    SpinEdit* ssCount;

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
    void BuildSettingsPage();
    void BuildHelpPage();
    void ConnectHandlers();

    std::unique_ptr<Tfstatistic> ownStatistic_;
    QString searchAddress_;
    QWidget* browserPlaceholder_ = nullptr;
    bool shown_ = false;
    bool browserScheduled_ = false;
};
