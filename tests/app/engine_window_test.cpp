// SPDX-License-Identifier: GPL-3.0-or-later
// The engine drop-down of the settings page and a whole internet statistic against a
// stand-in of Russian Wikipedia's search API on 127.0.0.1: every word's count in the
// results view and the report, one request at a time at the engine's pace, with the
// program's own User-Agent, the answers shown in the strip.

#include "apptest.h"
#include "support/apistandin.h"
#include "support/eventloop.h"

#include "app/tform1.h"
#include "app/ustatistic.h"
#include "netsearch/networknavigator.h"
#include "text/cp1251.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <filesystem>

namespace {

QString Line(const TForm1& form, int index) {
    return FromCp1251(form.fstatistic->Line(index));
}

// Takes the srsearch value of a request and drops its first and last bytes, so a value of six
// bytes gives its four middle ones; a value shorter than two bytes comes back whole.
std::string AskedWord(const ApiStandIn::Request& request) {
    const std::string word = ApiStandIn::QueryValue(request.target, "srsearch");
    return word.size() >= 2 ? word.substr(1, word.size() - 2) : word;
}

} // namespace

class EngineWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theDropDownListsTheEnginesTheFirstChosen() {
        QTemporaryDir folder;
        TForm1 form(folder.path());
        form.show();
        form.PageControl1->setCurrentWidget(form.ts2);
        // Lets the shown page lay itself out before the geometries below are compared.
        QCoreApplication::processEvents();
        QCOMPARE(form.lbEngine->text(), QStringLiteral("Поисковик:"));
        QCOMPARE(form.lbEngine->buddy(), form.cbEngine);
        QVERIFY(form.cbEngine->count() >= 3);
        QCOMPARE(form.cbEngine->currentIndex(), 0);
        QCOMPARE(form.cbEngine->itemText(0), QStringLiteral("Google"));
        QCOMPARE(form.cbEngine->itemText(1), QStringLiteral("Русская Википедия"));
        QCOMPARE(form.cbEngine->itemText(2), QStringLiteral("Русский Викисловарь"));
        // It stands where no control of the page stands.
        const QRect engine = form.cbEngine->geometry().united(form.lbEngine->geometry());
        // Only the page's direct, visible children are checked against the rectangle that holds
        // both the label and the drop-down.
        for (QWidget* widget : form.ts2->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (widget != form.cbEngine && widget != form.lbEngine && widget->isVisible()) {
                QVERIFY2(!widget->geometry().intersects(engine), qPrintable(widget->objectName()));
            }
        }
        QVERIFY(form.cbEngine->geometry().right() < form.ts2->width());
    }

    void aRunAgainstWikipediaGivesEveryCountPolitely() {
        ApiStandIn standIn([](const ApiStandIn::Request& request) {
            ApiStandIn::Response response;
            const std::string word = AskedWord(request);
            // ЛАЛУ has 1230 hits. МИРА has 3 hits but reports a rewritten query, and the expected
            // lines count that as "Ненайдено". Every other word has none.
            response.body = word == "ЛАЛУ"   ? MediaWikiHits(1230)
                            : word == "МИРА" ? MediaWikiHits(3, R"(,"rewrittenquery":"мир")")
                                             : MediaWikiHits(0);
            return response;
        });
        QTemporaryDir folder;
        TForm1 form(folder.path(), QString::fromLatin1(SearchAddress), PageTimeLimit,
                    StripModulePlaces(), nullptr, standIn.Origin());
        form.show();
        // Index 1 is Русская Википедия, as the drop-down test shows.
        form.cbEngine->setCurrentIndex(1);
        // ЛАЛУ occurs twice, yet only three requests are expected below, so a repeated word is
        // asked for only once.
        form.MemoSetText(ToCp1251(QStringLiteral("Лалу бока лалу, мира.")));
        form.BitBtn4->click();
        // The button stays disabled for the whole run. The loop waits up to 60 s for it to be
        // enabled again, which marks the end.
        QVERIFY(!form.BitBtn4->isEnabled());
        QVERIFY(RunEventLoopUntil([&] { return form.BitBtn4->isEnabled(); }, 60000));

        // One word found out of three checked gives 1 * 100 / 3, shown as 33%.
        const QStringList expected = {
            QStringLiteral("Поиск соответствий в Интернете:"),
            QString(),
            QStringLiteral("ЛАЛУ - 1230"),
            QStringLiteral("БОКА - Ненайдено"),
            QStringLiteral("МИРА - Ненайдено"),
            QString(),
            QStringLiteral("Проверено: 3 слов(а)."),
            QStringLiteral("Обнаружено: 1 слов(а)."),
            QStringLiteral("Не обнаружено: 2 слов(а)."),
            QStringLiteral("Процент обнаруженных слов: 33%."),
        };
        QCOMPARE(form.fstatistic->LineCount(), int(expected.size()));
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(Line(form, i), expected[i]);
        }
        const std::vector<ApiStandIn::Request> requests = standIn.Requests();
        QCOMPARE(int(requests.size()), 3);
        // No second request was open while another was under way.
        QCOMPARE(standIn.MostAtOnce(), 1);
        for (std::size_t i = 0; i < requests.size(); ++i) {
            QCOMPARE(requests[i].headers.at("user-agent"), ProgramUserAgent());
            if (i > 0) {
                // The engine's pace: each request arrives at least 980 ms after the one before it.
                QVERIFY(requests[i].at - requests[i - 1].at >= std::chrono::milliseconds(980));
            }
        }
        const QString report = ReadCp1251File(folder.path() + QStringLiteral("/results.htm"));
        QVERIFY(report.contains(QStringLiteral("<TITLE>Поиск: Русская Википедия</TITLE>")));
        QVERIFY(report.contains(QStringLiteral("<b>ЛАЛУ</b> - <font color=green><b>1230</b>")));
        // The strip shows the answers, the last one now.
        QWidget* strip = form.findChild<QWidget*>(QStringLiteral("WebBrowser1"));
        QVERIFY(strip != nullptr);
        // The title names the last word asked for, МИРА, so the strip shows the latest answer. It
        // may update after the run ends, hence the wait of up to 10 s.
        QTRY_COMPARE_WITH_TIMEOUT(strip->property("title").toString(),
                                  QStringLiteral("МИРА — Русская Википедия"), 10000);
        // The next start chooses the program's first engine again.
        TForm1 again(folder.path());
        QCOMPARE(again.cbEngine->currentIndex(), 0);
    }

    // The strip cannot show the answers (no module): that is told once, and every answer is
    // recorded all the same.
    void aStripThatCannotShowTheAnswersIsToldOfOnce() {
        ApiStandIn standIn([](const ApiStandIn::Request&) {
            ApiStandIn::Response response;
            response.body = MediaWikiHits(8);
            return response;
        });
        QTemporaryDir folder;
        // The only place given for the strip module is a file that does not exist, so the strip
        // cannot load.
        TForm1 form(folder.path(), QString::fromLatin1(SearchAddress), PageTimeLimit,
                    {std::filesystem::path(folder.path().toStdString()) / "none.so"}, nullptr,
                    standIn.Origin());
        BoxRecorder boxes;
        form.show();
        form.cbEngine->setCurrentIndex(2);
        form.MemoSetText(ToCp1251(QStringLiteral("лалу бока")));
        form.BitBtn4->click();
        QVERIFY(RunEventLoopUntil([&] { return form.BitBtn4->isEnabled(); }, 60000));
        QCOMPARE(Line(form, 2), QStringLiteral("ЛАЛУ - 8"));
        QCOMPARE(Line(form, 3), QStringLiteral("БОКА - 8"));
        // Exactly one box is shown for the whole run, and it names the module file. The two
        // requests and both counts are made all the same.
        QCOMPARE(int(boxes.boxes.size()), 1);
        QVERIFY(boxes.boxes[0].text.contains(QStringLiteral("murmeli_strip.so")));
        QCOMPARE(int(standIn.Requests().size()), 2);
    }
};

MURMELI_TEST_MAIN(EngineWindowTest)
#include "engine_window_test.moc"
