// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text view memo1 of the "Текст" page: the hand-over point between the generators and
// the statistics.
//
// The generators' text goes in through MemoSetText and MemoAddLine, the statistics read
// it back through MemoText and MemoRows; all of it is Windows-1251 with CR LF between
// lines, converted here at the widget. The alignment belongs to the view and holds for
// whatever text is set or added later. The main window is a TextView, so memo1 and the
// operations keep their names on it.

#include <Qt>

#include <string>
#include <string_view>
#include <vector>

class QTextEdit;
class QWidget;

class TextView {
public:
    // Creates memo1 (its font, wrapping, scroll bars, hint and context menu policy).
    void MakeMemo(QWidget* parent);

    void MemoClear();
    void MemoSetAlignment(Qt::Alignment alignment); // Qt::AlignLeft or Qt::AlignHCenter
    std::string MemoText() const;                   // Windows-1251, CR LF between lines
    void MemoSetText(std::string_view text);        // Windows-1251, up to the first NUL
    // Appends s and a line break when the text is empty or ends with a line break,
    // otherwise a line break and s.
    void MemoAddLine(std::string_view s);

    // The view's rows as it shows them, wrapped rows included (Windows-1251).
    std::vector<std::string> MemoRows();

    QTextEdit* memo1 = nullptr;
};
