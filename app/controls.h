// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small factories for the controls of the main window's pages: the fonts, a text colour,
// and a named button or label, each set up as every page wants it.

#include <QFont>

class QColor;
class QLabel;
class QPushButton;
class QString;
class QWidget;

// The sans-serif face at the given size.
QFont SansSerif(int points, bool bold = false);

// The window font: the narrow cut of the sans-serif face (DejaVu Sans Condensed) where
// there is one, so that the captions fit the places of the window as they do in the
// classic 8-point face.
QFont WindowFont();

void SetTextColour(QWidget* widget, const QColor& colour);

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint);

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, bool bold);
