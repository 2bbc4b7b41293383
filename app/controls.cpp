// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/controls.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

QFont SansSerif(int points, bool bold) {
    // The family name alone may match no installed font. The style hint lets font matching fall
    // back to some sans-serif face.
    QFont font(QStringLiteral("Sans Serif"), points);
    font.setStyleHint(QFont::SansSerif);
    font.setBold(bold);
    return font;
}

QFont WindowFont() {
    QFont font = SansSerif(8);
    // The stretch asks font matching for a narrower cut of the same family where one exists.
    font.setStretch(QFont::SemiCondensed);
    return font;
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    // Only WindowText changes; every other role of the widget's palette is kept.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setCursor(Qt::PointingHandCursor);
    // With auto-default off, the button does not become a dialog's default button when it gets
    // focus.
    button->setAutoDefault(false);
    return button;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, bool bold) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // The label keeps the font it inherits and changes only its weight.
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    return label;
}
