// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/spinedit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

// Only the arrow buttons are set here; the limits start at 0 to 100 with typing allowed until
// SetLimits and SetTypingAllowed change them.
SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
}

void SpinEdit::SetLimits(int minimum, int maximum) {
    minimum_ = minimum;
    // A maximum below the minimum is raised to it: SetLimits(5, 2) gives 5 to 5. The text already
    // shown is repainted but not clamped.
    maximum_ = std::max(minimum, maximum);
    update();
}

void SpinEdit::SetTypingAllowed(bool allowed) {
    typingAllowed_ = allowed;
    // Read-only stops typing, paste and cut in the line edit, while setValue can still write the
    // text, so stepping keeps working.
    lineEdit()->setReadOnly(!allowed);
}

std::optional<int> SpinEdit::ParseNumber(const QString& text) {
    // A sign followed by decimal digits and nothing else.
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // An empty text or a lone sign is no number.
    if (i == text.size()) {
        return std::nullopt;
    }
    long long number = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        number = number * 10 + (c - u'0');
        // The loop stops once the magnitude passes INT_MAX + 1, the magnitude of INT_MIN, so any
        // run of digits cannot overflow long long; "-2147483648" gets through and fits after the
        // sign.
        if (number > static_cast<long long>(std::numeric_limits<int>::max()) + 1) {
            return std::nullopt;
        }
    }
    if (negative) {
        number = -number;
    }
    // After the sign only +2147483648 can still be out of range, and it returns nothing.
    if (number > std::numeric_limits<int>::max() || number < std::numeric_limits<int>::min()) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

int SpinEdit::value() const {
    return ParseNumber(text()).value_or(minimum_);
}

int SpinEdit::Clamp(long long value) const {
    return static_cast<int>(std::clamp<long long>(value, minimum_, maximum_));
}

void SpinEdit::setValue(int value) {
    lineEdit()->setText(QString::number(Clamp(value)));
}

void SpinEdit::stepBy(int steps) {
    // Qt asks for 10 steps with Page Up/Down or a modifier key; the value moves by 1.
    const int step = steps > 0 ? 1 : steps < 0 ? -1 : 0;
    // A non-number text reads as the minimum, so a step up from an empty text shows minimum + 1
    // and a step down shows the minimum.
    setValue(Clamp(static_cast<long long>(value()) + step));
}

// Compared with value(): a non-number counts as the minimum, so only Up is enabled, and a typed
// number beyond either limit enables both directions.
QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
    const int current = value();
    StepEnabled enabled = StepNone;
    if (current != maximum_) {
        enabled |= StepUpEnabled;
    }
    if (current != minimum_) {
        enabled |= StepDownEnabled;
    }
    return enabled;
}

bool SpinEdit::AcceptsKey(const QKeyEvent& event) const {
    // Enter and Return are refused and beep instead of reaching the spin box.
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        return false;
    }
    // Without typing, Backspace and Delete are refused with a beep, although the read-only line
    // edit would ignore them anyway.
    if (!typingAllowed_ && (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete)) {
        return false;
    }
    const QString text = event.text();
    // Keys that type nothing (arrows, Home, Delete, ...) and shortcuts such as Ctrl+C
    // are control keys; the line edit's read-only state refuses paste and cut.
    if (text.isEmpty() || (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        return true;
    }
    const QString separator = QLocale().decimalPoint();
    for (const QChar c : text) {
        // Control characters in the key's text, such as Tab or Backspace, do not decide the
        // answer.
        const bool control = c.unicode() < 0x20 || c.unicode() == 0x7F;
        if (control) {
            continue;
        }
        if (!typingAllowed_) {
            return false;
        }
        const bool allowed =
            (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || separator.contains(c);
        if (!allowed) {
            return false;
        }
    }
    return true;
}

void SpinEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        event->ignore(); // no step; the window may use the key
        return;
    }
    if (!AcceptsKey(*event)) {
        // The refused key is accepted so that it goes no further to the parent, and keyRefused is
        // emitted after the beep.
        QApplication::beep();
        event->accept();
        Q_EMIT keyRefused();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void SpinEdit::wheelEvent(QWheelEvent* event) {
    event->ignore(); // the wheel scrolls what holds the control, it never steps
}

void SpinEdit::focusOutEvent(QFocusEvent* event) {
    // After the base handler, a number outside the limits is set again through setValue, which
    // clamps it: 250 with limits 1 to 100 becomes 100.
    QAbstractSpinBox::focusOutEvent(event);
    const std::optional<int> number = ParseNumber(text());
    if (number && Clamp(*number) != *number) {
        setValue(*number);
    }
}
