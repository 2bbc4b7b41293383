// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: every setting's default and limits, the preset lists, the places of
// the controls at the design size and after a resize, the text view's menu and
// operations, the hidden button, the generator button and the makers' notice.

#include "apptest.h"

#include "app/noticelabel.h"
#include "app/spinedit.h"
#include "app/tform1.h"
#include "generate/prose.h"
#include "generate/settings.h"
#include "text/cp1251.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include <memory>

using namespace std::string_literals;

namespace {

// Receives the addresses the notice asks the desktop to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Filled in the order the handler is called. The notice test compares it with a one-element
    // list, so a single click must open exactly one address.
    QList<QUrl> urls;
public Q_SLOTS:
    // Found by name through QDesktopServices::setUrlHandler, which invokes a slot with this name
    // taking a QUrl. It must stay a slot with this signature, or the lookup finds nothing.
    void open(const QUrl& url) { urls.append(url); }
};

// Looks a child up by object name anywhere under the form, and it must also be a T. A missing name
// aborts the whole test program through qFatal rather than failing one case, so every name in the
// tables below must exist with a matching type.
template <class T> T* Control(TForm1& form, const char* name) {
    T* control = form.findChild<T*>(QString::fromLatin1(name));
    if (control == nullptr) {
        qFatal("no control %s", name);
    }
    return control;
}

// Where a control stands within its parent.
struct Place {
    const char* name;
    QRect design; // at the design size (an empty size: only the position is checked)
    QRect grown;  // after the window has grown by 100 x 80
};

} // namespace

