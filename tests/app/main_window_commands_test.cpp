// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands end to end: the verse button, the word list statistics,
// the adaptation and the deletion from the statistics window, each on a word list in a
// folder of the test's own.

#include "apptest.h"

#include "app/spinedit.h"
#include "app/tform1.h"
#include "app/ustatistic.h"
#include "text/cp1251.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

void WriteWordList(const QString& folder, const QString& lines) {
    QFile file(folder + QStringLiteral("/dic.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(ToCp1251(lines)));
}

QString ReadWordList(const QString& folder) {
    return ReadCp1251File(folder + QStringLiteral("/dic.txt"));
}

QString Line(const TForm1& form, int index) {
    return FromCp1251(form.fstatistic->Line(index));
}

} // namespace

class MainWindowCommandsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void verseIsCentredAndProseLeftAfterIt() {
        QTemporaryDir folder;
        TForm1 form(folder.path());
        form.BitBtn2->click();
        const QString text = FromCp1251(form.MemoText());
        QCOMPARE(text.count(QStringLiteral("\r\n")), 40);
        QVERIFY(text.endsWith(QStringLiteral("\r\n\r\n")));
        QCOMPARE(form.memo1->document()->defaultTextOption().alignment(),
                 Qt::Alignment(Qt::AlignHCenter));

        form.cbStrophe->setCurrentIndex(1);
        form.BitBtn2->click();
        QCOMPARE(FromCp1251(form.MemoText()).count(QStringLiteral("\r\n")), 24);

        form.BitBtn1->click();
        QCOMPARE(form.memo1->document()->defaultTextOption().alignment(),
                 Qt::Alignment(Qt::AlignLeft));
    }

    // The report takes the text view's rows as the view shows them: a long paragraph
    // gives several rows, which together hold the paragraph.
    void rowsFollowTheViewsWrapping() {
        QTemporaryDir folder;
        TForm1 form(folder.path());
        form.show();
        QString paragraph;
        for (int i = 0; i < 60; ++i) {
            paragraph += QStringLiteral("лала ");
        }
        form.MemoSetText(ToCp1251(paragraph + QStringLiteral("\r\nкот\r\n")));
        const std::vector<std::string> rows = form.MemoRows();
        QVERIFY(rows.size() > 3);
        QString joined;
        for (std::size_t i = 0; i + 2 < rows.size(); ++i) {
            joined += FromCp1251(rows[i]);
        }
        QCOMPARE(joined, paragraph);
        QCOMPARE(FromCp1251(rows[rows.size() - 2]), QStringLiteral("кот"));
        QCOMPARE(rows.back(), std::string()); // the empty last line; the report leaves it out
    }

    void wordListStatistics() {
        QTemporaryDir folder;
        WriteWordList(folder.path(), QStringLiteral("дом\r\nкот\r\n"));
        TForm1 form(folder.path());
        BoxRecorder boxes;

        form.bStatistic->click(); // empty text view: the box, nothing else
        QCOMPARE(boxes.boxes.size(), size_t(1));
        QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Нечего искать"));
        QCOMPARE(boxes.boxes[0].icon, BoxIcon::Warning);
        QVERIFY(!form.fstatistic->isVisible());

        form.MemoSetText(ToCp1251(QStringLiteral("дом, Дом дом. ёлка")));
        form.bStatistic->click();
        QCOMPARE(boxes.boxes.size(), size_t(1));
        QVERIFY(form.fstatistic->isVisible());
        QCOMPARE(form.fstatistic->LineCount(), 6);
        QCOMPARE(Line(form, 0), QStringLiteral("Всего слов в сгенерённом тексте: 4"));
        QCOMPARE(Line(form, 1), QStringLiteral("Совпало с реальными словами: 3 (75%)"));
        QCOMPARE(Line(form, 3), QStringLiteral("ДОМ"));

        // The menu item removes the selected word from the file and the held list.
        QTextCursor cursor = form.fstatistic->RichEdit1->document()->find(QStringLiteral("ДОМ"));
        form.fstatistic->RichEdit1->setTextCursor(cursor);
        form.fstatistic->N1->trigger();
        QCOMPARE(ReadWordList(folder.path()), QStringLiteral("КОТ\r\n"));
        QCOMPARE(form.WordList.DictionaryCount(), 1);
        QCOMPARE(form.fstatistic->LineCount(), 6); // the view is not changed
    }

    // A Ctrl-Z line ends the list: the load says so in one box under «Словарь», and a
    // removal keeps that line and all after it in the file, byte for byte.
    void ctrlZLineIsNamedAndKeptByARemoval() {
        QTemporaryDir folder;
        WriteWordList(folder.path(), QStringLiteral("дом\r\nкот\r\n\x1A\r\nлес\nрека"));
        TForm1 form(folder.path());
        BoxRecorder boxes;
        form.MemoSetText(ToCp1251(QStringLiteral("дом кот лес")));
        form.bStatistic->click();
        QCOMPARE(boxes.boxes.size(), size_t(1));
        QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Словарь"));
        QCOMPARE(boxes.boxes[0].icon, BoxIcon::Warning);
        QVERIFY2(boxes.boxes[0].text.contains(QStringLiteral("на строке 3")) &&
                     boxes.boxes[0].text.contains(QStringLiteral("Ctrl-Z")),
                 qPrintable(boxes.boxes[0].text));
        QCOMPARE(Line(form, 1), QStringLiteral("Совпало с реальными словами: 2 (67%)"));

        QTextCursor cursor = form.fstatistic->RichEdit1->document()->find(QStringLiteral("ДОМ"));
        form.fstatistic->RichEdit1->setTextCursor(cursor);
        form.fstatistic->N1->trigger();
        QCOMPARE(ReadWordList(folder.path()), QStringLiteral("КОТ\r\n\x1A\r\nлес\nрека"));
        QCOMPARE(form.WordList.DictionaryCount(), 1);
        QCOMPARE(boxes.boxes.size(), size_t(2)); // the reload says it again, once
    }

    // The totals stand on the first lines: the window opens showing them, however many
    // words the list below them holds, the first time and every time after; adding lines
    // leaves the user's own scrolling as it was.
    void statisticsOpenAtTheirFirstLine() {
        QTemporaryDir folder;
        QString words;
        QString text;
        for (int i = 0; i < 200; ++i) {
            const QString word = QStringLiteral("дом") + QString(QChar(u'а' + i % 32)) +
                                 QString(QChar(u'а' + i / 32));
            words += word + QStringLiteral("\r\n");
            text += word + u' ';
        }
        WriteWordList(folder.path(), words);
        TForm1 form(folder.path());
        form.show();
        form.MemoSetText(ToCp1251(text));
        QScrollBar* bar = form.fstatistic->RichEdit1->verticalScrollBar();
        for (int run = 0; run < 2; ++run) {
            form.bStatistic->click();
            QVERIFY(QTest::qWaitForWindowExposed(form.fstatistic));
            QTest::qWait(50);
            QVERIFY(bar->maximum() > bar->minimum()); // the list does not fit
            QCOMPARE(bar->value(), bar->minimum());
        }
        bar->setValue(bar->maximum() / 2);
        const int scrolled = bar->value();
        form.fstatistic->Append(ToCp1251(QStringLiteral("КОТ - 12")));
        QTest::qWait(50);
        QCOMPARE(bar->value(), scrolled);
    }

    void missingWordListIsReportedAndChangesNothing() {
        QTemporaryDir folder;
        TForm1 form(folder.path());
        BoxRecorder boxes;
        form.MemoSetText("x");
        form.bStatistic->click();
        form.BitBtn3->click();
        QCOMPARE(boxes.boxes.size(), size_t(2));
        for (const auto& box : boxes.boxes) {
            QCOMPARE(box.icon, BoxIcon::Critical);
            // The one Russian wording of a file that cannot be read, with the name and the
            // run-time text for a missing file.
            QCOMPARE(box.text, QStringLiteral("Не удаётся прочитать файл ") +
                                   QDir::toNativeSeparators(
                                       QDir(folder.path()).filePath(QStringLiteral("dic.txt"))) +
                                   QStringLiteral(": File not found"));
        }
        QCOMPARE(form.eConsonants->currentText(), QStringLiteral("бвгдклмнпрст"));
        QCOMPARE(form.sLength->value(), 5);
    }

    // A word list that is one endless line (here /dev/zero) is a Russian message box, not
    // the exception's text, and nothing is measured.
    void wordListWithoutLineEndsIsReportedInRussian() {
        QTemporaryDir folder;
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"),
                            QDir(folder.path()).filePath(QStringLiteral("dic.txt"))));
        TForm1 form(folder.path());
        BoxRecorder boxes;
        form.MemoSetText(ToCp1251(QStringLiteral("дом")));
        form.bStatistic->click();
        QCOMPARE(boxes.boxes.size(), size_t(1));
        QVERIFY2(boxes.boxes[0].text.startsWith(QStringLiteral("Не удаётся прочитать файл ")),
                 qPrintable(boxes.boxes[0].text));
        QVERIFY(boxes.boxes[0].text.contains(QStringLiteral("слишком длинных для слов")));
        QVERIFY(!boxes.boxes[0].text.contains(QStringLiteral("bad_alloc")));
    }

    // The window reads its list in Windows-1251: one saved in UTF-8 (with a byte-order mark
    // or without) matches nothing there, and a box under «Словарь» says why, once a load;
    // an empty one says it holds no entry. A list in Windows-1251 shows no such box.
    void wordListThatCannotMatchIsWarnedOf() {
        struct Case {
            const char* name;
            QByteArray bytes;
            QString warning; // empty: no box
        };
        const QByteArray utf8 = QStringLiteral("дом\nкот\n").toUtf8();
        const Case cases[] = {
            {"UTF-8", utf8, QStringLiteral("похож на текст в кодировке UTF-8")},
            {"UTF-8 with a BOM", QByteArray("\xEF\xBB\xBF") + utf8,
             QStringLiteral("похож на текст в кодировке UTF-8")},
            {"empty", QByteArray(), QStringLiteral("нет ни одной записи")},
            {"Windows-1251", QByteArray::fromStdString(ToCp1251(QStringLiteral("дом\nкот\n"))),
             QString()},
        };
        for (const Case& c : cases) {
            QTemporaryDir folder;
            QFile file(folder.path() + QStringLiteral("/dic.txt"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
            file.close();
            TForm1 form(folder.path());
            form.MemoSetText(ToCp1251(QStringLiteral("дом и кот")));
            BoxRecorder boxes;
            form.bStatistic->click();
            QVERIFY2(form.fstatistic->isVisible(), c.name);
            QCOMPARE(boxes.boxes.size(), c.warning.isEmpty() ? size_t(0) : size_t(1));
            if (!c.warning.isEmpty()) {
                QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Словарь"));
                QCOMPARE(boxes.boxes[0].icon, BoxIcon::Warning);
                QVERIFY2(boxes.boxes[0].text.contains(c.warning), qPrintable(boxes.boxes[0].text));
                QVERIFY2(boxes.boxes[0].text.contains(folder.path()),
                         qPrintable(boxes.boxes[0].text));
            }
            QCOMPARE(Line(form, 1), c.warning.isEmpty()
                                        ? QStringLiteral("Совпало с реальными словами: 2 (67%)")
                                        : QStringLiteral("Совпало с реальными словами: 0 (0%)"));
        }
    }

    void adaptationSetsLetterSetsAndLengths() {
        QTemporaryDir folder;
        WriteWordList(folder.path(), QStringLiteral("дом\r\nдома\r\nмама\r\n"));
        TForm1 form(folder.path());
        form.BitBtn3Click();
        QCOMPARE(form.eConsonants->currentText(), QStringLiteral("М"));
        QCOMPARE(form.eVowels->currentText(), QStringLiteral("А"));
        QCOMPARE(form.sLengthMin->value(), 3);
        QCOMPARE(form.sLength->value(), 4);

        // An empty list adapts to nothing, and says it holds no entry.
        WriteWordList(folder.path(), QString());
        TForm1 empty(folder.path());
        BoxRecorder boxes;
        empty.BitBtn3Click();
        QCOMPARE(empty.eConsonants->currentText(), QString());
        QCOMPARE(empty.sLength->value(), 2);
        QCOMPARE(empty.sLengthMin->value(), 100);
        QCOMPARE(boxes.boxes.size(), std::size_t{1});
        QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Словарь"));
        QVERIFY(boxes.boxes[0].text.contains(QStringLiteral("нет ни одной записи")));
    }
};

MURMELI_TEST_MAIN(MainWindowCommandsTest)
#include "main_window_commands_test.moc"
