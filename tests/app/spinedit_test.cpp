// SPDX-License-Identifier: GPL-3.0-or-later
// The spin edit: value from the text or the minimum, stepping within the limits,
// correction on leaving, and which keys can be typed.

#include "apptest.h"

#include "app/spinedit.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QWheelEvent>

#include <memory>

namespace {

// Limits are set before the value, so setValue clamps against the intended range: MakeSpin(500, 2,
// 1000) keeps 500.
std::unique_ptr<SpinEdit> MakeSpin(int value, int minimum, int maximum, bool typing = true) {
    auto spin = std::make_unique<SpinEdit>();
    spin->SetLimits(minimum, maximum);
    spin->SetTypingAllowed(typing);
    spin->setValue(value);
    return spin;
}

// The inner line edit lets a test plant text directly, skipping the key filtering that Type goes
// through. For example, "--5" or "1.5" can be set this way.
QLineEdit* Edit(SpinEdit& spin) {
    return spin.findChild<QLineEdit*>();
}

// Types each character as one key press carrying it as text, as the keyboard does
// (QTest::keyClicks knows Latin keys only).
void Type(SpinEdit& spin, const QString& keys) {
    for (const QChar c : keys) {
        // For ASCII, the upper-case code equals the matching Qt::Key value ('a' gives 'A', which
        // is Qt::Key_A). Other characters, such as 'ж', get Key_unknown and travel only as the
        // event's text.
        const int key = c.unicode() < 128 ? int{c.toUpper().unicode()} : int{Qt::Key_unknown};
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&spin, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&spin, &release);
    }
}

// A focus-out event is sent straight to the widget, so leaving can be tested without showing or
// focusing it.
void LeaveControl(SpinEdit& spin) {
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&spin, &event);
}

} // namespace

class SpinEditTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The starting value 10 within 2..100 shows that value() reads the current text. Text that is
    // not a whole number within int reads as the minimum 2. Leaving rewrites only numbers outside
    // the limits to the nearest limit.
    void valueAndLeaving_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");     // read before leaving
        QTest::addColumn<QString>("after"); // text after leaving
        QTest::addColumn<int>("valueAfter");
        QTest::newRow("above maximum") << "500" << 500 << "100" << 100;
        QTest::newRow("below minimum") << "-3" << -3 << "2" << 2;
        QTest::newRow("within limits") << "57" << 57 << "57" << 57;
        QTest::newRow("plus sign kept") << "+7" << 7 << "+7" << 7;
        // Empty text, lone signs, decimals, misplaced signs and numbers beyond int are not
        // numbers. They read as 2, and leaving leaves their text untouched.
        QTest::newRow("empty") << "" << 2 << "" << 2;
        QTest::newRow("lone minus") << "-" << 2 << "-" << 2;
        QTest::newRow("lone plus") << "+" << 2 << "+" << 2;
        QTest::newRow("decimal") << "1.5" << 2 << "1.5" << 2;
        // 2147483648 is one past the int maximum, so it is not a number, while 2147483647 is one:
        // it reads as itself and then is clamped to 100 on leaving.
        QTest::newRow("beyond int") << "2147483648" << 2 << "2147483648" << 2;
        QTest::newRow("int max") << "2147483647" << 2147483647 << "100" << 100;
        // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit in
        // int before negation.
        QTest::newRow("int min") << "-2147483648" << -2147483647 - 1 << "2" << 2;
        QTest::newRow("two signs") << "--5" << 2 << "--5" << 2;
        QTest::newRow("trailing sign") << "5-" << 2 << "5-" << 2;
    }
    void valueAndLeaving() {
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(QString, after);
        QFETCH(int, valueAfter);
        auto spin = MakeSpin(10, 2, 100);
        Edit(*spin)->setText(text);
        QCOMPARE(spin->value(), value);
        QCOMPARE(spin->text(), text); // reading never changes the text
        LeaveControl(*spin);
        QCOMPARE(spin->text(), after);
        QCOMPARE(spin->value(), valueAfter);
    }

    // setValue writes the clamped value back into the text: 500 becomes "100" and -7 becomes "2".
    void setValueClamps() {
        auto spin = MakeSpin(5, 2, 100);
        QCOMPARE(spin->text(), QStringLiteral("5"));
        spin->setValue(500);
        QCOMPARE(spin->text(), QStringLiteral("100"));
        spin->setValue(-7);
        QCOMPARE(spin->text(), QStringLiteral("2"));
    }

    // Both modes are checked, because stepping must work even when typing is off. Up from 99 gives
    // 100 and a second Up stays there. Two Downs from 3 stop at 2, and stepBy(1) from 2 gives 3.
    void stepsStopAtTheLimits() {
        for (const bool typing : {true, false}) {
            auto spin = MakeSpin(99, 2, 100, typing);
            QTest::keyClick(spin.get(), Qt::Key_Up);
            QCOMPARE(spin->value(), 100);
            QTest::keyClick(spin.get(), Qt::Key_Up);
            QCOMPARE(spin->text(), QStringLiteral("100"));
            spin->setValue(3);
            QTest::keyClick(spin.get(), Qt::Key_Down);
            QTest::keyClick(spin.get(), Qt::Key_Down);
            QCOMPARE(spin->text(), QStringLiteral("2"));
            spin->stepBy(1);
            QCOMPARE(spin->value(), 3);
        }
    }

    // Only the buttons and the Up and Down keys change the value, always by 1.
    void stepping_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("typing");
        QTest::addColumn<int>("value"); // from 50
        for (const bool typing : {true, false}) {
            const QByteArray kind = typing ? " (typing)" : " (no typing)";
            QTest::newRow("Up" + kind) << "Up" << typing << 51;
            QTest::newRow("Down" + kind) << "Down" << typing << 49;
            QTest::newRow("Ctrl+Up" + kind) << "Ctrl+Up" << typing << 51;
            QTest::newRow("Page Up" + kind) << "PageUp" << typing << 50;
            QTest::newRow("Page Down" + kind) << "PageDown" << typing << 50;
            QTest::newRow("wheel up" + kind) << "wheel up" << typing << 50;
            QTest::newRow("wheel down" + kind) << "wheel down" << typing << 50;
            QTest::newRow("Ctrl+wheel" + kind) << "Ctrl+wheel" << typing << 50;
            QTest::newRow("up button" + kind) << "up button" << typing << 51;
            QTest::newRow("down button" + kind) << "down button" << typing << 49;
        }
    }
    // The widget is shown at 80 by 24 so the mouse clicks and wheel events land on real positions.
    void stepping() {
        QFETCH(QString, how);
        QFETCH(bool, typing);
        QFETCH(int, value);
        auto spin = MakeSpin(50, 2, 100, typing);
        spin->resize(80, 24);
        spin->show();
        QVERIFY(QTest::qWaitForWindowExposed(spin.get()));
        // One wheel notch is 120 eighths of a degree, sent at a point inside the widget. The table
        // expects the value to stay at 50.
        const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
            const QPointF at(10, 12);
            QWheelEvent event(at, spin->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              modifiers, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(spin.get(), &event);
        };
        if (how == "Up") {
            QTest::keyClick(spin.get(), Qt::Key_Up);
        } else if (how == "Down") {
            QTest::keyClick(spin.get(), Qt::Key_Down);
        } else if (how == "Ctrl+Up") {
            QTest::keyClick(spin.get(), Qt::Key_Up, Qt::ControlModifier);
        } else if (how == "PageUp") {
            QTest::keyClick(spin.get(), Qt::Key_PageUp);
        } else if (how == "PageDown") {
            QTest::keyClick(spin.get(), Qt::Key_PageDown);
        } else if (how == "wheel up") {
            wheel(120, Qt::NoModifier);
        } else if (how == "wheel down") {
            wheel(-120, Qt::NoModifier);
        } else if (how == "Ctrl+wheel") {
            wheel(120, Qt::ControlModifier);
        } else {
            // The buttons stand at the right end, the up one above the down one.
            const int y = how == "up button" ? spin->height() / 4 : spin->height() * 3 / 4;
            QTest::mouseClick(spin.get(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(spin->width() - 4, y));
        }
        QCOMPARE(spin->value(), value);
    }

    // stepBy first brings out-of-range text to the nearest limit and stops there. 500 stepped up
    // gives "100", not 101, and -3 stepped down gives "2".
    void stepBringsAnOutOfRangeNumberWithin() {
        auto spin = MakeSpin(10, 2, 100);
        Edit(*spin)->setText(QStringLiteral("500"));
        spin->stepBy(1);
        QCOMPARE(spin->text(), QStringLiteral("100"));
        Edit(*spin)->setText(QStringLiteral("-3"));
        spin->stepBy(-1);
        QCOMPARE(spin->text(), QStringLiteral("2"));
    }

    // Digits, signs and the locale's decimal separator are accepted as typed. Each refused
    // character emits one keyRefused.
    void typing_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("refused"); // beeps
        const QString separator = QLocale().decimalPoint();
        QTest::newRow("digits and signs") << "-12+3"
                                          << "-12+3" << 0;
        QTest::newRow("decimal separator") << "1" + separator + "5"
                                           << "1" + separator + "5" << 0;
        QTest::newRow("letters refused") << "1a2"
                                         << "12" << 1;
        QTest::newRow("Cyrillic refused") << "4ж"
                                          << "4" << 1;
        QTest::newRow("space refused") << "4 5"
                                       << "45" << 1;
        // 'e', '*' and '/' are refused, which makes three signals, and only the digits remain:
        // "78".
        QTest::newRow("other marks refused") << "7e*/8"
                                             << "78" << 3;
    }
    void typing() {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(int, refused);
        auto spin = MakeSpin(10, 2, 100);
        QSignalSpy beeps(spin.get(), &SpinEdit::keyRefused);
        // The text is cleared first, so the typed keys build the whole text and the starting "10"
        // plays no part.
        Edit(*spin)->clear();
        Type(*spin, keys);
        QCOMPARE(spin->text(), text);
        QCOMPARE(beeps.count(), refused);
    }

    void controlKeysWork() {
        auto spin = MakeSpin(10, 2, 100);
        QTest::keyClick(spin.get(), Qt::Key_End);
        QTest::keyClick(spin.get(), Qt::Key_Backspace);
        // End then Backspace removes the last character of "10", leaving "1".
        QCOMPARE(spin->text(), QStringLiteral("1"));
        QGuiApplication::clipboard()->setText(QStringLiteral("xyz"));
        QTest::keyClick(spin.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(spin->text(), QStringLiteral("1xyz")); // pasting is not typing
        // The pasted "1xyz" is not a number, so the value reads as the minimum 2.
        QCOMPARE(spin->value(), 2);
    }

    // The limits are narrowed after 500 is set, so the text lies outside the new range. Return and
    // Enter each emit keyRefused and do not correct it.
    void enterRefused() {
        auto spin = MakeSpin(500, 2, 1000);
        spin->SetLimits(2, 100);
        QSignalSpy beeps(spin.get(), &SpinEdit::keyRefused);
        QTest::keyClick(spin.get(), Qt::Key_Return);
        QTest::keyClick(spin.get(), Qt::Key_Enter);
        QCOMPARE(spin->text(), QStringLiteral("500"));
        QCOMPARE(beeps.count(), 2);
    }

    // With typing off, every typed character is refused, digits and signs included, and so is
    // Backspace.
    void noTypingPasteOrCutWithoutTyping() {
        auto spin = MakeSpin(5, 2, 100, false);
        QSignalSpy beeps(spin.get(), &SpinEdit::keyRefused);
        Type(*spin, QStringLiteral("7a-ж"));
        QTest::keyClick(spin.get(), Qt::Key_End);
        QTest::keyClick(spin.get(), Qt::Key_Backspace);
        QCOMPARE(spin->text(), QStringLiteral("5"));
        QGuiApplication::clipboard()->setText(QStringLiteral("42"));
        Edit(*spin)->selectAll();
        QTest::keyClick(spin.get(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(spin.get(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(spin->text(), QStringLiteral("5"));
        // Paste and cut change nothing.
        QCOMPARE(beeps.count(), 5); // four characters and the backspace
        QTest::keyClick(spin.get(), Qt::Key_Up);
        // Stepping still works: 5 goes to 6.
        QCOMPARE(spin->text(), QStringLiteral("6"));
    }
};

MURMELI_TEST_MAIN(SpinEditTest)
#include "spinedit_test.moc"
