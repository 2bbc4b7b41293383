#include "app/tform1.h"

#include "app/anchoring.h"
#include "app/errorhandler.h"
#include "app/noticelabel.h"
#include "app/pagemarkup.h"
#include "app/spinedit.h"
#include "app/ustatistic.h"
#include "dictionary/adaptation.h"
#include "dictionary/matchstatistics.h"
#include "text/cp1251.h"
#include "text/filename.h"
#include "text/programfiles.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

QFont SansSerif(int points, bool bold = false) {
    QFont font(QStringLiteral("Sans Serif"), points);
    font.setStyleHint(QFont::SansSerif);
    font.setBold(bold);
    return font;
}

// The window font: the narrow cut of the sans-serif face (DejaVu Sans Condensed) where
// there is one, so that the captions fit the places of the window as they do in the
// classic 8-point face.
QFont WindowFont() {
    QFont font = SansSerif(8);
    font.setStretch(QFont::SemiCondensed);
    return font;
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    return button;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, bool bold) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    return label;
}

QComboBox* MakeLetterBox(QWidget* parent, const char* name, const QStringList& presets,
                         const QString& text, const QString& hint) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->addItems(presets);
    // The text is used exactly as typed: no completion from the presets, and Enter does
    // not add the typed text to the list.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCurrentIndex(static_cast<int>(presets.indexOf(text)));
    box->setToolTip(hint);
    return box;
}

QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    box->setCurrentIndex(0);
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

SpinEdit* MakeSpinEdit(QWidget* parent, const char* name, int value, int minimum, int maximum,
                       bool typingAllowed) {
    auto* spin = new SpinEdit(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->SetLimits(minimum, maximum);
    spin->SetTypingAllowed(typingAllowed);
    spin->setValue(value);
    return spin;
}

// Windows-1251 text with CR LF (or lone CR or LF) line ends, up to its first NUL, as the
// text view's plain text.
QString ViewText(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    QString result = FromCp1251(text);
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(u'\r', u'\n');
    return result;
}

// The program's files: beside the program, or in the user's data folder where the user
// cannot write beside it. A null folder is the running program's own.
ProgramFiles FilesBeside(const QString& programFolder) {
    return ProgramFiles(programFolder.isNull() ? ProgramFolder() : ToFilePath(programFolder),
                        UserDataFolder());
}

} // namespace

TForm1::TForm1(QString programFolder, QString searchAddress, QWidget* parent)
    : QWidget(parent), WordList(FilesBeside(programFolder), Messages), Link(*this),
      Report(FilesBeside(programFolder)), searchAddress_(std::move(searchAddress)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Мурли"));
    setFont(WindowFont());

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* layout = new QVBoxLayout(this);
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
    BuildSettingsPage();
    BuildHelpPage();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(200);

    ConnectHandlers();

    // The client size that gives the pages their design size with this style's tab bar
    // and frames is settled when the window first shows; this is close to it.
    resize(PageDesignSize + QSize(8, 28));
    setMinimumSize(PageDesignSize + QSize(8, 28) - MinimumShrink);
}

TForm1::~TForm1() {
    if (fstatistic == ownStatistic_.get()) {
        fstatistic = nullptr;
    }
}