// Every test slot gets a fresh, shown window: init builds and exposes it before each test and
// cleanup destroys it after. Text, sizes and settings changed by one test therefore never reach
// the next.
class TForm1Test : public QObject {
    Q_OBJECT
private:
    // Owned here so cleanup can destroy the window between tests. Tests that need other
    // constructor arguments build a local TForm1 instead.
    std::unique_ptr<TForm1> form;

private Q_SLOTS:
    void init() {
        form = std::make_unique<TForm1>();
        form->show();
        // Waiting for exposure means geometry, visibility, focus and popup checks run against a
        // laid-out window rather than one whose show is still pending.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() { form.reset(); }

    void windowAtStart() {
        QCOMPARE(form->windowTitle(), QStringLiteral("Мурли"));
        QCOMPARE(form->PageControl1->currentWidget(), form->ts1);
        QCOMPARE(form->PageControl1->count(), 3);
        QCOMPARE(form->PageControl1->tabText(0), QStringLiteral("Текст"));
        QCOMPARE(form->PageControl1->tabText(1), QStringLiteral("Настройки"));
        QCOMPARE(form->PageControl1->tabText(2), QStringLiteral("Помощь"));
        QCOMPARE(form->ts1->size(), TForm1::PageDesignSize);
        // The minimum size is the shown size less TForm1::MinimumShrink. placesAndAnchoring relies
        // on this when it asks for 100 x 100 and expects to get exactly the minimum.
        QCOMPARE(form->minimumSize(), form->size() - TForm1::MinimumShrink);
        QVERIFY(form->memo1->document()->isEmpty());
        QCOMPARE(Control<QTimer>(*form, "Timer1")->interval(), 200);
        QVERIFY(!Control<QTimer>(*form, "Timer1")->isActive());
        QCOMPARE(form->font().pointSize(), 8);
        // No browser engine runs at start, nor once the window has been shown and painted:
        // the strip is an empty placeholder with the strip's hint.
        QTest::qWait(300);
        // A plain findChild instead of Control, because absence is the expected result here and
        // Control would abort the run.
        QVERIFY(form->findChild<QWidget*>(QStringLiteral("WebBrowser1")) == nullptr);
        auto* placeholder = Control<QWidget>(*form, "WebBrowser1Placeholder");
        QCOMPARE(placeholder->parentWidget(), Control<QWidget>(*form, "Panel2"));
        QVERIFY(placeholder->isVisible());
        QCOMPARE(placeholder->toolTip(),
                 QStringLiteral("Это окно отображает динамику поиска слов в Интернет-поисковике"));
    }

    // Each row names a spin edit, its starting text, its limits, whether typing is allowed, and
    // the text of the label whose buddy it is.
    void settingsDefaultsAndLimits_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("typing");
        QTest::addColumn<QString>("label");
        QTest::newRow("sLengthMin") << "sLengthMin"
                                    << "1" << 1 << 100 << true << "Мин. длина слова:";
        QTest::newRow("sLength") << "sLength"
                                 << "5" << 2 << 100 << false << "Макс. длина слова:";
        QTest::newRow("sCount") << "sCount"
                                << "10" << 2 << 100 << true
                                << "Максимальное количество слов в предложении:";
        QTest::newRow("ssLength") << "ssLength"
                                  << "6" << 2 << 100 << false << "Максимальная длина слова:";
        QTest::newRow("ssCount") << "ssCount"
                                 << "8" << 2 << 100 << true
                                 << "Максимальное количество слогов в строке:";
    }
    // Setting 1000 and then -1000 pushes past both ends, and the value must clamp to the row's
    // limits rather than wrap or be refused. For example, sLength gives 100 and then 2.
    void settingsDefaultsAndLimits() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(bool, typing);
        QFETCH(QString, label);
        auto* spin = Control<SpinEdit>(*form, name.toLatin1().constData());
        QCOMPARE(spin->text(), text);
        QCOMPARE(spin->Minimum(), minimum);
        QCOMPARE(spin->Maximum(), maximum);
        QCOMPARE(spin->TypingAllowed(), typing);
        spin->setValue(1000);
        QCOMPARE(spin->value(), maximum);
        spin->setValue(-1000);
        QCOMPARE(spin->value(), minimum);
        // Scans every label for the one whose buddy is this spin edit. If several match, the last
        // one wins; the test needs at least one, bold and with the expected text.
        QLabel* buddyLabel = nullptr;
        for (QLabel* l : form->findChildren<QLabel*>()) {
            if (l->buddy() == spin) {
                buddyLabel = l;
            }
        }
        QVERIFY(buddyLabel != nullptr);
        QCOMPARE(buddyLabel->text(), label);
        QVERIFY(buddyLabel->font().bold());
    }

    // The spin edits, the lists and what the handlers read all follow the settings' one
    // home, as the command-line tool does.
    void controlsFollowTheSettings() {
        // Pairs each spin edit with the NumberSetting it must mirror. Limits or defaults changed
        // in Settings are then expected in the window without editing this test.
        const std::pair<SpinEdit*, NumberSetting> spins[] = {
            {form->sLengthMin, Settings::MinLength},
            {form->sLength, Settings::MaxLength},
            {form->sCount, Settings::WordsPerSentence},
            {form->ssCount, Settings::Syllables},
            {form->ssLength, Settings::VerseWordLength}};
        for (const auto& [spin, setting] : spins) {
            QCOMPARE(spin->Minimum(), setting.minimum);
            QCOMPARE(spin->Maximum(), setting.maximum);
            QCOMPARE(spin->value(), setting.defaultValue);
        }
        const ProseSettings prose = form->ReadProseSettings();
        QCOMPARE(prose.consonants, DefaultConsonants());
        QCOMPARE(prose.vowels, DefaultVowels());
        // Index i of each combo box must give the Settings entry at the same position, so the item
        // order in the window must match the order in Settings::Stanzas and Settings::Rhymes.
        for (int i = 0; i < int(Settings::Stanzas.size()); ++i) {
            form->cbStrophe->setCurrentIndex(i);
            QVERIFY(form->ReadVerseSettings().stanza == Settings::Stanzas[std::size_t(i)].value);
        }
        for (int i = 0; i < int(Settings::Rhymes.size()); ++i) {
            form->cbAccent->setCurrentIndex(i);
            QVERIFY(form->ReadVerseSettings().rhyme == Settings::Rhymes[std::size_t(i)].value);
        }
    }

    void letterSetsAndLists() {
        // The two editable letter sets and the two fixed lists. Each case checks editability,
        // starting text, every item in order, and a label that names the box as its buddy.
        struct Case {
            const char* name;
            bool editable;
            QString text;
            QStringList items;
            QString label;
        };
        const Case cases[] = {
            {"eVowels", true, "аеиоу", {"аеиоу", "еио", "аеиоуэюя"}, "Гласные:"},
            {"eConsonants",
             true,
             "бвгдклмнпрст",
             {"лпстфхш", "бвгдклмнпрст", "бгклпстфхш", "бвгдклмнпрстфхцчш"},
             "Согласные:"},
            {"cbStrophe", false, "Четверостишие", {"Четверостишие", "Двустишие"}, "Тип строф:"},
            {"cbAccent", false, "Мужское", {"Мужское", "Женское"}, "Тип ударения:"},
        };
        for (const Case& c : cases) {
            auto* box = Control<QComboBox>(*form, c.name);
            QCOMPARE(box->isEditable(), c.editable);
            QCOMPARE(box->currentText(), c.text);
            QStringList items;
            for (int i = 0; i < box->count(); ++i) {
                items << box->itemText(i);
            }
            QCOMPARE(items, c.items);
            bool labelled = false;
            for (QLabel* l : form->findChildren<QLabel*>()) {
                // Accumulates over all labels, so one matching label is enough.
                labelled = labelled || (l->buddy() == box && l->text() == c.label);
            }
            QVERIFY2(labelled, c.name);
        }
        QVERIFY(!form->eVowels->toolTip().isEmpty());
        QVERIFY(!form->eConsonants->toolTip().isEmpty());
        QCOMPARE(form->cbStrophe->cursor().shape(), Qt::PointingHandCursor);

        // A preset replaces the set; a typed text is used as typed (no completion).
        form->eConsonants->setCurrentIndex(0);
        // The preset comes back from ReadProseSettings as Windows-1251 bytes, which is why the
        // expected value goes through ToCp1251.
        QCOMPARE(form->ReadProseSettings().consonants, ToCp1251(QStringLiteral("лпстфхш")));
        form->eConsonants->setFocus();
        form->eConsonants->lineEdit()->clear();
        // Latin letters, a space and a digit come back byte for byte. This shows the editable box
        // neither completes the text to a preset nor filters characters.
        QTest::keyClicks(form->eConsonants->lineEdit(), QStringLiteral("xyz 1"));
        QCOMPARE(form->ReadProseSettings().consonants, "xyz 1"s);
    }

    // Captions, hints and the pointing-hand cursor per button. Every button must have no icon, and
    // BitBtn3 must have an empty hint.
    void buttons() {
        struct Case {
            const char* name;
            QString caption;
            QString hint;
        };
        const Case cases[] = {
            {"BitBtn1", "Сгенерить псевдотекст",
             "Нажмите для получения нескольких параграфов псевдотекста"},
            {"BitBtn2", "Сгенерить псевдостих", "Нажмите для получения псевдостиха"},
            {"bStatistic", "Статистика совпадений со встроенным словарём",
             "Каждое сгенерированное псевдослово будет сверено с идущим в комплекте с этой "
             "программой словарём."},
            {"BitBtn4", "Статистика совпадений с Интернет поисковиком",
             "Каждое сгенерированное псевдослово будет проверено в Интернет-поисковике."},
            {"BitBtn3", "Подстроится под словарь", ""},
        };
        for (const Case& c : cases) {
            auto* button = Control<QPushButton>(*form, c.name);
            QCOMPARE(button->text(), c.caption);
            QCOMPARE(button->toolTip(), c.hint);
            QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
            QVERIFY(button->icon().isNull());
        }
    }

    void hiddenButtonCannotBeReached() {
        // isVisibleTo the form is false as well, so the button is hidden in its own right, not
        // only because a parent is hidden.
        QVERIFY(!form->BitBtn3->isVisible());
        QVERIFY(!form->BitBtn3->isVisibleTo(form.get()));
        QCOMPARE(form->BitBtn3->focusPolicy(), Qt::NoFocus);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->BitBtn1->setFocus();
        // Walks the focus chain from BitBtn1 one Tab at a time and checks the focused widget after
        // each step, so the hidden button is never reached on the way.
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != form->BitBtn3);
        }
        // Growing the window must not bring the button back through a relayout.
        form->resize(form->size() + QSize(300, 200));
        QVERIFY(!form->BitBtn3->isVisible());
    }

    void focusOrderOfTheSettings() {
        form->PageControl1->setCurrentWidget(form->ts2);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // The expected Tab order on the settings page. It is not the visual order: sLengthMin
        // comes last even though it sits above sCount.
        const QList<QWidget*> expected = {form->eVowels,   form->eConsonants, form->sLength,
                                          form->sCount,    form->ssCount,     form->ssLength,
                                          form->cbStrophe, form->cbAccent,    form->sLengthMin};
        form->eVowels->setFocus();
        QList<QWidget*> order;
        for (int i = 0; i < expected.size(); ++i) {
            QWidget* w = QApplication::focusWidget();
            // Spin edits and editable combo boxes hand focus to an inner line edit, so the focused
            // widget is walked up to the nearest listed control. A widget outside the list records
            // null, which fails the final comparison.
            while (w != nullptr && !expected.contains(w)) {
                w = w->parentWidget();
            }
            order << w;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(order, expected);
    }

    void placesAndAnchoring() {
        // Rectangles within the parent, at the design size and after growth. Bottom-anchored
        // buttons move down by 80 (BitBtn1: y 316 to 396). Horizontally stretched edits widen by
        // 100 (eVowels: 496 to 596). Panel1, memo1 and GroupBox1 grow both ways, Panel2 only
        // widens and moves down, and Notice moves by the full 100 x 80.
        const Place places[] = {
            {"Panel1", {0, 0, 596, 305}, {0, 0, 696, 385}},
            {"BitBtn1", {6, 316, 137, 25}, {6, 396, 137, 25}},
            {"BitBtn2", {6, 340, 137, 25}, {6, 420, 137, 25}},
            {"bStatistic", {152, 317, 265, 25}, {152, 397, 265, 25}},
            {"BitBtn4", {152, 341, 265, 25}, {152, 421, 265, 25}},
            {"BitBtn3", {432, 316, 145, 25}, {432, 396, 145, 25}},
            {"memo1", {0, 0, 594, 236}, {0, 0, 694, 316}},
            {"Panel2", {0, 239, 594, 64}, {0, 319, 694, 64}},
            {"lbVowels", {16, 16, 0, 0}, {16, 16, 0, 0}},
            {"eVowels", {80, 8, 496, 21}, {80, 8, 596, 21}},
            {"lbConsonants", {8, 40, 0, 0}, {8, 40, 0, 0}},
            {"eConsonants", {80, 32, 496, 21}, {80, 32, 596, 21}},
            {"lbLengthMin", {24, 64, 0, 0}, {24, 64, 0, 0}},
            {"sLengthMin", {144, 56, 49, 22}, {144, 56, 49, 22}},
            {"lbLength", {312, 64, 0, 0}, {312, 64, 0, 0}},
            {"sLength", {432, 56, 49, 22}, {432, 56, 49, 22}},
            {"lbCount", {8, 88, 0, 0}, {8, 88, 0, 0}},
            {"sCount", {304, 80, 57, 22}, {304, 80, 57, 22}},
            {"GroupBox2", {8, 112, 505, 105}, {8, 112, 505, 105}},
            {"cbStrophe", {88, 16, 145, 21}, {88, 16, 145, 21}},
            {"cbAccent", {352, 16, 137, 21}, {352, 16, 137, 21}},
            {"ssLength", {200, 56, 49, 22}, {200, 56, 49, 22}},
            {"ssCount", {288, 72, 57, 22}, {288, 72, 57, 22}},
            {"GroupBox1", {8, 8, 583, 355}, {8, 8, 683, 435}},
            {"Label4", {240, 24, 0, 0}, {240, 24, 0, 0}},
            {"Label5", {248, 56, 0, 0}, {248, 56, 0, 0}},
            {"Label7", {112, 88, 0, 0}, {112, 88, 0, 0}},
            {"Label6", {56, 112, 0, 0}, {56, 112, 0, 0}},
            {"Notice", {294, 330, 260, 0}, {394, 410, 260, 0}},
        };
        // Visits each page in turn and checks only the controls that page contains, so each
        // control is measured once per pass, while its own page is current.
        const auto check = [&](bool grown) {
            for (QWidget* page : {form->ts1, form->ts2, form->TabSheet1}) {
                form->PageControl1->setCurrentWidget(page);
                // Lets the newly current page finish its layout before any geometry is read.
                QCoreApplication::processEvents();
                for (const Place& p : places) {
                    auto* w = Control<QWidget>(*form, p.name);
                    if (!page->isAncestorOf(w)) {
                        continue;
                    }
                    const QRect expected = grown ? p.grown : p.design;
                    // memo1 and Panel2 sit inside Panel1's 1-pixel bevel and the splitter.
                    QRect actual = w->geometry();
                    if (w->parentWidget() == form->Splitter1) {
                        actual.translate(form->Splitter1->pos() - QPoint(1, 1));
                    }
                    // Positions may differ by one pixel on each axis. Heights may also differ by
                    // one pixel, but widths, when given, must match exactly.
                    QVERIFY2(qAbs(actual.x() - expected.x()) <= 1 &&
                                 qAbs(actual.y() - expected.y()) <= 1,
                             p.name);
                    // QSize::isEmpty is true when either side is zero. So Notice's 260 x 0 entry
                    // skips the width check as well, and only its position is compared.
                    if (!expected.size().isEmpty()) {
                        QCOMPARE(actual.width(), expected.width());
                    }
                    if (expected.height() > 0) {
                        QVERIFY2(qAbs(actual.height() - expected.height()) <= 1, p.name);
                    }
                }
            }
        };
        check(false);
        form->resize(form->size() + QSize(100, 80));
        // The last page visited is still current. It must be the design page size plus exactly the
        // 100 x 80 added to the window.
        QCOMPARE(form->PageControl1->currentWidget()->size(),
                 TForm1::PageDesignSize + QSize(100, 80));
        check(true);

        // Never smaller than the minimum.
        form->resize(100, 100);
        // Qt clamps a resize below the minimum to minimumSize, so the request ends at the minimum.
        QCOMPARE(form->size(), form->minimumSize());
    }

    // N2 must be enabled only while the text view holds a selection, and N1 on every opening.
    void popupMenuEnabling() {
        form->MemoSetText("abc def");
        bool copyAllEnabled = true;
        const auto open = [&] {
            // Disabling N1 before each popup shows that opening the menu itself enables it again,
            // instead of it staying enabled from construction.
            form->N1->setEnabled(false);
            form->PopupMenu1->popup(form->memo1->mapToGlobal(QPoint(10, 10)));
            copyAllEnabled = copyAllEnabled && form->N1->isEnabled();
            const bool enabled = form->N2->isEnabled();
            // Hidden again so the next call opens a closed menu and re-evaluates both items.
            form->PopupMenu1->hide();
            return enabled;
        };
        QVERIFY(!open());
        QTextCursor cursor = form->memo1->textCursor();
        cursor.setPosition(1);
        // Selects positions 1 to 3, the "bc" of "abc def".
        cursor.setPosition(3, QTextCursor::KeepAnchor);
        form->memo1->setTextCursor(cursor);
        QVERIFY(open());
        cursor.clearSelection();
        form->memo1->setTextCursor(cursor);
        QVERIFY(!open());
        QVERIFY(copyAllEnabled);
        QCOMPARE(form->N1->text(), QStringLiteral("Скопировать весь текст в буфер обмена"));
        QCOMPARE(form->N2->text(),
                 QStringLiteral("Скопировать выделенный фрагмент в буфер обмена"));
    }

    // Copying all puts the whole text on the clipboard with CR LF turned into LF. It then drops
    // any selection, moves the cursor to 0 and scrolls back to the top.
    void copyAll() {
        std::string text;
        for (int i = 0; i < 200; ++i) {
            text += ToCp1251(QStringLiteral(" Строка номер %1.\r\n").arg(i));
        }
        form->MemoSetText(text);
        form->memo1->moveCursor(QTextCursor::End);
        // Two hundred lines are enough to scroll the view here. That makes the later check, scroll
        // value 0, show that the copy itself moved the view back.
        QVERIFY(form->memo1->verticalScrollBar()->value() > 0);
        form->N1->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 FromCp1251(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        const QTextCursor cursor = form->memo1->textCursor();
        QVERIFY(!cursor.hasSelection());
        QCOMPARE(cursor.position(), 0);
        QCOMPARE(form->memo1->verticalScrollBar()->value(), 0);
    }

    void copySelection() {
        form->MemoSetText(ToCp1251(QStringLiteral("первая строка\r\nвторая строка")));
        QTextCursor cursor = form->memo1->textCursor();
        cursor.setPosition(7);
        // Worked selection: "первая " is seven characters, so position 7 starts "строка" (7 to
        // 13). The line break takes position 13, and "вторая" fills 14 to 20. The copy therefore
        // reads "строка\nвторая", and the selection is left unchanged.
        cursor.setPosition(20, QTextCursor::KeepAnchor);
        form->memo1->setTextCursor(cursor);
        form->N2->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("строка\nвторая"));
        QCOMPARE(form->memo1->textCursor().selectionStart(), 7);
        QCOMPARE(form->memo1->textCursor().selectionEnd(), 20);
    }

    void textViewOperations() {
        // Set: up to the first NUL, any line end shown as a line break; get: CR LF.
        form->MemoSetText("ab\r\ncd\ref\ngh\0ij"s);
        // Traced: CR LF, the lone CR and the lone LF each become one line break and read back as
        // CR LF. The "ij" after the NUL is dropped.
        QCOMPARE(form->MemoText(), "ab\r\ncd\r\nef\r\ngh"s);
        // Every Windows-1251 byte but NUL and the line ends survives the round trip.
        std::string all;
        // Builds 253 bytes: codes 1 to 255 except CR and LF.
        for (int c = 1; c < 256; ++c) {
            if (c != '\r' && c != '\n') {
                all += static_cast<char>(c);
            }
        }
        form->MemoSetText(all);
        QCOMPARE(form->MemoText(), all);
        form->MemoClear();
        QCOMPARE(form->MemoText(), ""s);

        struct Case {
            std::string before;
            std::string line;
            std::string after;
        };
        // When the text is empty or ends in a line end, the line fills that empty last line and is
        // followed by CR LF. Otherwise it goes on a new line with nothing after it. So "a\r\n"
        // plus "x" gives "a\r\nx\r\n", but "a" plus "x" gives "a\r\nx".
        const Case cases[] = {
            {"", "x", "x\r\n"},   {"a\r\n", "x", "a\r\nx\r\n"},
            {"a", "x", "a\r\nx"}, {"a", "", "a\r\n"},
            {"", "", "\r\n"},     {"a\r\n\r\n", "x", "a\r\n\r\nx\r\n"},
        };
        for (const Case& c : cases) {
            form->MemoSetText(c.before);
            form->MemoAddLine(c.line);
            QCOMPARE(form->MemoText(), c.after);
        }

        form->MemoSetAlignment(Qt::AlignHCenter);
        // Alignment is the document's default text option, not a per-paragraph format, which is
        // why adding a line keeps it.
        QCOMPARE(form->memo1->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
        form->MemoAddLine("x");
        QCOMPARE(form->memo1->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    }

    // A character with no Windows-1251 code reads back as '?'. An emptied spin edit reads as 1 and
    // keeps its empty text. A lone "-" in sCount reads as 2, that box's minimum. Consonants keep
    // their default.
    void proseSettingsFromTheControls() {
        form->eVowels->setEditText(QStringLiteral("аёz☺"));
        form->sLengthMin->findChild<QLineEdit*>()->clear();
        form->sCount->findChild<QLineEdit*>()->setText(QStringLiteral("-"));
        form->sLength->setValue(7);
        const ProseSettings settings = form->ReadProseSettings();
        QCOMPARE(settings.vowels, "\xE0\xB8z?"s);
        QCOMPARE(settings.consonants, ToCp1251(QStringLiteral("бвгдклмнпрст")));
        QCOMPARE(settings.minLength, 1);
        QCOMPARE(settings.wordsPerSentence, 2);
        QCOMPARE(settings.maxLength, 7);
        QCOMPARE(form->sLengthMin->text(), QString());
    }

    void generatorButtonFillsTheView() {
        form->MemoSetText("old text");
        form->MemoSetAlignment(Qt::AlignHCenter);
        // Two clicks show that each press replaces the previous text, not only the first. Each
        // time, the text must equal a fresh generation from LastSeed, and the centred alignment
        // must go back to left.
        for (int click = 0; click < 2; ++click) {
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
            RandomSource again(form->LastSeed);
            const std::string expected = GenerateProse(form->ReadProseSettings(), again);
            const std::string text = form->MemoText();
            QCOMPARE(text, expected);
            QCOMPARE(form->memo1->document()->defaultTextOption().alignment(), Qt::AlignLeft);
            // Ten paragraphs, each opening with a space and closing with a mark and CR LF.
            int paragraphs = 0;
            std::size_t start = 0;
            // Each CR LF closes one paragraph. The byte after the previous CR LF must be a space,
            // and the byte before this CR LF must be '.', '!' or '?'.
            for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos;
                 start = end + 2) {
                ++paragraphs;
                QCOMPARE(text[start], ' ');
                QVERIFY(std::string(".!?").find(text[end - 1]) != std::string::npos);
            }
            QCOMPARE(paragraphs, 10);
            // start equals the text size only when the text ends in CR LF with nothing after it.
            QCOMPARE(start, text.size());
        }
    }

    // Texts, fonts and colours of the help page. The notice's hint must equal HomePage as a
    // string.
    void helpPage() {
        QCOMPARE(form->Label4->text(), QStringLiteral("Мурли"));
        QCOMPARE(form->Label4->font().pointSize(), 14);
        QVERIFY(form->Label4->font().bold());
        QCOMPARE(form->Label4->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
        QCOMPARE(form->Label5->text(), QStringLiteral("ver. 0.4"));
        QVERIFY(form->Label5->font().bold());
        QCOMPARE(form->Label6->text(),
                 QStringLiteral("Данная версия программы не в состаянии воспроизвести ею "
                                "написанное в аудио формате."));
        QCOMPARE(form->Label7->text(),
                 QStringLiteral("Демонстрация имитации говорения на языках со сбором статистики."));
        QVERIFY(form->Notice->font().italic());
        QCOMPARE(form->Notice->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
        QCOMPARE(form->Notice->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(form->Notice->toolTip(), form->HomePage().toString());
    }

    // The notice opens the program's own page, installed with it, and its hint shows
    // where that page is.
    void noticeOpensTheProgramsPage() {
        QTemporaryDir folder;
        const QString page = folder.path() + QStringLiteral("/about.html");
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html></html>");
        file.close();
        // A window built on the temporary folder, so HomePage resolves to the about.html written
        // just above.
        TForm1 own(folder.path());
        own.show();
        QCOMPARE(own.HomePage(), QUrl::fromLocalFile(page));
        QCOMPARE(own.Notice->toolTip(), QUrl::fromLocalFile(page).toString());
        UrlRecorder recorder;
        // Routes every file: address opened through QDesktopServices to recorder.open, so clicking
        // records the address instead of starting a program.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
        // The notice sits on the help page, which must be current for the click to reach it.
        own.PageControl1->setCurrentWidget(own.TabSheet1);
        QTest::mouseClick(own.Notice, Qt::LeftButton);
        // Unregistered before recorder leaves scope, so no later open is sent to a destroyed
        // object.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(recorder.urls, QList<QUrl>{QUrl::fromLocalFile(page)});
    }

    // The text view shows plain text and stays editable, in bold 10-point type. It wraps at the
    // widget width, Tab moves focus out of it, and its vertical scroll bar is always shown. The
    // splitter above Panel2 is vertical with a 3-pixel handle.
    void textView() {
        QTextEdit* memo = form->memo1;
        QVERIFY(!memo->acceptRichText());
        QVERIFY(!memo->isReadOnly());
        QVERIFY(memo->font().bold());
        QCOMPARE(memo->font().pointSize(), 10);
        QCOMPARE(memo->lineWrapMode(), QTextEdit::WidgetWidth);
        QVERIFY(memo->tabChangesFocus());
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(memo->toolTip(),
                 QStringLiteral("Это окно предназначено для отображения псевдотекста"));
        QCOMPARE(form->Splitter1->orientation(), Qt::Vertical);
        QCOMPARE(form->Splitter1->handleWidth(), 3);
    }
};

MURMELI_TEST_MAIN(TForm1Test)
#include "tform1_test.moc"
