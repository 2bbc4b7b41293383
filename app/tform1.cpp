// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tform1.h"

#include "app/anchoring.h"
#include "app/browserstrip.h"
#include "app/controls.h"
#include "app/errorhandler.h"
#include "app/noticelabel.h"
#include "app/searchswitches.h"
#include "app/ustatistic.h"
#include "measure/adaptation.h"
#include "measure/matchstatistics.h"
#include "text/cp1251.h"
#include "text/filename.h"
#include "text/programfiles.h"
#include "websearch/enginesecret.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The program's files: beside the program, or in the user's data folder where the user
// cannot write beside it. A null folder is the running program's own.
std::filesystem::path FolderOf(const QString& programFolder) {
    // isNull, not isEmpty, picks the program's own folder: a non-null empty text still goes
    // through ToFilePath.
    return programFolder.isNull() ? ProgramFolder() : ToFilePath(programFolder);
}

// The constructor calls this once for WordList and once for Report, so each gets a ProgramFiles of
// its own, built from the same two folders.
ProgramFiles FilesBeside(const QString& programFolder) {
    return ProgramFiles(FolderOf(programFolder), UserDataFolder());
}

} // namespace

// The order of steps matters. Panels, buttons, Browser, fstatistic and Timer1 must exist before
// Switches and Search take them. The settings page must exist before FillEngines fills cbEngine.
// Every control must exist before ConnectHandlers wires it.
TForm1::TForm1(QString programFolder, QString searchAddress, std::chrono::milliseconds pageLimit,
               std::vector<std::filesystem::path> stripModules, QWidget* parent,
               std::string engineOrigin)
    : QWidget(parent), WordList(FilesBeside(programFolder), Messages),
      Report(FilesBeside(programFolder)), searchAddress_(std::move(searchAddress)),
      pageLimit_(pageLimit), stripModules_(std::move(stripModules)),
      homePage_(QUrl::fromLocalFile(
          QFile::decodeName(QByteArray::fromStdString(AboutPagePath(FolderOf(programFolder)))))),
      engineOrigin_(std::move(engineOrigin)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Мурли"));
    // The statistics map the list and its index from the cache that murmeli-cli shares.
    WordList.UseCache(IndexCache::ForUser());
    setFont(WindowFont());

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* layout = new QVBoxLayout(this);
    // With no margins the tab widget fills the whole window, so the window size is the pages' size
    // plus the tab bar and frames.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);

    ts1 = new QWidget;
    ts1->setObjectName(QStringLiteral("ts1"));
    ts2 = new QWidget;
    ts2->setObjectName(QStringLiteral("ts2"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(ts1, QStringLiteral("Текст"));
    PageControl1->addTab(ts2, QStringLiteral("Настройки"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Помощь"));
    PageControl1->setCurrentWidget(ts1);

    BuildTextPage();
    BuildSettingsPage(ts2, PageDesignSize);
    BuildHelpPage();

    fstatistic = new Tfstatistic(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Each timeout runs Timer1Timer and so one Search->Tick. Nothing here starts the timer; the
    // run switches it through Switches.
    Timer1->setInterval(200);

    // Both statistics write into the statistics window; its menu item deletes from the
    // word list; the web search run drives the strip, the timer and the button.
    fstatistic->SetDeleteFromDictionary(
        [this](const std::string& text) { WordList.Remove({text}); });
    // Search takes *Browser, which BuildTextPanels created. Moving these lines above BuildTextPage
    // would dereference a null Browser and hand Switches null Timer1 and BitBtn4 pointers.
    Switches = std::make_unique<SearchSwitches>(Timer1, BitBtn4);
    Search = std::make_unique<SearchRun>(*fstatistic, *Browser, *Switches, Messages, Report,
                                         ToCp1251(searchAddress_), pageLimit_);

    FillEngines();
    ConnectHandlers();

    // The client size that gives the pages their design size with this style's tab bar
    // and frames is settled when the window first shows; this is close to it.
    resize(PageDesignSize + QSize(8, 28));
    // With the design size 596×372, the window starts at 604×400, and its minimum is 604−3 by
    // 400−142, that is 601×258.
    setMinimumSize(PageDesignSize + QSize(8, 28) - MinimumShrink);
}

TForm1::~TForm1() = default;

void TForm1::BuildTextPage() {
    auto* anchoring = new Anchoring(ts1, PageDesignSize);
    BuildTextPanels(*anchoring);
    BuildTextMenu();
    BuildTextButtons(*anchoring);

    // Tab goes BitBtn1, BitBtn2, bStatistic, BitBtn3, Panel2, memo1, BitBtn4. BitBtn3 is hidden
    // and takes no focus, so the keyboard passes over it.
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, bStatistic);
    setTabOrder(bStatistic, BitBtn3);
    setTabOrder(BitBtn3, Panel2); // the strip, once it is there
    setTabOrder(Panel2, memo1);
    setTabOrder(memo1, BitBtn4);
}

void TForm1::BuildTextPanels(Anchoring& anchoring) {
    Panel1 = new QFrame(ts1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    // Anchored on all sides, Panel1 grows and shrinks with the page, while the buttons below it
    // keep to the bottom edge.
    anchoring.Place(Panel1, {0, 0, 596, 305}, AnchorAll);

    Splitter1 = new QSplitter(Qt::Vertical, Panel1);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(3);
    Splitter1->setChildrenCollapsible(false);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0); // inside the bevel
    panelLayout->addWidget(Splitter1);

    // memo1 is made without a parent; Splitter1->addWidget below reparents it into the splitter.
    // It must exist before the tab order and ConnectHandlers use it.
    MakeMemo(nullptr);

    Panel2 = new QFrame;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setLineWidth(1);
    auto* browserLayout = new QVBoxLayout(Panel2);
    browserLayout->setContentsMargins(0, 0, 0, 0);
    Browser = std::make_unique<BrowserStrip>(Panel2, stripModules_);

    Splitter1->addWidget(memo1);
    Splitter1->addWidget(Panel2);
    // Extra height on resizing goes to the text view, and the strip keeps its height. The first
    // split of 236 and 64 plus the 3-pixel handle is 303, which is Panel1's 305 less its 1-pixel
    // bevel at the top and the bottom.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    Splitter1->setSizes({236, 64});
}

void TForm1::BuildTextMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // N1 copies the whole text and N2 only the selection. PopupMenu1Popup enables them before each
    // showing, and N1Click and N2Click do the copying.
    N1 = PopupMenu1->addAction(QStringLiteral("Скопировать весь текст в буфер обмена"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = PopupMenu1->addAction(QStringLiteral("Скопировать выделенный фрагмент в буфер обмена"));
    N2->setObjectName(QStringLiteral("N2"));
}

void TForm1::BuildTextButtons(Anchoring& anchoring) {
    BitBtn1 =
        MakeButton(ts1, "BitBtn1", QStringLiteral("Сгенерить псевдотекст"),
                   QStringLiteral("Нажмите для получения нескольких параграфов псевдотекста"));
    BitBtn1->setMinimumWidth(137);
    // The buttons sit below Panel1, which ends at 305. Anchored left and bottom, they follow the
    // page's lower edge when the window changes height.
    anchoring.Place(BitBtn1, {6, 316, 137, 25}, AnchorLeftBottom);
    BitBtn2 = MakeButton(ts1, "BitBtn2", QStringLiteral("Сгенерить псевдостих"),
                         QStringLiteral("Нажмите для получения псевдостиха"));
    anchoring.Place(BitBtn2, {6, 340, 137, 25}, AnchorLeftBottom);
    bStatistic = MakeButton(
        ts1, "bStatistic", QStringLiteral("Статистика совпадений со встроенным словарём"),
        QStringLiteral("Каждое сгенерированное псевдослово будет сверено с идущим в комплекте с "
                       "этой программой словарём."));
    anchoring.Place(bStatistic, {152, 317, 265, 25}, AnchorLeftBottom);
    // BitBtn4 is also handed to SearchSwitches, so the run enables and disables it. BitBtn4Click
    // checks that state.
    BitBtn4 = MakeButton(
        ts1, "BitBtn4", QStringLiteral("Статистика совпадений с Интернет поисковиком"),
        QStringLiteral(
            "Каждое сгенерированное псевдослово будет проверено в Интернет-поисковике."));
    anchoring.Place(BitBtn4, {152, 341, 265, 25}, AnchorLeftBottom);
    // Hidden for good: nothing shows it, and it never takes the focus.
    BitBtn3 = MakeButton(ts1, "BitBtn3", QStringLiteral("Подстроится под словарь"), QString());
    BitBtn3->setFocusPolicy(Qt::NoFocus);
    anchoring.Place(BitBtn3, {432, 316, 145, 25}, AnchorLeftBottom);
    BitBtn3->hide();
}

void TForm1::BuildHelpPage() {
    auto* anchoring = new Anchoring(TabSheet1, PageDesignSize);
    GroupBox1 = new QGroupBox(TabSheet1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    // The group box keeps an 8-pixel margin at the left and top. 8+583 is 591 of 596 and 8+355 is
    // 363 of 372, and all four sides are anchored.
    anchoring->Place(GroupBox1, {8, 8, 583, 355}, AnchorAll);
    // The labels are placed against the group box's own design size, not the page's.
    auto* help = new Anchoring(GroupBox1, {583, 355});

    Label4 = MakeLabel(GroupBox1, "Label4", QStringLiteral("Мурли"), true);
    QFont titleFont = Label4->font();
    titleFont.setPointSize(14);
    Label4->setFont(titleFont);
    SetTextColour(Label4, QColor(0x80, 0x00, 0x00));
    help->Place(Label4, {240, 24, 0, 0});

    Label5 = MakeLabel(GroupBox1, "Label5", QStringLiteral("ver. 0.4"), true);
    help->Place(Label5, {248, 56, 0, 0});

    Label7 = MakeLabel(
        GroupBox1, "Label7",
        QStringLiteral("Демонстрация имитации говорения на языках со сбором статистики."), false);
    help->Place(Label7, {112, 88, 0, 0});

    Label6 = MakeLabel(GroupBox1, "Label6",
                       QStringLiteral("Данная версия программы не в состаянии воспроизвести ею "
                                      "написанное в аудио формате."),
                       false);
    help->Place(Label6, {56, 112, 0, 0});

    Notice = new NoticeLabel(QStringLiteral("© 2026 Murmeli — домашняя страница"), GroupBox1);
    Notice->setObjectName(QStringLiteral("Notice"));
    QFont noticeFont = Notice->font();
    noticeFont.setItalic(true);
    Notice->setFont(noticeFont);
    SetTextColour(Notice, QColor(0x00, 0x00, 0x80));
    Notice->setCursor(Qt::PointingHandCursor);
    Notice->setToolTip(homePage_.toString());
    Notice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Notice->setMinimumHeight(13);
    // The notice spans 294 to 554 of the box's 583 and follows its lower right corner; with right
    // alignment its text keeps to that corner.
    help->Place(Notice, {294, 330, 260, 0}, AnchorRight | AnchorBottom);
}

void TForm1::ConnectHandlers() {
    // Each handler is wrapped in Guarded, so an exception thrown in it reaches a message box
    // instead of leaving the Qt event loop.
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
    connect(bStatistic, &QPushButton::clicked, this, Guarded([this] { bStatisticClick(); }));
    connect(BitBtn4, &QPushButton::clicked, this, Guarded([this] { BitBtn4Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded([this] { BitBtn3Click(); }));
    connect(Timer1, &QTimer::timeout, this, Guarded([this] { Timer1Timer(); }));
    connect(Browser.get(), &BrowserStrip::PageRead, this,
            Guarded([this](const std::string& page, const std::string& address) {
                WebBrowser1DocumentComplete(page, address);
            }));
    connect(Browser.get(), &BrowserStrip::PageFailed, this,
            Guarded([this](const PageFailure& failure) { WebBrowser1NavigateError(failure); }));
    connect(PopupMenu1, &QMenu::aboutToShow, this, Guarded([this] { PopupMenu1Popup(); }));
    connect(N1, &QAction::triggered, this, Guarded([this] { N1Click(); }));
    connect(N2, &QAction::triggered, this, Guarded([this] { N2Click(); }));
    connect(Notice, &NoticeLabel::clicked, this, Guarded([this] { NoticeClick(); }));
    // The position of customContextMenuRequested on a scroll area is in viewport coordinates,
    // which is why the viewport, not memo1, maps it to the screen.
    connect(memo1, &QTextEdit::customContextMenuRequested, this, Guarded([this](const QPoint& pos) {
                PopupMenu1->popup(memo1->viewport()->mapToGlobal(pos));
            }));
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show sets the size: later shows, such as after restoring from minimised, keep
    // whatever size the user gave the window.
    if (shown_) {
        return;
    }
    shown_ = true;
    // The pages are laid out now: size the window so that they have their design size,
    // and centre it on the screen.
    const QSize designClient = size() + (PageDesignSize - ts1->size());
    setMinimumSize(designClient - MinimumShrink);
    resize(designClient);
    // screen() may be null, and then the window stays where the system put it.
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        move(available.center() - QPoint(width() / 2, height() / 2));
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The program ends with this window: a run under way stops, the engine goes, and the
    // statistics window closes too.
    Search->Stop();
    Browser->Shutdown();
    fstatistic->close();
    QWidget::closeEvent(event);
}

// Handlers.

void TForm1::BitBtn1Click() {
    // The seed of every prose text is kept in LastSeed, so the same text can be made again from
    // it.
    LastSeed = RandomGenerator.SeedFromClock();
    const std::string text = GenerateProse(ReadProseSettings(), RandomGenerator);
    // The alignment is set before the text, because BitBtn2 leaves the view centred and the view's
    // alignment holds for whatever text follows.
    MemoSetAlignment(Qt::AlignLeft);
    MemoSetText(text);
}

void TForm1::BitBtn2Click() {
    LastSeed = RandomGenerator.SeedFromClock();
    const std::vector<std::string> lines = GenerateVerse(ReadVerseSettings(), RandomGenerator);
    MemoClear();
    MemoSetAlignment(Qt::AlignHCenter);
    // The lines are added one by one to an empty view: each line (up to a NUL, as a line
    // added on its own would be) and a line break.
    MemoSetText(JoinVerseLines(lines, "\r\n"));
}

void TForm1::bStatisticClick() {
    // The whole text of the view is matched against WordList, and the results go to the statistics
    // window.
    MatchStatistics(MemoText(), WordList, Statistics(), Messages);
}

void TForm1::FillEngines() {
    Engines = BuiltInEngines();
    const UserEngines user = ReadUserEngines(UserEnginesFolder());
    // Errors in the user's engine files are only written as warnings; the engines that could be
    // read are still added.
    for (const std::string& error : user.errors) {
        qWarning("murmeli: %s", error.c_str());
    }
    Engines.insert(Engines.end(), user.profiles.begin(), user.profiles.end());
    // The loop starts at 1, so the first engine always keeps its own address. With three built-in
    // and two user engines, entries 1 to 4 get engineOrigin.
    for (std::size_t i = 1; i < Engines.size(); ++i) {
        if (!engineOrigin_.empty()) {
            Engines[i] = WithOrigin(Engines[i], engineOrigin_);
        }
    }
    for (const EngineProfile& engine : Engines) {
        cbEngine->addItem(FromCp1251(engine.title));
        // The engine's meaning becomes the tooltip of its item; titles and meanings are stored in
        // Windows-1251 and converted for the widget.
        cbEngine->setItemData(cbEngine->count() - 1, FromCp1251(engine.meaning), Qt::ToolTipRole);
    }
    // The first engine is the one chosen until the user picks another.
    cbEngine->setCurrentIndex(0);
}

namespace {

QString Escaped(const std::string& cp1251) {
    // The text is escaped after conversion, so a word holding <, > or & shows as text in the
    // answer page.
    return FromCp1251(cp1251).toHtmlEscaped();
}

// An engine's answer for a word as a small page for the strip, titled "WORD — ENGINE".
std::string AnswerPage(const EngineProfile& engine, const std::string& word, const QString& body) {
    // The single arg call with four values replaces every marker in one pass, so a % in a word or
    // title is not taken for a marker. The body (%3) is already HTML and is not escaped.
    return QStringLiteral("<html><head><title>%1 — %2</title></head><body style=\"font-family: "
                          "sans-serif; font-size: 10pt\">%3<p style=\"color: gray\">%2: %4</p>"
                          "</body></html>")
        .arg(Escaped(word), Escaped(engine.title), body, Escaped(engine.meaning))
        .toStdString();
}

} // namespace

void TForm1::ChooseEngine() {
    const int index = cbEngine->currentIndex();
    // Index 0, and -1 for an empty box, both fall to DefaultEngine, as does an index past the
    // list.
    const EngineProfile& engine = index > 0 && index < static_cast<int>(Engines.size())
                                      ? Engines[static_cast<std::size_t>(index)]
                                      : DefaultEngine();
    // The first engine needs no secret and no network; clearing both callbacks keeps the strip
    // from showing answer pages for it.
    if (engine.IsFirstEngine()) {
        Search->SetEngine(DefaultEngine());
        Search->recorded = nullptr;
        Search->waiting = nullptr;
        return;
    }
    std::string secret;
    // The profile's error is rethrown as a runtime_error with its text in Windows-1251. Through
    // Guarded it reaches a message box, and BitBtn4Click never gets to Start.
    try {
        secret = ReadEngineSecret(engine);
    } catch (const EngineProfileError& e) {
        throw std::runtime_error(ToCp1251(QString::fromUtf8(e.what())));
    }
    // One navigator is made on the first non-first engine and reused by later runs. Its three
    // handlers all lead into Search.
    if (!Network) {
        Network = std::make_unique<NetworkNavigator>(
            NetworkNavigator::Handlers{
                Guarded([this](const EngineAnswer& answer) { Search->AnswerArrived(answer); }),
                Guarded([this](const std::string& page, const std::string& address) {
                    Search->DocumentComplete(page, address);
                }),
                Guarded([this](const PageFailure& failure) { Search->PageFailed(failure); })},
            pageLimit_, this);
    }
    Search->SetEngine(engine, std::move(secret), Network.get());
    // An engine whose profile has markers gets no recorded or waiting callbacks, so no answer
    // pages are made for it.
    if (engine.markers) {
        Search->recorded = nullptr;
        Search->waiting = nullptr;
        return;
    }
    // The strip shows each answer as a small page of its own. The results view and the
    // report hold every answer: a strip that cannot show one (its module missing) is told
    // of once, and the run goes on without it.
    stripShows_ = true;
    Search->recorded = [this](const SearchRun::Record& record) {
        // A found word shows its count; for example, found with count 42 gives "<b>word</b> — 42",
        // and not found gives "не найдено".
        const QString verdict =
            record.found ? QString::number(record.count) : QStringLiteral("не найдено");
        ShowInStrip(
            AnswerPage(Search->Engine(), record.word,
                       QStringLiteral("<p><b>%1</b> — %2</p>").arg(Escaped(record.word), verdict)));
    };
    Search->waiting = [this](const std::string& word, int seconds) {
        // The chained arg calls fill the lowest marker first: the escaped word goes to %1, then
        // seconds to %2.
        ShowInStrip(AnswerPage(Search->Engine(), word,
                               QStringLiteral("<p><b>%1</b> — поисковик просит подождать %2 с</p>")
                                   .arg(Escaped(word))
                                   .arg(seconds)));
    };
}

void TForm1::ShowInStrip(const std::string& html) {
    if (!stripShows_) {
        return;
    }
    // On the first failure the strip is switched off and the error is shown once. Later answers
    // return at once until ChooseEngine runs again.
    try {
        Browser->ShowAnswer(html);
    } catch (...) {
        stripShows_ = false;
        ShowApplicationError(ErrorMessage(std::current_exception()));
    }
}

void TForm1::BitBtn4Click() {
    // When the button is disabled, the engine set up before is kept, and Start is still called.
    if (BitBtn4->isEnabled()) {
        ChooseEngine();
    }
    // The date is in the system locale's short form, converted to Windows-1251 for the report.
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    // MemoRows gives the rows as the view wraps them, so the run sees the text both whole and row
    // by row.
    Search->Start(MemoText(), MemoRows(), ToCp1251(date));
}

void TForm1::BitBtn3Click() {
    ShowAdapted(AdaptSettingsToDictionary(WordList));
}

void TForm1::Timer1Timer() {
    Search->Tick();
}

// Pages from the strip and from the network navigator both end in Search->DocumentComplete.
void TForm1::WebBrowser1DocumentComplete(const std::string& page, const std::string& address) {
    Search->DocumentComplete(page, address);
}

void TForm1::WebBrowser1NavigateError(const PageFailure& failure) {
    Search->PageFailed(failure);
}

Tfstatistic& TForm1::Statistics() {
    return *fstatistic;
}

void TForm1::PopupMenu1Popup() {
    N1->setEnabled(true);
    // Copying the selection is offered only while memo1 has a selection; copying all is always
    // offered.
    N2->setEnabled(memo1->textCursor().hasSelection());
}

void TForm1::N1Click() {
    memo1->selectAll();
    memo1->copy();
    // After copying, the selection collapses to its start, position 0 after selectAll, so the
    // whole text does not stay highlighted.
    QTextCursor cursor = memo1->textCursor();
    cursor.setPosition(cursor.selectionStart());
    memo1->setTextCursor(cursor);
    // The caret stands at the start of the text: show the text from its top.
    memo1->verticalScrollBar()->setValue(memo1->verticalScrollBar()->minimum());
}

void TForm1::N2Click() {
    // N2 is enabled only with a selection, so this copies exactly the selected fragment.
    memo1->copy();
}

void TForm1::NoticeClick() {
    // Opens the program's own page in the desktop's browser; a failure is not reported.
    QDesktopServices::openUrl(homePage_);
}