void TForm1::BuildTextPage() {
    auto* anchoring = new Anchoring(ts1, PageDesignSize);

    Panel1 = new QFrame(ts1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    anchoring->Place(Panel1, {0, 0, 596, 305}, AnchorAll);

    Splitter1 = new QSplitter(Qt::Vertical, Panel1);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(3);
    Splitter1->setChildrenCollapsible(false);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0); // inside the bevel
    panelLayout->addWidget(Splitter1);

    memo1 = new QTextEdit;
    memo1->setObjectName(QStringLiteral("memo1"));
    memo1->setAcceptRichText(false);
    QFont memoFont = SansSerif(10, true);
    memoFont.setStretch(QFont::Unstretched); // the text reads best in the full-width cut
    memo1->setFont(memoFont);
    memo1->setTabChangesFocus(true);
    memo1->setLineWrapMode(QTextEdit::WidgetWidth);
    memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    memo1->setLineWidth(1);
    memo1->setToolTip(QStringLiteral("Это окно предназначено для отображения псевдотекста"));
    memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    Panel2 = new QFrame;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setLineWidth(1);
    auto* browserLayout = new QVBoxLayout(Panel2);
    browserLayout->setContentsMargins(0, 0, 0, 0);
    browserPlaceholder_ = new QWidget(Panel2);
    browserPlaceholder_->setAutoFillBackground(true);
    browserPlaceholder_->setBackgroundRole(QPalette::Base);
    browserLayout->addWidget(browserPlaceholder_);

    Splitter1->addWidget(memo1);
    Splitter1->addWidget(Panel2);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    Splitter1->setSizes({236, 64});

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("Скопировать весь текст в буфер обмена"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = PopupMenu1->addAction(QStringLiteral("Скопировать выделенный фрагмент в буфер обмена"));
    N2->setObjectName(QStringLiteral("N2"));

    BitBtn1 =
        MakeButton(ts1, "BitBtn1", QStringLiteral("Сгенерить псевдотекст"),
                   QStringLiteral("Нажмите для получения нескольких параграфов псевдотекста"));
    BitBtn1->setMinimumWidth(137);
    anchoring->Place(BitBtn1, {6, 316, 137, 25}, AnchorLeftBottom);
    BitBtn2 = MakeButton(ts1, "BitBtn2", QStringLiteral("Сгенерить псевдостих"),
                         QStringLiteral("Нажмите для получения псевдостиха"));
    anchoring->Place(BitBtn2, {6, 340, 137, 25}, AnchorLeftBottom);
    bStatistic = MakeButton(
        ts1, "bStatistic", QStringLiteral("Статистика совпадений со встроенным словарём"),
        QStringLiteral("Каждое сгенерированное псевдослово будет сверено с идущим в комплекте с "
                       "этой программой словарём."));
    anchoring->Place(bStatistic, {152, 317, 265, 25}, AnchorLeftBottom);
    BitBtn4 = MakeButton(
        ts1, "BitBtn4", QStringLiteral("Статистика совпадений с Интернет поисковиком"),
        QStringLiteral(
            "Каждое сгенерированное псевдослово будет проверено в Интернет-поисковике."));
    anchoring->Place(BitBtn4, {152, 341, 265, 25}, AnchorLeftBottom);
    // Hidden for good: nothing shows it, and it never takes the focus.
    BitBtn3 = MakeButton(ts1, "BitBtn3", QStringLiteral("Подстроится под словарь"), QString());
    BitBtn3->setFocusPolicy(Qt::NoFocus);
    anchoring->Place(BitBtn3, {432, 316, 145, 25}, AnchorLeftBottom);
    BitBtn3->hide();

    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, bStatistic);
    setTabOrder(bStatistic, BitBtn3);
    setTabOrder(BitBtn3, memo1);
    setTabOrder(memo1, BitBtn4);
}

