// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The spin edit of the settings page: a text box with up and down buttons whose text
// may hold something that is no number.
//
// value() is the whole number the text holds, or the minimum when the text is no whole
// number (empty, a lone sign, a decimal separator, beyond the int range); reading never
// changes the text. Only the buttons and the Up and Down keys change the value, by 1 at
// a time (with or without a modifier key), bringing the result within the limits; Page Up,
// Page Down and the mouse wheel change nothing. Leaving the control replaces an out-of-range number
// by the nearest limit and leaves a non-number alone. Where typing is allowed only digits,
// "+", "-", the decimal separator and control keys other than Enter are accepted; any
// other key is refused with a beep. Without typing no character can be typed, pasted or
// cut, but the value still steps.

#include <QAbstractSpinBox>

#include <optional>

class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);

    void SetLimits(int minimum, int maximum);
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }

    // Typing allowed (the default) or only stepping.
    void SetTypingAllowed(bool allowed);
    bool TypingAllowed() const { return typingAllowed_; }

    int value() const;
    // Shows value, brought within the limits, as the text.
    void setValue(int value);

    // One step up (steps > 0) or down (steps < 0), however many steps are asked for.
    void stepBy(int steps) override;

    // The whole number the text holds, if it holds one.
    static std::optional<int> ParseNumber(const QString& text);

Q_SIGNALS:
    // A key was refused (and the beep sounded).
    void keyRefused();

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool AcceptsKey(const QKeyEvent& event) const;
    int Clamp(long long value) const;

    int minimum_ = 0;
    int maximum_ = 100;
    bool typingAllowed_ = true;
};
