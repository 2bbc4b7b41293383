// SPDX-License-Identifier: GPL-3.0-or-later
// The application error handler: an exception escaping a handler ends that handler,
// its message (Windows-1251 in what()) is shown in a critical box captioned with the
// application title, and the program goes on.

#include "apptest.h"

#include "app/appmessagesink.h"
#include "app/errorhandler.h"
#include "text/cp1251.h"
#include "text/fileerror.h"

#include <QPushButton>
#include <QTimer>

#include <new>

#include <stdexcept>

namespace {

// An object whose event handling throws, as a handler without Guarded would.
class ThrowingObject : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) {
            throw std::runtime_error(ToCp1251(QStringLiteral("Не удалось открыть файл dic.txt")));
        }
        return QObject::event(e);
    }
};

} // namespace

class ErrorHandlerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void guardedHandlerShowsMessageAndEnds() {
        BoxRecorder recorder;
        QPushButton button;
        int reached = 0;
        int clicks = 0;
        QObject::connect(&button, &QPushButton::clicked, &button, Guarded([&] {
            ++clicks;
            if (clicks == 1) {
                throw std::runtime_error(ToCp1251(QStringLiteral("Ошибка чтения «словаря»")));
            }
            ++reached;
        }));
        button.click();
        QCOMPARE(recorder.boxes.size(), 1u);
        QCOMPARE(recorder.boxes[0].text, QStringLiteral("Ошибка чтения «словаря»"));
        QCOMPARE(recorder.boxes[0].caption, QStringLiteral("Murmeli"));
        QCOMPARE(recorder.boxes[0].icon, BoxIcon::Critical);
        QCOMPARE(reached, 0);

        // The program goes on: the next click runs the handler to its end.
        button.click();
        QCOMPARE(reached, 1);
        QCOMPARE(recorder.boxes.size(), 1u);
    }

    void guardedPassesSignalArguments() {
        BoxRecorder recorder;
        QPushButton button;
        button.setCheckable(true);
        bool seen = false;
        QObject::connect(&button, &QPushButton::toggled, &button,
                         Guarded([&](bool checked) { seen = checked; }));
        button.click();
        QVERIFY(seen);
        QVERIFY(recorder.boxes.empty());
    }

    // A file is named as Qt shows file names, whatever Windows-1251 can hold.
    void fileErrorNamesTheFileAsQtShowsIt() {
        BoxRecorder recorder;
        Guarded([] {
            throw FileError(QStringLiteral("Cannot create file %1: Permission denied"),
                            "/home/Программа/数据/results.htm");
        })();
        QCOMPARE(recorder.boxes.size(), 1u);
        QCOMPARE(recorder.boxes[0].text,
                 QStringLiteral("Cannot create file /home/Программа/数据/results.htm: "
                                "Permission denied"));
    }

    // Memory that ran out is one Russian message, never the exception's own text, and the
    // program goes on.
    void outOfMemoryIsOneRussianMessage() {
        BoxRecorder recorder;
        Guarded([] { throw std::bad_alloc(); })();
        QCOMPARE(recorder.boxes.size(), 1u);
        for (const auto& box : recorder.boxes) {
            QCOMPARE(box.text, OutOfMemoryText());
            QVERIFY(!box.text.contains(QStringLiteral("bad_alloc")));
        }
    }

    void otherExceptionShowsFixedText() {
        BoxRecorder recorder;
        Guarded([] { throw 42; })();
        QCOMPARE(recorder.boxes.size(), 1u);
        QCOMPARE(recorder.boxes[0].text, QStringLiteral("Неизвестная ошибка"));
    }

    void applicationCatchesWhatEscapesAnEvent() {
        BoxRecorder recorder;
        ThrowingObject object;
        QEvent event(QEvent::User);
        QCOMPARE(QCoreApplication::sendEvent(&object, &event), false);
        QCOMPARE(recorder.boxes.size(), 1u);
        QCOMPARE(recorder.boxes[0].text, QStringLiteral("Не удалось открыть файл dic.txt"));
        QCOMPARE(recorder.boxes[0].caption, QStringLiteral("Murmeli"));

        // Posted events are handled on as usual afterwards.
        bool ran = false;
        QTimer::singleShot(0, [&] { ran = true; });
        QTRY_VERIFY(ran);
    }

    void coreMessagesGoThroughTheSeam() {
        BoxRecorder recorder;
        AppMessageSink sink;
        sink.ShowMessage(ToCp1251(QStringLiteral("Нет слов")),
                         ToCp1251(QStringLiteral("Нечего искать")), MessageIcon::Warning);
        sink.ShowMessage("x", "y", MessageIcon::None);
        QCOMPARE(recorder.boxes.size(), 2u);
        QCOMPARE(recorder.boxes[0].text, QStringLiteral("Нет слов"));
        QCOMPARE(recorder.boxes[0].caption, QStringLiteral("Нечего искать"));
        QCOMPARE(recorder.boxes[0].icon, BoxIcon::Warning);
        QCOMPARE(recorder.boxes[1].icon, BoxIcon::None);
    }
};

MURMELI_TEST_MAIN(ErrorHandlerTest)
#include "errorhandler_test.moc"
