// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ustatistic.h"
#include "text/cp1251.h"

#include <QtTest>

#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

class StatisticWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The design size is 378 by 435.
    void windowLooksAsDesigned() {
        Tfstatistic window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Статистика совпадений:"));
        QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(window.minimumSize(), QSize(378, 435));
        QVERIFY(window.RichEdit1->isReadOnly());
        QCOMPARE(window.BitBtn1->text(), QStringLiteral("Закрыть"));
        QVERIFY(!window.isVisible());
        QCOMPARE(window.BitBtn1->geometry(), QRect(144, 8, 75, 25));
        window.show();
        window.resize(500, 500);
        // Widening to 500 stretches the button by 122 (500 - 378) while its left edge stays put.
        QCOMPARE(window.BitBtn1->geometry(), QRect(144, 8, 75 + 122, 25));
        // Panel1 spans the full width and stays at the bottom: 459 is 500 - 41.
        QCOMPARE(window.Panel1->geometry(), QRect(0, 459, 500, 41));
    }

    // The heading convention: heading lines centred, red, bold; body lines left, black,
    // regular; a replaced heading line keeps its look; the count ignores the last line end.
    void headingAndBodyLook() {
        Tfstatistic window;
        QCOMPARE(window.LineCount(), 0);
        StartResults(window, {"", "", ""});
        window.Append(ToCp1251(QStringLiteral("ДОМ")));
        window.Replace(0, ToCp1251(QStringLiteral("Всего слов: 1")));
        QCOMPARE(window.LineCount(), 4);
        QCOMPARE(FromCp1251(window.Line(0)), QStringLiteral("Всего слов: 1"));
        QCOMPARE(FromCp1251(window.Line(3)), QStringLiteral("ДОМ"));

        auto look = [&](int index) {
            const QTextBlock block = window.RichEdit1->document()->findBlockByNumber(index);
            const QTextCharFormat chars =
                block.begin().atEnd() ? block.charFormat() : block.begin().fragment().charFormat();
            return std::make_tuple(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                                   chars.foreground().color(), chars.fontWeight());
        };
        for (int heading : {0, 1, 2}) {
            QCOMPARE(look(heading), std::make_tuple(Qt::Alignment(Qt::AlignHCenter),
                                                    QColor(Qt::red), int(QFont::Bold)));
        }
        QCOMPARE(look(3), std::make_tuple(Qt::Alignment(Qt::AlignLeft), QColor(Qt::black),
                                          int(QFont::Normal)));
        // Clear empties the view back to zero lines.
        window.Clear();
        QCOMPARE(window.LineCount(), 0);
    }

    void closeHidesAndKeepsContent() {
        Tfstatistic window;
        window.Append("x");
        window.Show();
        QVERIFY(window.isVisible());
        // The close button only hides the window. The lines stay, so a later Show presents the
        // same results.
        window.BitBtn1->click();
        QVERIFY(!window.isVisible());
        QCOMPARE(window.LineCount(), 1);
        QCOMPARE(window.Line(0), std::string("x"));
    }

    void deleteTakesTheSelectionExactly() {
        Tfstatistic window;
        std::vector<std::string> deleted;
        // N1Click passes the selected text to the installed callback as CP1251 bytes.
        window.SetDeleteFromDictionary([&](const std::string& key) { deleted.push_back(key); });
        window.Append(ToCp1251(QStringLiteral("ДОМ")));
        window.Append(ToCp1251(QStringLiteral("СЛОВ")));

        window.N1Click(); // nothing selected: nothing happens
        QVERIFY(deleted.empty());

        QTextCursor cursor(window.RichEdit1->document());
        cursor.setPosition(0);
        // Selecting positions 0 to 2 covers "ДО".
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        window.RichEdit1->setTextCursor(cursor);
        window.N1Click();
        cursor.setPosition(1);
        // The line end counts as one position in the document: 1 to 6 covers "ОМ", the break, and
        // "СЛ". The callback receives the break as CR LF.
        cursor.setPosition(6, QTextCursor::KeepAnchor); // across the line end
        window.RichEdit1->setTextCursor(cursor);
        window.N1Click();

        QCOMPARE(deleted.size(), size_t(2));
        QCOMPARE(FromCp1251(deleted[0]), QStringLiteral("ДО"));
        QCOMPARE(FromCp1251(deleted[1]), QStringLiteral("ОМ\r\nСЛ"));
        QCOMPARE(window.LineCount(), 2); // the view is not changed
    }
};

QTEST_MAIN(StatisticWindowTest)
#include "statistic_window_test.moc"