void TForm1::BuildSettingsPage() {
    auto* anchoring = new Anchoring(ts2, PageDesignSize);

    lbVowels = MakeLabel(ts2, "lbVowels", QStringLiteral("Гласные:"), true);
    anchoring->Place(lbVowels, {16, 16, 0, 0});
    eVowels = MakeLetterBox(
        ts2, "eVowels",
        {QStringLiteral("аеиоу"), QStringLiteral("еио"), QStringLiteral("аеиоуэюя")},
        QStringLiteral("аеиоу"),
        QStringLiteral("Вы можете изменить текущий набор гласных букв для получения субъективно "
                       "другого языка"));
    anchoring->Place(eVowels, {80, 8, 496, 21}, AnchorLeft | AnchorTop | AnchorRight);

    lbConsonants = MakeLabel(ts2, "lbConsonants", QStringLiteral("Согласные:"), true);
    anchoring->Place(lbConsonants, {8, 40, 0, 0});
    eConsonants = MakeLetterBox(
        ts2, "eConsonants",
        {QStringLiteral("лпстфхш"), QStringLiteral("бвгдклмнпрст"), QStringLiteral("бгклпстфхш"),
         QStringLiteral("бвгдклмнпрстфхцчш")},
        QStringLiteral("бвгдклмнпрст"),
        QStringLiteral("Вы можете изменить текущий набор согласных букв для получения "
                       "субъективно другого языка"));
    anchoring->Place(eConsonants, {80, 32, 496, 21}, AnchorLeft | AnchorTop | AnchorRight);

    lbLengthMin = MakeLabel(ts2, "lbLengthMin", QStringLiteral("Мин. длина слова:"), true);
    anchoring->Place(lbLengthMin, {24, 64, 0, 0});
    sLengthMin = MakeSpinEdit(ts2, "sLengthMin", 1, 1, 100, true);
    anchoring->Place(sLengthMin, {144, 56, 49, 22});

    lbLength = MakeLabel(ts2, "lbLength", QStringLiteral("Макс. длина слова:"), true);
    anchoring->Place(lbLength, {312, 64, 0, 0});
    sLength = MakeSpinEdit(ts2, "sLength", 5, 2, 100, false);
    anchoring->Place(sLength, {432, 56, 49, 22});

    lbCount = MakeLabel(ts2, "lbCount",
                        QStringLiteral("Максимальное количество слов в предложении:"), true);
    anchoring->Place(lbCount, {8, 88, 0, 0});
    sCount = MakeSpinEdit(ts2, "sCount", 10, 2, 100, true);
    anchoring->Place(sCount, {304, 80, 57, 22});

    GroupBox2 = new QGroupBox(QStringLiteral("Настройки для генерации псевдостиха"), ts2);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    SetTextColour(GroupBox2, QColor(0x00, 0x00, 0x80));
    anchoring->Place(GroupBox2, {8, 112, 505, 105});
    auto* verse = new Anchoring(GroupBox2, {505, 105});

    lbStrophe = MakeLabel(GroupBox2, "lbStrophe", QStringLiteral("Тип строф:"), true);
    verse->Place(lbStrophe, {16, 24, 0, 0});
    cbStrophe = MakeList(GroupBox2, "cbStrophe",
                         {QStringLiteral("Четверостишие"), QStringLiteral("Двустишие")});
    verse->Place(cbStrophe, {88, 16, 145, 21});

    lbAccent = MakeLabel(GroupBox2, "lbAccent", QStringLiteral("Тип ударения:"), true);
    verse->Place(lbAccent, {264, 24, 0, 0});
    cbAccent =
        MakeList(GroupBox2, "cbAccent", {QStringLiteral("Мужское"), QStringLiteral("Женское")});
    verse->Place(cbAccent, {352, 16, 137, 21});

    lbssLength =
        MakeLabel(GroupBox2, "lbssLength", QStringLiteral("Максимальная длина слова:"), true);
    verse->Place(lbssLength, {16, 64, 0, 0});
    ssLength = MakeSpinEdit(GroupBox2, "ssLength", 6, 2, 100, false);
    verse->Place(ssLength, {200, 56, 49, 22});

    lbssCount = MakeLabel(GroupBox2, "lbssCount",
                          QStringLiteral("Максимальное количество слогов в строке:"), true);
    verse->Place(lbssCount, {16, 80, 0, 0});
    ssCount = MakeSpinEdit(GroupBox2, "ssCount", 8, 2, 100, true);
    verse->Place(ssCount, {288, 72, 57, 22});

    for (QLabel* label : {lbStrophe, lbAccent, lbssLength, lbssCount}) {
        SetTextColour(label, Qt::black);
    }

    lbVowels->setBuddy(eVowels);
    lbConsonants->setBuddy(eConsonants);
    lbLengthMin->setBuddy(sLengthMin);
    lbLength->setBuddy(sLength);
    lbCount->setBuddy(sCount);
    lbStrophe->setBuddy(cbStrophe);
    lbAccent->setBuddy(cbAccent);
    lbssLength->setBuddy(ssLength);
    lbssCount->setBuddy(ssCount);

    setTabOrder(eVowels, eConsonants);
    setTabOrder(eConsonants, sLength);
    setTabOrder(sLength, sCount);
    setTabOrder(sCount, ssCount);
    setTabOrder(ssCount, ssLength);
    setTabOrder(ssLength, cbStrophe);
    setTabOrder(cbStrophe, cbAccent);
    setTabOrder(cbAccent, sLengthMin);
}

