// The web search run end to end: the real window offscreen with its real browser strip
// against a stand-in engine served on 127.0.0.1.

#include "apptest.h"
#include "support/eventloop.h"
#include "support/standinengine.h"

#include "app/tform1.h"
#include "app/ustatistic.h"
#include "text/cp1251.h"

#include <QFile>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

namespace {

QString Line(const TForm1& form, int index) {
    return FromCp1251(form.fstatistic->Line(index));
}

QString Report(const QString& folder) {
    return ReadCp1251File(folder + QStringLiteral("/results.htm"));
}

// Runs a whole search: presses the button and waits until it is enabled again.
bool RunSearch(TForm1& form, int timeoutMs) {
    form.BitBtn4->click();
    if (form.BitBtn4->isEnabled()) {
        return false;
    }
    return RunEventLoopUntil([&] { return form.BitBtn4->isEnabled(); }, timeoutMs);
}

} // namespace

class WebSearchWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runWalksTheTextAndReportsEveryWord() {
        StandInEngine engine;
        engine.Knows(QStringLiteral("ЛАЛУ"), QStringLiteral("1,230"));
        engine.Knows(QStringLiteral("МИРА"), QStringLiteral("7"), true);
        engine.Knows(QStringLiteral("ГОРА"), QStringLiteral("3,000,000,000"));
        engine.Refuses(QStringLiteral("НЕТУ"));
        QTemporaryDir folder;
        TForm1 form(folder.path(), engine.Address());
        form.show();
        form.MemoSetText(ToCp1251(QStringLiteral("Лалу бока лалу, мира.\r\nнету Гора ЛАЛУ")));

        QElapsedTimer clock;
        clock.start();
        QVERIFY(RunSearch(form, 60000));
        qInfo("run over 7 words (5 distinct) took %lld ms",
              static_cast<long long>(clock.elapsed()));

        QCOMPARE(engine.Requests(QStringLiteral("ЛАЛУ")), 1);
        QCOMPARE(engine.AllRequests(), 5);
        QCOMPARE(form.Timer1->isActive(), false);

        const QStringList expected = {
            QStringLiteral("Поиск соответствий в Интернете:"),
            QString(),
            QStringLiteral("ЛАЛУ - 1230"),
            QStringLiteral("БОКА - Ненайдено"),
            QStringLiteral("МИРА - 7"),
            QStringLiteral("НЕТУ - Ненайдено"),
            QStringLiteral("ГОРА - 3000000000"),
            QString(),
            QStringLiteral("Проверено: 5 слов(а)."),
            QStringLiteral("Обнаружено: 3 слов(а)."),
            QStringLiteral("Не обнаружено: 2 слов(а)."),
            QStringLiteral("Процент обнаруженных слов: 60%."),
        };
        QCOMPARE(form.fstatistic->LineCount(), int(expected.size()));
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(Line(form, i), expected[i]);
        }
        QVERIFY(form.fstatistic->isVisible());

        const QString report = Report(folder.path());
        QVERIFY(report.contains(
            QStringLiteral("Лалу бока лалу, мира.<br>\r\nнету Гора ЛАЛУ<br>\r\n</font><br><br>")));
        QVERIFY(report.contains(
            QStringLiteral("<b>ЛАЛУ</b> - <font color=green><b>1,230</b></font><br>\r\n")));
        QVERIFY(report.contains(
            QStringLiteral("<b>НЕТУ</b> - <font color=red><b>Не найдено</b></font><br>\r\n")));
        QVERIFY(report.endsWith(QStringLiteral("<br></body></html>\r\n")));

        // A page the user opens in the strip afterwards records nothing.
        form.WebBrowser1->load(QUrl(engine.Address() + QStringLiteral("/search?q=ЛАЛУ")));
        QTest::qWait(1500);
        QCOMPARE(form.fstatistic->LineCount(), int(expected.size()));
        QVERIFY(Report(folder.path()).endsWith(QStringLiteral("<br></body></html>\r\n")));
    }

    void refusedConnectionCountsAsNotFound() {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString address = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        QTemporaryDir folder;
        TForm1 form(folder.path(), address);
        form.show();
        form.MemoSetText(ToCp1251(QStringLiteral("лалу")));
        QVERIFY(RunSearch(form, 60000));
        QCOMPARE(Line(form, 2), QStringLiteral("ЛАЛУ - Ненайдено"));
        QCOMPARE(Line(form, 7), QStringLiteral("Процент обнаруженных слов: 0%."));
    }

    void reportThatCannotBeCreatedEndsTheRunCleanly() {
        StandInEngine engine;
        QTemporaryDir folder;
        const QString missing = folder.path() + QStringLiteral("/no-such-folder");
        TForm1 form(missing, engine.Address());
        BoxRecorder boxes;
        form.MemoSetText(ToCp1251(QStringLiteral("лалу")));
        form.BitBtn4->click();
        QCOMPARE(boxes.boxes.size(), size_t(1));
        QCOMPARE(boxes.boxes[0].icon, BoxIcon::Critical);
        QVERIFY(boxes.boxes[0].text.contains(QStringLiteral("results.htm")));
        QVERIFY(form.BitBtn4->isEnabled());
        QVERIFY(!form.Timer1->isActive());
    }
};

MURMELI_TEST_MAIN(WebSearchWindowTest)
#include "websearch_window_test.moc"
