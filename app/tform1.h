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
//
// The web search: BitBtn4Click starts the run (websearch/searchrun.h), Timer1Timer ticks
// it, and the browser strip in Panel2 (BrowserStrip: created empty, the engine only with
// the first request) hands each finished page to WebBrowser1DocumentComplete. The window
// is the run's SearchControls (Timer1, BitBtn4). Closing the window ends the program: a
// run under way stops, the engine goes and the statistics window, which belongs to this
// window, closes with it.

#include "app/appmessagesink.h"
#include "dictionary/dictionarystore.h"
#include "generate/prose.h"
#include "generate/randomsource.h"
#include "generate/verse.h"
#include "websearch/searchcontrols.h"
#include "websearch/searchreport.h"
#include "websearch/searchrun.h"

#include <QCoreApplication>
#include <QWidget>

#include <chrono>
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
class BrowserStrip;
class NoticeLabel;
class SpinEdit;
class Tfstatistic;

class TForm1 : public QWidget, private SearchControls {
    Q_OBJECT
public:
    // The page size the controls are placed for, and the window's limits around it.
    static constexpr QSize PageDesignSize{596, 372};
    // The window may be 3 pixels narrower and 142 lower than at its design size.
    static constexpr QSize MinimumShrink{3, 142};
    static constexpr const char* HomePage = "https://murmeli.example.org/";

    // programFolder holds "dic.txt" and "results.htm" (the program's own folder);
    // searchAddress is the search engine (SearchAddress) and pageLimit the time a result
    // page may take (PageTimeLimit); only tests give others.
    explicit TForm1(QString programFolder = QCoreApplication::applicationDirPath(),
                    QString searchAddress = QString::fromLatin1(SearchAddress),
                    std::chrono::milliseconds pageLimit = PageTimeLimit, QWidget* parent = nullptr);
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

    // The statistics window fstatistic; created hidden here, as this window's own, when
    // start-up has not.
    Tfstatistic& Statistics();

    // Handlers.
    void BitBtn1Click();
    void BitBtn2Click();
    void bStatisticClick();
    void BitBtn4Click();
    void BitBtn3Click();
    void Timer1Timer();
    void WebBrowser1DocumentComplete(const std::string& page);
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
    // SearchControls: Timer1 and BitBtn4 as the search run switches them.
    void SetPolling(bool on) override;
    void SetStartEnabled(bool enabled) override;

    void BuildTextPage();
    void BuildSettingsPage();
    void BuildHelpPage();
    void ConnectHandlers();

    QFrame* Panel2;
    QTimer* Timer1;
    std::unique_ptr<BrowserStrip> Browser; // WebBrowser1 and its placeholder, in Panel2

    // The web search run (SearchText, SearchWord, SearchReady ...) and its report.
    SearchReport Report;
    std::unique_ptr<SearchRun> Search; // created with the statistics window

    std::unique_ptr<Tfstatistic> ownStatistic_;
    QString searchAddress_;
    std::chrono::milliseconds pageLimit_;
    bool shown_ = false;
};