void TForm1::BuildHelpPage() {
    auto* anchoring = new Anchoring(TabSheet1, PageDesignSize);
    GroupBox1 = new QGroupBox(TabSheet1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    anchoring->Place(GroupBox1, {8, 8, 583, 355}, AnchorAll);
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
    Notice->setToolTip(QString::fromLatin1(HomePage));
    Notice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    help->Place(Notice, {294, 330, 260, std::max(13, Notice->sizeHint().height())},
                AnchorRight | AnchorBottom);
}

void TForm1::ConnectHandlers() {
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
    connect(bStatistic, &QPushButton::clicked, this, Guarded([this] { bStatisticClick(); }));
    connect(BitBtn4, &QPushButton::clicked, this, Guarded([this] { BitBtn4Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded([this] { BitBtn3Click(); }));
    connect(Timer1, &QTimer::timeout, this, Guarded([this] { Timer1Timer(); }));
    connect(PopupMenu1, &QMenu::aboutToShow, this, Guarded([this] { PopupMenu1Popup(); }));
    connect(N1, &QAction::triggered, this, Guarded([this] { N1Click(); }));
    connect(N2, &QAction::triggered, this, Guarded([this] { N2Click(); }));
    connect(Notice, &NoticeLabel::clicked, this, Guarded([this] { NoticeClick(); }));
    connect(memo1, &QTextEdit::customContextMenuRequested, this, Guarded([this](const QPoint& pos) {
                PopupMenu1->popup(memo1->viewport()->mapToGlobal(pos));
            }));
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) {
        return;
    }
    shown_ = true;
    // The pages are laid out now: size the window so that they have their design size,
    // and centre it on the screen.
    const QSize designClient = size() + (PageDesignSize - ts1->size());
    setMinimumSize(designClient - MinimumShrink);
    resize(designClient);
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        move(available.center() - QPoint(width() / 2, height() / 2));
    }
}

void TForm1::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!browserScheduled_) {
        // Starting the browser engine takes a few hundred milliseconds: the strip shows
        // an empty placeholder until the window has been painted once.
        browserScheduled_ = true;
        QTimer::singleShot(0, this, Guarded([this] { EnsureWebBrowser(); }));
    }
}

QWebEngineView* TForm1::EnsureWebBrowser() {
    if (WebBrowser1 == nullptr) {
        WebBrowser1 = new QWebEngineView(Panel2);
        WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
        WebBrowser1->setToolTip(
            QStringLiteral("Это окно отображает динамику поиска слов в Интернет-поисковике"));
        Panel2->layout()->replaceWidget(browserPlaceholder_, WebBrowser1);
        delete browserPlaceholder_;
        browserPlaceholder_ = nullptr;
        // Every finished load is a document, an error page too.
        connect(WebBrowser1, &QWebEngineView::loadFinished, this,
                Guarded([this] { WebBrowser1DocumentComplete(); }));
        setTabOrder(bStatistic, WebBrowser1);
        setTabOrder(WebBrowser1, memo1);
    }
    return WebBrowser1;
}

// Text view operations.

void TForm1::MemoClear() {
    memo1->clear();
}

void TForm1::MemoSetAlignment(Qt::Alignment alignment) {
    // The alignment belongs to the view: it holds for the text shown and for any text
    // set or added later, until it is set again.
    QTextDocument* document = memo1->document();
    QTextOption option = document->defaultTextOption();
    option.setAlignment(alignment);
    document->setDefaultTextOption(option);
}

std::string TForm1::MemoText() const {
    // The raw text keeps no-break spaces; paragraph and line separators become CR LF.
    QString text = memo1->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return ToCp1251(text);
}

void TForm1::MemoSetText(std::string_view text) {
    memo1->setPlainText(ViewText(text));
}

void TForm1::MemoAddLine(std::string_view s) {
    const QTextDocument* document = memo1->document();
    const bool endsWithBreak =
        document->isEmpty() || (document->blockCount() > 1 && document->lastBlock().length() == 1);
    QTextCursor cursor(memo1->document());
    cursor.movePosition(QTextCursor::End);
    const QString line = ViewText(s);
    cursor.insertText(endsWithBreak ? line + u'\n' : u'\n' + line);
}

