// SPDX-License-Identifier: GPL-3.0-or-later
// The web search run end to end: the real window offscreen with its real browser strip
// against a stand-in engine served on 127.0.0.1: a whole run, failures that end it
// cleanly, hostile result pages, and closing the window during a run.

#include "apptest.h"
#include "support/eventloop.h"
#include "support/standinengine.h"

#include "app/tform1.h"
#include "app/ustatistic.h"
#include "text/cp1251.h"
#include "text/filename.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

QString Line(const TForm1& form, int index) {
    return FromCp1251(form.fstatistic->Line(index));
}

QString Report(const QString& folder) {
    return ReadCp1251File(folder + QStringLiteral("/results.htm"));
}

QTimer* Timer1(TForm1& form) {
    return form.findChild<QTimer*>(QStringLiteral("Timer1"));
}

// The engine view, by its name: the window program links no engine, the strip module
// makes the view.
QWidget* WebBrowser1(TForm1& form) {
    return form.findChild<QWidget*>(QStringLiteral("WebBrowser1"));
}

// The engine views in the window.
int EngineViews(TForm1& form) {
    int views = 0;
    for (const QWidget* widget : form.findChildren<QWidget*>()) {
        views += widget->inherits("QWebEngineView") ? 1 : 0;
    }
    return views;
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
        QTemporaryDir folder;
        TForm1 form(folder.path(), engine.Address());
        form.show();
        form.MemoSetText(ToCp1251(QStringLiteral("Лалу бока лалу, мира.\r\nнету Гора ЛАЛУ")));
        // The engine starts with the first run, not before.
        QTest::qWait(200);
        QCOMPARE(EngineViews(form), 0);

        QElapsedTimer clock;
        clock.start();
        QVERIFY(RunSearch(form, 60000));
        qInfo("run over 7 words (5 distinct) took %lld ms",
              static_cast<long long>(clock.elapsed()));

        QCOMPARE(engine.Requests(QStringLiteral("ЛАЛУ")), 1);
        QCOMPARE(engine.AllRequests(), 5);
        QCOMPARE(Timer1(form)->isActive(), false);
        QVERIFY(WebBrowser1(form) != nullptr);
        // The strip keeps its place in the focus order: after bStatistic, before memo1.
        QWidget* next = form.bStatistic->nextInFocusChain();
        while (next != form.memo1 && !WebBrowser1(form)->isAncestorOf(next)) {
            next = next->nextInFocusChain();
        }
        QVERIFY(next != form.memo1);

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
        WebBrowser1(form)->setProperty("url",
                                       QUrl(engine.Address() + QStringLiteral("/search?q=ЛАЛУ")));
        QTest::qWait(1500);
        QCOMPARE(form.fstatistic->LineCount(), int(expected.size()));
        QVERIFY(Report(folder.path()).endsWith(QStringLiteral("<br></body></html>\r\n")));
    }

    // A page that did not arrive is not an answer: the word is asked for once more, then
    // the run ends with a message that gives the reason; the word gets no line, the words
    // before it keep theirs, and the next run works.
    void pagesThatDidNotArriveEndTheRun() {
        struct Case {
            const char* what;
            QString word;                                    // the word whose page does not arrive
            std::function<void(StandInEngine&, bool)> fault; // on, or off again
            QString reason;
            int requests; // that reach the engine for the word
        };
        const Case table[] = {
            {"refused connection", QStringLiteral("ЛАЛУ"),
             [](StandInEngine& e, bool on) { QVERIFY(e.Listen(!on)); },
             QStringLiteral("нет соединения с сервером"), 0},
            {"connection closed without an answer", QStringLiteral("БОКА"),
             [](StandInEngine& e, bool on) { e.Drops(QStringLiteral("БОКА"), on); },
             QStringLiteral("сервер закрыл соединение, не ответив"), 2},
            {"HTTP 503", QStringLiteral("БОКА"),
             [](StandInEngine& e, bool on) {
                 e.Fails(QStringLiteral("БОКА"), on ? "503 Service Unavailable" : "");
             },
             QStringLiteral("сервер ответил кодом HTTP 503"), 2},
        };
        for (const Case& c : table) {
            qInfo("%s", c.what);
            StandInEngine engine;
            engine.Knows(QStringLiteral("ЛАЛУ"), QStringLiteral("5"));
            engine.Knows(QStringLiteral("БОКА"), QStringLiteral("8"));
            QTemporaryDir folder;
            TForm1 form(folder.path(), engine.Address());
            BoxRecorder boxes;
            form.show();
            form.MemoSetText(ToCp1251(QStringLiteral("лалу бока после")));
            c.fault(engine, true);
            QVERIFY(RunSearch(form, 60000));

            QCOMPARE(engine.Requests(c.word), c.requests);
            QCOMPARE(engine.Requests(QStringLiteral("ПОСЛЕ")), 0);
            QVERIFY(!Timer1(form)->isActive());
            QCOMPARE(boxes.boxes.size(), size_t(1));
            QCOMPARE(boxes.boxes[0].text,
                     QStringLiteral("Страница поиска для слова «%1» не загрузилась: %2 (повторная "
                                    "попытка тоже не удалась). Поиск остановлен.")
                         .arg(c.word, c.reason));
            QCOMPARE(boxes.boxes[0].icon, BoxIcon::Warning);
            const bool firstRecorded = c.word != QStringLiteral("ЛАЛУ");
            QCOMPARE(form.fstatistic->LineCount(), firstRecorded ? 3 : 2);
            if (firstRecorded) {
                QCOMPARE(Line(form, 2), QStringLiteral("ЛАЛУ - 5"));
            }
            QVERIFY(!Report(folder.path()).contains(QStringLiteral("<b>%1</b>").arg(c.word)));

            c.fault(engine, false);
            QVERIFY(RunSearch(form, 60000));
            QCOMPARE(boxes.boxes.size(), size_t(1));
            QCOMPARE(Line(form, 3), QStringLiteral("БОКА - 8"));
            QCOMPARE(Line(form, 9), QStringLiteral("Процент обнаруженных слов: 67%."));
        }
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
        QVERIFY(!Timer1(form)->isActive());
    }

    // Without its module the internet button says so, naming every place looked and what
    // stands there; the run ends cleanly and the rest of the window works on. A folder of
    // the module's name is passed over for the next place.
    void missingStripModuleIsReported() {
        QTemporaryDir folder;
        QFile list(folder.path() + QStringLiteral("/dic.txt"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(QByteArray::fromStdString(ToCp1251(QStringLiteral("лалу\r\n"))));
        list.close();
        const QString missing = folder.path() + QStringLiteral("/no-module/murmeli_strip.so");
        const QString inFolder = folder.path() + QStringLiteral("/bin/murmeli_strip.so");
        QVERIFY(QDir().mkpath(inFolder));
        const QString real =
            QCoreApplication::applicationDirPath() + QStringLiteral("/murmeli_strip.so");
        struct Case {
            const char* what;
            QStringList places;
            QString looked; // what the message says of them; empty: the module loads
        };
        const Case table[] = {
            {"no such file", {missing}, missing + QStringLiteral(" — нет такого файла")},
            {"a folder, then no such file",
             {inFolder, missing},
             inFolder + QStringLiteral(" — это папка, а не файл; ") + missing +
                 QStringLiteral(" — нет такого файла")},
            {"a folder, then the module", {inFolder, real}, QString()},
        };
        for (const Case& c : table) {
            qInfo("%s", c.what);
            StandInEngine engine;
            engine.Knows(QStringLiteral("ЛАЛУ"), QStringLiteral("5"));
            std::vector<std::filesystem::path> places;
            for (const QString& place : c.places) {
                places.push_back(ToFilePath(place));
            }
            TForm1 form(folder.path(), engine.Address(), PageTimeLimit, places);
            BoxRecorder boxes;
            form.show();
            form.MemoSetText(ToCp1251(QStringLiteral("лалу")));
            QVERIFY(RunSearch(form, 60000)); // the module is wanted at the first word
            QVERIFY(form.BitBtn4->isEnabled());
            QVERIFY(!Timer1(form)->isActive());
            if (c.looked.isEmpty()) {
                QVERIFY(boxes.boxes.empty());
                QCOMPARE(Line(form, 2), QStringLiteral("ЛАЛУ - 5"));
                continue;
            }
            QCOMPARE(boxes.boxes.size(), size_t(1));
            QCOMPARE(boxes.boxes[0].icon, BoxIcon::Critical);
            QCOMPARE(boxes.boxes[0].text,
                     QStringLiteral("Не удалось загрузить модуль браузера murmeli_strip.so: ") +
                         c.looked +
                         QStringLiteral(". Поиск в Интернете недоступен, остальное работает."));
            QCOMPARE(engine.AllRequests(), 0);
            QVERIFY(WebBrowser1(form) == nullptr);

            form.bStatistic->click();
            QCOMPARE(boxes.boxes.size(), size_t(1));
            QCOMPARE(Line(form, 1), QStringLiteral("Совпало с реальными словами: 1 (100%)"));
        }
    }

    // Refusals that arrive like answers (HTTP 200): a captcha, a consent form, a demand for
    // JavaScript, a redirect to a sorry page. Each is asked for once more, then the run ends
    // with a message naming the word and the refusal; the word gets no line, the words
    // before it keep theirs, and the next run works.
    void refusalPagesEndTheRun() {
        const QString word = QStringLiteral("ЛАЛУ");
        struct Case {
            const char* what;
            std::function<void(StandInEngine&)> refuse;
            QString reason;
        };
        const Case table[] = {
            {"captcha",
             [&](StandInEngine& e) {
                 e.Serves(word, QStringLiteral(
                                    "<html><body><div>Our systems have detected unusual traffic "
                                    "from your computer network.</div><form id=\"captcha-form\" "
                                    "action=\"index\" method=\"post\"></form></body></html>"));
             },
             QStringLiteral("поисковик отказал в автоматическом запросе (капча)")},
            {"consent",
             [&](StandInEngine& e) {
                 e.Serves(word, QStringLiteral("<html><body><p>Прежде чем перейти к поиску</p>"
                                               "<form action=\"https://consent.google.com/save\" "
                                               "method=\"POST\"><input type=submit value=\"Принять "
                                               "все\"></form></body></html>"));
             },
             QStringLiteral("поисковик просит согласия на cookies")},
            {"enable JavaScript",
             [&](StandInEngine& e) {
                 e.Serves(word,
                          QStringLiteral("<html><head><noscript><meta content=\"0;url=/httpservice/"
                                         "retry/enablejs?sei=Xy\" http-equiv=\"refresh\">"
                                         "</noscript></head><body></body></html>"));
                 e.ServesAt(
                     QStringLiteral("/httpservice/retry/enablejs"),
                     QStringLiteral("<html><body><p>Включите JavaScript.</p></body></html>"));
             },
             QStringLiteral("поисковик требует JavaScript")},
            {"redirect to a sorry page",
             [&](StandInEngine& e) {
                 e.Redirects(word, QStringLiteral("/sorry/index?continue=x"));
                 // Nothing in the page itself tells: only its address.
                 e.ServesAt(QStringLiteral("/sorry/index"),
                            QStringLiteral("<html><body><p>Извините.</p></body></html>"));
             },
             QStringLiteral("поисковик отказал в автоматическом запросе (капча)")},
        };
        for (const Case& c : table) {
            qInfo("%s", c.what);
            StandInEngine engine;
            engine.Knows(QStringLiteral("БОКА"), QStringLiteral("8"));
            c.refuse(engine);
            QTemporaryDir folder;
            TForm1 form(folder.path(), engine.Address());
            BoxRecorder boxes;
            form.show();
            form.MemoSetText(ToCp1251(QStringLiteral("бока лалу после")));
            QVERIFY(RunSearch(form, 60000));

            QCOMPARE(engine.Requests(word), 2);
            QCOMPARE(engine.Requests(QStringLiteral("ПОСЛЕ")), 0);
            QVERIFY(!Timer1(form)->isActive());
            QCOMPARE(boxes.boxes.size(), size_t(1));
            QCOMPARE(boxes.boxes[0].text,
                     QStringLiteral("Вместо страницы результатов для слова «ЛАЛУ» пришла другая: "
                                    "%1. Повторная попытка тоже не удалась. Поиск остановлен.")
                         .arg(c.reason));
            QCOMPARE(boxes.boxes[0].icon, BoxIcon::Warning);
            QCOMPARE(form.fstatistic->LineCount(), 3);
            QCOMPARE(Line(form, 2), QStringLiteral("БОКА - 8"));
            QVERIFY(!Report(folder.path()).contains(QStringLiteral("<b>ЛАЛУ</b>")));

            // The engine answers again: the next run works.
            engine.Redirects(word, QString());
            engine.Knows(word, QStringLiteral("5"));
            QVERIFY(RunSearch(form, 60000));
            QCOMPARE(boxes.boxes.size(), size_t(1));
            QCOMPARE(Line(form, 3), QStringLiteral("ЛАЛУ - 5"));
            QCOMPARE(Line(form, 9), QStringLiteral("Процент обнаруженных слов: 67%."));
        }
    }

    // Pages that try to stall or steer the run: each ends with exactly one outcome for its
    // word, read from its mark-up, and the run goes on to the next word.
    void hostilePagesCannotStallTheRun() {
        struct Hostile {
            const char* what;
            QString word;
            QString extra; // mark-up at the end of the result page's body
        };
        const Hostile table[] = {
            {"alert in a loop", QStringLiteral("АЛЕРТ"),
             QStringLiteral("<script>for (;;) alert('стой');</script>")},
            {"confirm", QStringLiteral("КОНФИРМ"),
             QStringLiteral("<script>if (!confirm('уйти?')) location = '/search?q=ЛИШНЕЕ';"
                            "</script>")},
            {"prompt", QStringLiteral("ПРОМПТ"),
             QStringLiteral("<script>document.title = prompt('имя?', 'x');</script>")},
            {"window.open", QStringLiteral("ОКНО"),
             QStringLiteral("<script>window.open('/search?q=ЛИШНЕЕ');</script>"
                            "<a href='/search?q=ЛИШНЕЕ' target=_blank>ещё</a>")},
            {"redefined built-ins", QStringLiteral("ПОДМЕНА"),
             QStringLiteral("<script>String.prototype.replace = function () { return ''; };"
                            "Object.defineProperty(Node.prototype, 'firstChild', "
                            "{ get: function () { for (;;) {} } });</script>")},
            {"a script that never returns", QStringLiteral("ЦИКЛ"),
             QStringLiteral("<script>while (true) {}</script>")},
        };
        StandInEngine engine;
        QString text;
        for (const Hostile& h : table) {
            engine.Serves(h.word,
                          StandInEngine::ResultPage(h.word, QStringLiteral("12"), false, h.extra));
            text += h.word.toLower() + u' ';
        }
        engine.Knows(QStringLiteral("ПОСЛЕ"), QStringLiteral("3"));
        text += QStringLiteral("после");
        QTemporaryDir folder;
        TForm1 form(folder.path(), engine.Address());
        BoxRecorder boxes;
        form.show();
        form.MemoSetText(ToCp1251(text));
        QVERIFY(RunSearch(form, 120000));

        for (int i = 0; i < int(std::size(table)); ++i) {
            const Hostile& h = table[i];
            QCOMPARE(Line(form, 2 + i), h.word + QStringLiteral(" - 12"));
            QVERIFY2(engine.Requests(h.word) == 1, h.what);
        }
        QCOMPARE(Line(form, 2 + int(std::size(table))), QStringLiteral("ПОСЛЕ - 3"));
        QCOMPARE(Line(form, 2 + int(std::size(table)) + 2),
                 QStringLiteral("Проверено: %1 слов(а).").arg(std::size(table) + 1));
        QCOMPARE(engine.Requests(QStringLiteral("ЛИШНЕЕ")), 0);
        QVERIFY(boxes.boxes.empty());
        // The strip is still the only window: no page opened another one.
        QCOMPARE(EngineViews(form), 1);
    }

    // A server that never answers: the word is asked for once more after the limit, then
    // the run ends cleanly with a message naming the word and the limit; what was recorded
    // stays.
    void serverThatNeverAnswersEndsTheRunAfterOneRetry() {
        StandInEngine engine;
        engine.Knows(QStringLiteral("ЛАЛУ"), QStringLiteral("5"));
        engine.Holds(QStringLiteral("МОЛЧИ"));
        QTemporaryDir folder;
        TForm1 form(folder.path(), engine.Address(), std::chrono::milliseconds(2000));
        BoxRecorder boxes;
        form.show();
        form.MemoSetText(ToCp1251(QStringLiteral("лалу молчи после")));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(RunSearch(form, 60000));
        QVERIFY(clock.elapsed() >= 4000);

        QCOMPARE(engine.Requests(QStringLiteral("МОЛЧИ")), 2);
        QCOMPARE(engine.Requests(QStringLiteral("ПОСЛЕ")), 0);
        QVERIFY(!Timer1(form)->isActive());
        QCOMPARE(boxes.boxes.size(), size_t(1));
        QCOMPARE(boxes.boxes[0].text,
                 QStringLiteral("Страница поиска для слова «МОЛЧИ» не загрузилась за 2 с ни с "
                                "первой, ни со второй попытки. Поиск остановлен."));
        QCOMPARE(boxes.boxes[0].icon, BoxIcon::Warning);
        QCOMPARE(form.fstatistic->LineCount(), 3);
        QCOMPARE(Line(form, 2), QStringLiteral("ЛАЛУ - 5"));
        const QString report = Report(folder.path());
        QVERIFY(report.contains(QStringLiteral("<b>ЛАЛУ</b>")));
        QVERIFY(!report.contains(QStringLiteral("МОЛЧИ")));

        // A new run works again.
        form.MemoSetText(ToCp1251(QStringLiteral("лалу")));
        QVERIFY(RunSearch(form, 60000));
        QCOMPARE(Line(form, 2), QStringLiteral("ЛАЛУ - 5"));
        QCOMPARE(engine.Requests(QStringLiteral("ЛАЛУ")), 2);
    }

    // Closing the main window with the statistics window shown and a run waiting for a
    // page ends the event loop; the run stops and the engine goes.
    void closingTheMainWindowEndsTheProgram() {
        StandInEngine engine;
        engine.Holds(QStringLiteral("МОЛЧИ"));
        QTemporaryDir folder;
        TForm1 form(folder.path(), engine.Address());
        Tfstatistic& statistic = *form.fstatistic;
        form.show();
        form.MemoSetText(ToCp1251(QStringLiteral("молчи")));
        form.BitBtn4->click();
        QVERIFY(RunEventLoopUntil([&] { return engine.Requests(QStringLiteral("МОЛЧИ")) == 1; },
                                  60000));
        QVERIFY(statistic.isVisible());

        QTimer::singleShot(0, &form, &QWidget::close);
        bool timedOut = false;
        QTimer::singleShot(30000, qApp, [&] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!timedOut);
        QVERIFY(!statistic.isVisible());
        QVERIFY(!Timer1(form)->isActive());
        QVERIFY(form.BitBtn4->isEnabled());
        QCOMPARE(EngineViews(form), 0);
    }
};

MURMELI_TEST_MAIN(WebSearchWindowTest)
#include "websearch_window_test.moc"