std::vector<std::string> TForm1::MemoRows() {
    // Lay the whole text out at the view's width first: rows are known only then.
    QTextDocument* document = memo1->document();
    document->documentLayout()->documentSize();
    std::vector<std::string> rows;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const QTextLayout* layout = block.layout();
        if (layout == nullptr || layout->lineCount() == 0) {
            rows.push_back(ToCp1251(text));
            continue;
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            rows.push_back(ToCp1251(text.mid(line.textStart(), line.textLength())));
        }
    }
    return rows;
}

VerseSettings TForm1::ReadVerseSettings() const {
    VerseSettings settings;
    settings.consonants = ToCp1251(eConsonants->currentText());
    settings.vowels = ToCp1251(eVowels->currentText());
    settings.strophe = cbStrophe->currentIndex();
    settings.accent = cbAccent->currentIndex();
    settings.syllables = ssCount->value();
    settings.wordLength = ssLength->value();
    return settings;
}

ProseSettings TForm1::ReadProseSettings() const {
    ProseSettings settings;
    settings.consonants = ToCp1251(eConsonants->currentText());
    settings.vowels = ToCp1251(eVowels->currentText());
    settings.wordsPerSentence = sCount->value();
    settings.maxLength = sLength->value();
    settings.minLength = sLengthMin->value();
    return settings;
}

// Handlers.

void TForm1::BitBtn1Click() {
    LastSeed = RandomGenerator.SeedFromClock();
    const std::string text = GenerateProse(ReadProseSettings(), RandomGenerator);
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
    std::string text;
    for (const auto& line : lines) {
        text += std::string_view(line).substr(0, line.find('\0'));
        text += "\r\n";
    }
    MemoSetText(text);
}

void TForm1::bStatisticClick() {
    MatchStatistics(MemoText(), WordList, Statistics(), Messages);
}

void TForm1::BitBtn4Click() {
    Statistics();
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    Search->Start(MemoText(), MemoRows(), ToCp1251(date));
}

void TForm1::BitBtn3Click() {
    const AdaptedSettings adapted = AdaptSettingsToDictionary(WordList);
    eConsonants->setCurrentText(FromCp1251(adapted.consonants));
    eVowels->setCurrentText(FromCp1251(adapted.vowels));
    sLength->setValue(adapted.sLength);
    sLengthMin->setValue(adapted.sLengthMin);
}

void TForm1::Timer1Timer() {
    if (Search) {
        Search->Tick();
    }
}

void TForm1::WebBrowser1DocumentComplete() {
    // The page's mark-up comes back from the page's own script after this handler has
    // returned; the reader runs then.
    QPointer<TForm1> self(this);
    ReadPageMarkup(WebBrowser1->page(), Guarded([self](const std::string& page) {
                       if (self && self->Search) {
                           self->Search->DocumentComplete(page);
                       }
                   }));
}

Tfstatistic& TForm1::Statistics() {
    if (fstatistic == nullptr) {
        ownStatistic_ = std::make_unique<Tfstatistic>();
        fstatistic = ownStatistic_.get();
    }
    fstatistic->SetDeleteFromDictionary(
        [this](const std::string& text) { WordList.DeleteFromDictionary(text); });
    if (!Search) {
        Search = std::make_unique<SearchRun>(*fstatistic, Link, Link, Messages, Report,
                                             ToCp1251(searchAddress_));
    }
    return *fstatistic;
}

void TForm1::PopupMenu1Popup() {
    N1->setEnabled(true);
    N2->setEnabled(memo1->textCursor().hasSelection());
}

void TForm1::N1Click() {
    memo1->selectAll();
    memo1->copy();
    QTextCursor cursor = memo1->textCursor();
    cursor.setPosition(cursor.selectionStart());
    memo1->setTextCursor(cursor);
    // The caret stands at the start of the text: show the text from its top.
    memo1->verticalScrollBar()->setValue(memo1->verticalScrollBar()->minimum());
}

void TForm1::N2Click() {
    memo1->copy();
}

void TForm1::NoticeClick() {
    // Opens the makers' home page in the desktop's browser; a failure is not reported.
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(HomePage)));
}
